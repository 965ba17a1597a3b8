// One dam of a batch or a sweep, computed as a study computes its dams.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "FemFigures.h"
#include "safety/SeepageStrength.h"
#include "datafiles/DamCase.h"
#include "seepage/DamParams.h"
#include "seepage/Seepage.h"
#include "studies/DamRun.h"

// The warning that a computed dam has no picture, from the fault of its extents.
std::string NoPictureWarning(const std::string &fault);

// The row as read (its status: empty when fully computed; otherwise the warning, fault or cell
// error), and what computing it gave.
struct CaseRow : DamCase {
    bool computed = false;  // the five results are known
    bool extentsKnown = false;
    SeepageResults res;
    std::optional<FemFigures> fem;        // the finite element check, when it was asked for and run
    std::optional<StrengthCheck> safety;  // the strength check, when it was asked for and the dam computed
    std::string text;                     // the row as output, made on the thread that computed it
};

// Computes the row's dam, if its cells were read, and records the outcome in the row (what it
// held from an earlier computation goes first).
void RunCase(CaseRow &row, bool asStored);

// The picture extents, which a dam too large to draw computes without.
bool IsPlotExtent(const ResultField &r);
// Whether the row knows the result: computed, and an extent only when the extents were.
bool ResultKnown(const CaseRow &row, const ResultField &r);
// What makes a computed row's results meaningless (the plausibility warning); empty when nothing
// does or the row was not computed.
std::string RowPlausibility(const CaseRow &row);
