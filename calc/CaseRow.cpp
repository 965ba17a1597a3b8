// One row of a batch or sweep computed, and the warning of a dam without a picture.
#include "CaseRow.h"

#include "seepage/Plausibility.h"

std::string NoPictureWarning(const std::string &fault) {
    if (fault == kExtentsTooLargeMessage) return fault;
    return "Рисунок для этой плотины построить нельзя: " + fault;
}

void RunCase(CaseRow &row, bool asStored) {
    // A row read into again keeps nothing of what it computed before.
    row.computed = row.extentsKnown = false;
    row.res = SeepageResults{};
    row.fem.reset();
    row.safety.reset();
    if (!row.inputsKnown) return;
    std::string message;
    switch (studies::RunDam(row.dam, row.res, asStored, message)) {
    case studies::DamOutcome::Computed: row.computed = row.extentsKnown = true; break;
    case studies::DamOutcome::NoPicture:
        row.computed = true;
        row.status = NoPictureWarning(message);
        break;
    case studies::DamOutcome::Refused:
    case studies::DamOutcome::Fault: row.status = message; break;
    }
}

bool IsPlotExtent(const ResultField &r) {
    return r.member == &SeepageResults::PlotXmin || r.member == &SeepageResults::PlotXmax ||
           r.member == &SeepageResults::PlotYmin || r.member == &SeepageResults::PlotYmax;
}

bool ResultKnown(const CaseRow &row, const ResultField &r) {
    return row.computed && (row.extentsKnown || !IsPlotExtent(r));
}

std::string RowPlausibility(const CaseRow &row) {
    return row.computed ? PlausibilityWarning(row.dam, &row.res) : std::string();
}
