// The finite element check of one dam, its failures in Russian.
#include "CalcFem.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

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

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

bool SameDam(const DamParams &a, const DamParams &b) {
    if (a.DamType != b.DamType) return false;
    return std::all_of(kInputFields.begin(), kInputFields.end(),
                       [&](const InputField &f) { return SameBits(a.*f.member, b.*f.member); });
}

// One run may ask for a dam's check three times (the figures, the report's second page, the flow
// net): each thread keeps its last check, so that the same dam with the same settings is solved
// once. A batch keeps one check a thread, so its memory stays flat.
struct KeptCheck {
    DamParams dam;
    FemSettings settings;
    std::shared_ptr<const fem::FemResult> result;  // none when the check refused or failed
    std::string error;
};
thread_local std::optional<KeptCheck> kept;
thread_local std::size_t solved = 0;

// The check of the dam, solved or kept; null with the Russian reason in `error` when it refused
// or failed.
std::shared_ptr<const fem::FemResult> CheckOf(const DamParams &dam, const FemSettings &settings, std::string &error) {
    if (kept && SameDam(kept->dam, dam) && SameBits(kept->settings.elementSize, settings.elementSize) &&
        SameBits(kept->settings.extent, settings.extent)) {
        error = kept->error;
        return kept->result;
    }
    kept.reset();  // its memory is free for the new check
    KeptCheck check{dam, settings, nullptr, {}};
    try {
        check.result = std::make_shared<const fem::FemResult>(fem::CheckSection(dam, OptionsOf(settings)));
    } catch (const fem::FemError &e) {
        check.error = std::string(kFemFailed) + e.what();
    }
    ++solved;
    error = check.error;
    kept = std::move(check);
    return kept->result;
}

}  // namespace

std::size_t FemChecksSolvedOnThisThread() { return solved; }

FemDrawing RunFemDrawing(const DamParams &dam, const FemSettings &settings, std::string &error) {
    const std::shared_ptr<const fem::FemResult> r = CheckOf(dam, settings, error);
    if (!r) return {};
    return {fem::FemOverlayOf(*r), fem::SeepageGradientsOf(*r)};
}

FemFigures RunFem(const DamParams &dam, const FemSettings &settings) {
    FemFigures f;
    const std::shared_ptr<const fem::FemResult> check = CheckOf(dam, settings, f.error);
    if (!check) return f;
    const fem::FemResult &r = *check;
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
    return f;
}
