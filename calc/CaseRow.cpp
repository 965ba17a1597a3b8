// Computing one dam for tervin-calc, with the picture extents' fault told apart.
#include "CaseRow.h"

#include "seepage/DamInput.h"

CaseOutcome ComputeDam(DamParams &dam, SeepageResults &res, bool asStored, std::string &message) {
    if (!asStored) {
        const InputCheck check = CompleteAndValidate(dam);
        if (check != InputCheck::Ok) {
            message = InputCheckMessage(check);
            return CaseOutcome::Refused;
        }
    }
    // Only the picture extents are computed after the five results are published.
    bool published = false;
    try {
        Compute(dam, res, [&published](const SeepageResults &) { published = true; });
        return CaseOutcome::Computed;
    } catch (const SeepageError &e) {
        message = e.what();
        return published ? CaseOutcome::NoPicture : CaseOutcome::Fault;
    }
}

std::string NoPictureWarning(const std::string &fault) {
    if (fault == kExtentsTooLargeMessage) return fault;
    return "Рисунок для этой плотины построить нельзя: " + fault;
}

void RunCase(CaseRow &row, bool asStored) {
    if (!row.inputsKnown) return;
    std::string message;
    switch (ComputeDam(row.dam, row.res, asStored, message)) {
    case CaseOutcome::Computed:
        row.computed = row.extentsKnown = true;
        break;
    case CaseOutcome::NoPicture:
        row.computed = true;
        row.status = NoPictureWarning(message);
        break;
    case CaseOutcome::Refused:
    case CaseOutcome::Fault:
        row.status = message;
        break;
    }
}

bool IsPlotExtent(const ResultField &r) {
    return r.member == &SeepageResults::PlotXmin || r.member == &SeepageResults::PlotXmax ||
           r.member == &SeepageResults::PlotYmin || r.member == &SeepageResults::PlotYmax;
}

bool ResultKnown(const CaseRow &row, const ResultField &r) {
    return row.computed && (row.extentsKnown || !IsPlotExtent(r));
}
