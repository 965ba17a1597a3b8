// The finite element model of a dam's cross-section: its zones, the extent of the foundation, the
// element sizes and the boundary conditions, all from the dam parameters.
#pragma once

#include <array>
#include <vector>

#include "fem/FemOptions.h"
#include "fem/SectionMesher.h"
#include "fem/SeepageSolver.h"

namespace fem {

// Where the triangles of a section's mesh would go. In a zone thinner than the element size wanted
// in it the mesher cannot place nodes inside: it spans the zone from side to side with one
// triangle per boundary segment, so the zone's count is what its outline's segments give, whatever
// the size inside says. Elsewhere a triangle of size s covers about the area of an equilateral one.
struct MeshEstimate {
    double total = 0;
    double thin = 0;  // in zones spanned from side to side
    double far = 0;   // in the foundation beyond the structure, of the zones not counted as thin
    // The thin zone that holds the most, with its thickness and length, m.
    Zone thinZone = Zone::Layer1;
    double thinThickness = 0, thinLength = 0;
    double foundationLength = 0;  // from one end of the foundation to the other, m
};

class SectionModel {
public:
    // Throws FemError with the reason when the section cannot be solved (FemInputProblem).
    SectionModel(const DamParams &dam, const FemOptions &options);
    // The size function of Plan() refers to this object.
    SectionModel(const SectionModel &) = delete;
    SectionModel &operator=(const SectionModel &) = delete;

    // The section in the frame the check computes in (see FrameGeometry): its body's upstream toe
    // at FrameToeX(). Everything the model gives is in this frame; the check's results are moved
    // to x from the toe only once solved.
    const SectionGeometry &Geometry() const { return geo_; }
    double FrameToeX() const { return geo_.toeX; }
    const MeshPlan &Plan() const { return plan_; }
    double ElementSize() const { return h_; }
    double Left() const { return left_; }
    double Right() const { return right_; }
    double Bottom() const { return bottom_; }
    double AxisX() const { return axisX_; }
    double UpLevel() const { return upLevel_; }
    double DownLevel() const { return downLevel_; }
    bool HasFoundation() const { return bottom_ < 0; }

    // Saturated permeability of a zone, m/day.
    double Permeability(Zone z) const { return zoneK_[static_cast<int>(z)]; }
    // Element size wanted at a point, m.
    double SizeAt(double x, double y) const;
    // The triangles the mesh will have, counted zone by zone from the size function before
    // meshing (see MeshEstimate).
    MeshEstimate Estimate() const;

    // Boundary condition of every node of `mesh`: headwater head on the wetted upstream face and
    // ground, tailwater head on the wetted downstream face and ground, a seepage face above the
    // tailwater on the downstream slope, no flow elsewhere.
    std::vector<NodeCondition> Conditions(const FemMesh &mesh) const;

private:
    struct SizeSegment {
        SectionPoint a, b;
        double size;
    };
    void AddSegment(SectionPoint a, SectionPoint b, double size) { sizes_.push_back({a, b, size}); }
    bool InsideDam(double x, double y) const;

    SectionGeometry geo_;
    MeshPlan plan_;
    std::array<double, 6> zoneK_{};
    std::vector<SizeSegment> sizes_;
    double h_ = 1, hFar_ = 4;
    double left_ = 0, right_ = 0, bottom_ = 0, top_ = 0, axisX_ = 0;
    double upLevel_ = 0, downLevel_ = 0;
    double outerToeX_ = 0;  // upstream end of the dam with its screen at the ground
    double startX_ = 0;     // upstream end of the structure: the blanket's, else outerToeX_
    double endX_ = 0;       // downstream end of the structure
};

}  // namespace fem
