// The dam parameters turned into zones, element sizes and boundary conditions for the FEM check.
#include "SectionModel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "fem/FemError.h"
#include "seepage/Seepage.h"
#include "seepage/SeepageError.h"

namespace fem {
namespace {

// Growth of the element size with the distance from a refined line: size + kGrowth · distance.
constexpr double kGrowth = 0.3;
// Elements far from the dam, and the finest any thin part may ask for, against the nominal size.
constexpr double kFarFactor = 4;
// … and at least this share of the foundation's depth: a deep foundation's far field is smooth on
// the scale of its depth, and elements of the body's size there made a foundation ten dam heights
// deep cost 14 000 nodes and 10 to 20 s.
constexpr double kFarDepthShare = 1.0 / 8;
constexpr double kFinestShare = 1.0 / 20;
// Finer elements along the parts where the flow changes fastest, against the nominal size.
constexpr double kUpFaceShare = 1.0 / 3;
constexpr double kDownFaceShare = 1.0 / 4;
constexpr double kToeShare = 1.0 / 6;
constexpr double kThinPartShare = 1.0 / 3;
// Corners of a zone's outline nearer than this share of the nominal size are one corner.
constexpr double kSameCornerShare = 1e-9;

// The estimate of the element count samples the size function this share of the local size
// apart, at most kEstimateSamples times across a zone in each direction (beyond that the steps
// widen: the count of so large a mesh need not be close to refuse it).
constexpr double kEstimateStep = 0.5;
constexpr double kEstimateSamples = 1000;
// An equilateral triangle of side s has the area kEquilateralShare · s².
constexpr double kEquilateralShare = 0.4330127018922193;  // √3 / 4

double DistanceToSegment(double x, double y, const SectionPoint &a, const SectionPoint &b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

bool InsidePolygon(const SectionPolygon &poly, double x, double y) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const SectionPoint &a = poly[i], &b = poly[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// A polygon with an extra vertex at height y on its edge from index i to i + 1, when y lies
// strictly between the two ends: the water line becomes a node of the mesh.
void SplitEdgeAt(SectionPolygon &poly, std::size_t i, double y) {
    const SectionPoint a = poly[i], b = poly[(i + 1) % poly.size()];
    if (!((y > a.y && y < b.y) || (y < a.y && y > b.y))) return;
    const double t = (y - a.y) / (b.y - a.y);
    poly.insert(poly.begin() + static_cast<std::ptrdiff_t>(i) + 1, {a.x + t * (b.x - a.x), y});
}

// A crest of no width puts the body's two crest ends, and the screen's top corners, on one point;
// the mesher takes no edge of no length, so a repeated corner is dropped.
void DropRepeatedCorners(SectionPolygon &poly, double tolerance) {
    auto same = [tolerance](const SectionPoint &a, const SectionPoint &b) {
        return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
    };
    poly.erase(std::unique(poly.begin(), poly.end(), same), poly.end());
    while (poly.size() > 1 && same(poly.front(), poly.back())) poly.pop_back();
}

// The mesher's nodes, and so every figure of the check, depend on the rounding of the outline's
// coordinates, not only on its shape. The check computes where its figures were validated: in the
// frame of the dam's picture, whose width the closed-form computation gives; a dam too large to
// draw has no picture and is computed with its toe at x = 0. The screen is the physical one
// (PhysicalGeometryOf): the check solves the soil as it lies, not the picture's simplification.
SectionGeometry FrameGeometry(const DamParams &d) {
    SeepageResults extents;
    try {
        seepage::PictureExtents(d, extents);
    } catch (const SeepageError &) {
        return PhysicalGeometryOf(SectionGeometryOf(d), d);
    }
    return PhysicalGeometryOf(PictureGeometryOf(d, extents.PlotXmax), d);
}

}  // namespace

SectionModel::SectionModel(const DamParams &d, const FemOptions &o) {
    if (const char *problem = FemInputProblem(d, o)) throw FemError(problem);

    geo_ = FrameGeometry(d);
    upLevel_ = d.UpLevel;
    downLevel_ = d.DownLevel;
    top_ = d.DamHeight;
    h_ = o.elementSize > 0 ? o.elementSize : d.DamHeight / kDefaultDivisions;
    const double t1 = geo_.pervious ? d.Layer1Thick : 0, t2 = geo_.pervious ? d.Layer2Thick : 0;
    hFar_ = std::max(kFarFactor * h_, kFarDepthShare * (t1 + t2));
    bottom_ = -(t1 + t2);
    outerToeX_ = geo_.screened ? geo_.screenToeX : geo_.toeX;
    axisX_ = 0.5 * (geo_.crestUpX + geo_.crestDownX);

    const double baseWidth = geo_.downToeX - geo_.toeX;
    const double depth = t1 + t2;
    double startX = outerToeX_, endX = geo_.downToeX;
    if (geo_.hasBlanket) startX = std::min(startX, geo_.blanketStartX);
    if (geo_.hasCutoff) endX = std::max(endX, geo_.toeX + d.CutoffThick);
    const double autoExtent = std::max(kDefaultExtentBases * baseWidth, kMinExtentDepths * depth);
    left_ = startX - (o.upstreamExtent > 0 ? o.upstreamExtent : autoExtent);
    right_ = endX + (o.downstreamExtent > 0 ? o.downstreamExtent : autoExtent);
    startX_ = startX;
    endX_ = endX;
    if (!HasFoundation()) {
        left_ = startX;
        right_ = geo_.downToeX;
    }

    zoneK_[static_cast<int>(Zone::Body)] = d.BodyK;
    zoneK_[static_cast<int>(Zone::Screen)] = d.ScreenK;
    zoneK_[static_cast<int>(Zone::Blanket)] = d.BlanketK;
    zoneK_[static_cast<int>(Zone::Cutoff)] = d.CutoffK;
    zoneK_[static_cast<int>(Zone::Layer1)] = d.Layer1K;
    zoneK_[static_cast<int>(Zone::Layer2)] = d.Layer2K;

    // Zones, the later holding the ground where they overlap.
    if (HasFoundation()) {
        if (t1 > 0) plan_.regions.push_back({{{left_, -t1}, {right_, -t1}, {right_, 0}, {left_, 0}}, Zone::Layer1});
        if (t2 > 0)
            plan_.regions.push_back({{{left_, bottom_}, {right_, bottom_}, {right_, -t1}, {left_, -t1}}, Zone::Layer2});
        if (geo_.hasCutoff) plan_.regions.push_back({geo_.cutoff, Zone::Cutoff});
    }
    SectionPolygon body = geo_.body;  // toe, downstream toe, downstream crest end, upstream crest end
    SplitEdgeAt(body, 1, downLevel_);
    if (!geo_.screened) SplitEdgeAt(body, body.size() - 1, upLevel_);
    plan_.regions.push_back({body, Zone::Body});
    if (geo_.screened) {
        SectionPolygon screen = geo_.screen;  // outer toe, toe, top inner, top outer
        SplitEdgeAt(screen, 3, upLevel_);
        plan_.regions.push_back({screen, Zone::Screen});
    }
    if (geo_.hasBlanket) plan_.regions.push_back({geo_.blanket, Zone::Blanket});
    for (auto &region : plan_.regions) DropRepeatedCorners(region.outline, kSameCornerShare * h_);
    plan_.cuts.push_back({{axisX_, bottom_}, {axisX_, top_}});

    // Refined lines: the faces, the screen, the toes, the blanket, the cutoff, the ground under the dam.
    const double finest = kFinestShare * h_;
    const double upFace = kUpFaceShare * h_;
    const SectionPoint outerToe{outerToeX_, 0};
    const SectionPoint outerTop = geo_.screened ? geo_.screen[3] : geo_.body[3];
    if (geo_.screened) {
        const double s = std::clamp(0.5 * d.ScreenThick, finest, upFace);
        AddSegment(outerToe, outerTop, s);
        AddSegment({geo_.toeX, 0}, geo_.body[3], s);
        AddSegment(outerTop, geo_.body[3], s);
    } else {
        AddSegment(outerToe, outerTop, upFace);
    }
    AddSegment({geo_.downToeX, 0}, geo_.body[2], kDownFaceShare * h_);
    const double toe = kToeShare * h_;
    AddSegment(outerToe, outerToe, toe);
    AddSegment({geo_.toeX, 0}, {geo_.toeX, 0}, toe);
    AddSegment({geo_.downToeX, 0}, {geo_.downToeX, 0}, toe);
    if (geo_.hasBlanket) {
        const double s = std::clamp(0.5 * d.BlanketThick, finest, kThinPartShare * h_);
        const auto &b = geo_.blanket;
        AddSegment(b[0], b[1], s);
        AddSegment(b[2], b[3], s);
        AddSegment(b[3], b[0], s);
    }
    if (HasFoundation()) {
        AddSegment(outerToe, {geo_.downToeX, 0}, 0.5 * h_);
        if (geo_.hasCutoff) {
            const double s = std::clamp(std::min(d.CutoffThick, d.CutoffDepth) / 3, finest, kThinPartShare * h_);
            for (std::size_t i = 0; i < 4; ++i) AddSegment(geo_.cutoff[i], geo_.cutoff[(i + 1) % 4], s);
            // A screen whose foot meets the cutoff's top leaves the foundation before the cutoff one
            // point, the body's toe, to pass into the body: the mesh lets through it what one
            // element beside it passes, so the elements there are the finest.
            if (geo_.screened) AddSegment({geo_.toeX, 0}, {geo_.toeX, 0}, finest);
        }
    }
    plan_.maxSize = hFar_;
    const SectionModel *self = this;
    plan_.size = [self](double x, double y) { return self->SizeAt(x, y); };
    plan_.cancel = o.cancel;
}

bool SectionModel::InsideDam(double x, double y) const {
    if (y < 0) return false;
    return InsidePolygon(geo_.body, x, y) || (geo_.screened && InsidePolygon(geo_.screen, x, y)) ||
           (geo_.hasBlanket && InsidePolygon(geo_.blanket, x, y));
}

double SectionModel::SizeAt(double x, double y) const {
    double s = hFar_;
    if (InsideDam(x, y)) {
        s = h_;
    } else if (y < 0 && x >= outerToeX_ && x <= geo_.downToeX) {
        // Under the dam the body's size down to one dam height; deeper the flow spreads and the
        // elements grow as they do away from a refined line.
        s = std::min(hFar_, h_ + kGrowth * std::max(0.0, -y - top_));
    }
    if (y < 0) {
        // A thin layer is crossed by at least two elements.
        const double t1 = -geo_.layer1Bottom;
        const double layer = (y >= -t1 || bottom_ == -t1) ? t1 : -bottom_ - t1;
        if (layer > 0) s = std::min(s, std::max(0.5 * layer, kFinestShare * h_));
    }
    for (const SizeSegment &g : sizes_) s = std::min(s, g.size + kGrowth * DistanceToSegment(x, y, g.a, g.b));
    return s;
}

MeshEstimate SectionModel::Estimate() const {
    MeshEstimate est;
    est.foundationLength = right_ - left_;
    double thinMost = 0;
    const std::vector<MeshRegion> &regions = plan_.regions;
    for (std::size_t r = 0; r < regions.size(); ++r) {
        const SectionPolygon &poly = regions[r].outline;
        const Zone zone = regions[r].zone;
        const bool layer = zone == Zone::Layer1 || zone == Zone::Layer2;
        double area = 0, perimeter = 0;
        double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;
        for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
            area += poly[j].x * poly[i].y - poly[i].x * poly[j].y;
            perimeter += std::hypot(poly[i].x - poly[j].x, poly[i].y - poly[j].y);
            x0 = std::min(x0, poly[i].x);
            x1 = std::max(x1, poly[i].x);
            y0 = std::min(y0, poly[i].y);
            y1 = std::max(y1, poly[i].y);
        }
        area = std::fabs(area) / 2;
        if (!(area > 0)) continue;
        // A long strip's thickness; near a compact zone's inradius.
        const double thickness = 2 * area / perimeter;
        auto later = [&](double x, double y) {
            for (std::size_t q = r + 1; q < regions.size(); ++q)
                if (InsidePolygon(regions[q].outline, x, y)) return true;
            return false;
        };

        // Inside: columns and rows a share of the local size apart, where the size allows nodes.
        double inside = 0, insideFar = 0;
        const double minDx = (x1 - x0) / kEstimateSamples, minDy = (y1 - y0) / kEstimateSamples;
        double dx = std::max(minDx, kEstimateStep * SizeAt(x0, 0.5 * (y0 + y1)));
        for (double x = x0; x < x1;) {
            dx = std::min(dx, x1 - x);
            const double xc = x + dx / 2;
            double columnMin = HUGE_VAL, column = 0;
            double dy = std::max(minDy, kEstimateStep * SizeAt(xc, y0));
            for (double y = y0; y < y1;) {
                dy = std::min(dy, y1 - y);
                const double yc = y + dy / 2;
                const double s = SizeAt(xc, yc);
                columnMin = std::min(columnMin, s);
                if (s < thickness && InsidePolygon(poly, xc, yc) && !later(xc, yc))
                    column += dy / (kEquilateralShare * s * s);
                y += dy;
                dy = std::max(minDy, kEstimateStep * s);
            }
            inside += column * dx;
            if (xc < startX_ || xc > endX_) insideFar += column * dx;
            x += dx;
            dx = std::max(minDx, kEstimateStep * columnMin);
        }

        // The outline: the segments the mesher puts along it, which a thin zone's triangles span.
        double outline = 0;
        for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
            const SectionPoint &a = poly[j], &b = poly[i];
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            const double minDl = length / kEstimateSamples;
            double dl = std::max(minDl, kEstimateStep * SizeAt(a.x, a.y));
            for (double l = 0; l < length;) {
                dl = std::min(dl, length - l);
                const double t = (l + dl / 2) / length;
                const double x = a.x + t * (b.x - a.x), y = a.y + t * (b.y - a.y);
                const double s = SizeAt(x, y);
                outline += dl / s;
                l += dl;
                dl = std::max(minDl, kEstimateStep * s);
            }
        }

        if (outline > inside) {
            est.total += outline;
            est.thin += outline;
            if (outline > thinMost) {
                thinMost = outline;
                est.thinZone = zone;
                est.thinThickness = thickness;
                est.thinLength = perimeter / 2;
            }
        } else {
            est.total += inside;
            if (layer) est.far += insideFar;
        }
    }
    return est;
}

std::vector<NodeCondition> SectionModel::Conditions(const FemMesh &mesh) const {
    // Boundary edges belong to one triangle only.
    std::map<std::pair<int, int>, int> edgeUse;
    for (const auto &t : mesh.triangles)
        for (int i = 0; i < 3; ++i) ++edgeUse[{std::min(t[i], t[(i + 1) % 3]), std::max(t[i], t[(i + 1) % 3])}];
    std::vector<bool> onBoundary(mesh.nodes.size(), false);
    for (const auto &[edge, uses] : edgeUse)
        if (uses == 1) onBoundary[edge.first] = onBoundary[edge.second] = true;

    const double eps = 1e-9 * std::max({right_ - left_, top_ - bottom_, 1.0});
    std::vector<NodeCondition> cond(mesh.nodes.size());
    for (std::size_t i = 0; i < mesh.nodes.size(); ++i) {
        if (!onBoundary[i]) continue;
        const double x = mesh.nodes[i].x, y = mesh.nodes[i].y;
        if (y < -eps) continue;  // the ends and the base of the foundation
        if (!HasFoundation() && y <= eps && x > startX_ + eps && x < geo_.downToeX - eps) continue;
        const bool crest = y >= top_ - eps && x > geo_.crestUpX + eps && x < geo_.crestDownX - eps;
        if (crest) continue;
        if (x < axisX_) {
            if (y <= upLevel_ + eps) cond[i] = {NodeKind::Head, upLevel_};
        } else if (y <= downLevel_ + eps) {
            cond[i] = {NodeKind::Head, downLevel_};
        } else {
            cond[i] = {NodeKind::SeepageFace, 0};
        }
    }
    return cond;
}

}  // namespace fem
