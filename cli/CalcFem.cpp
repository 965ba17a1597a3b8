// The finite element check of one dam, its failures in Russian.
#include "CalcFem.h"

#include "fem/FemCheck.h"

namespace {

fem::FemOptions OptionsOf(const FemSettings &settings) {
    fem::FemOptions options;
    options.elementSize = settings.elementSize;
    options.upstreamExtent = settings.extent;
    options.downstreamExtent = settings.extent;
    return options;
}

constexpr const char *kFemFailed = "Проверка МКЭ не выполнена: ";

}  // namespace

FemDrawing RunFemDrawing(const DamParams &dam, const FemSettings &settings, std::string &error) {
    try {
        FemDrawing d;
        const fem::FemResult r = fem::CheckSection(dam, OptionsOf(settings));
        d.overlay = fem::FemOverlayOf(r);
        d.gradients = fem::SeepageGradientsOf(r);
        return d;
    } catch (const fem::FemError &e) {
        error = std::string(kFemFailed) + e.what();
    }
    return {};
}

FemFigures RunFem(const DamParams &dam, const FemSettings &settings) {
    FemFigures f;
    const fem::FemOptions options = OptionsOf(settings);
    try {
        const fem::FemResult r = fem::CheckSection(dam, options);
        f.QBody = r.QBody;
        f.QFound = r.QFound;
        f.QTotal = r.QTotal;
        f.QIn = r.QIn;
        f.QOut = r.QOut;
        f.QSeepageFace = r.QSeepageFace;
        f.ExitHeight = r.ExitHeight;
        f.exitHeightResolution = r.ExitHeightResolution;
        f.elementSize = r.elementSize;
        f.domainLeft = r.domainLeft;
        f.domainRight = r.domainRight;
        f.transition = r.transition;
        f.massBalanceError = r.massBalanceError;
        f.nodeCount = r.nodeCount;
        f.elementCount = r.elementCount;
        f.iterations = r.iterations;
        f.phreatic.reserve(r.phreatic.size());
        for (const SectionPoint &p : r.phreatic) f.phreatic.push_back({p.x, p.y});
        f.gradients = fem::SeepageGradientsOf(r);
    } catch (const fem::FemError &e) {
        f.error = std::string(kFemFailed) + e.what();
    }
    return f;
}
