// The finite element check in tervin-calc: running it for a dam, and its figures beside the
// closed-form results as text, CSV columns and JSON.
#pragma once

#include <string>
#include <vector>

#include "fem/FemCheck.h"
#include "seepage/DamParams.h"
#include "seepage/Seepage.h"

// What --fem-size and --fem-extent ask for, m; 0 leaves the check's own default.
struct FemSettings {
    double elementSize = 0;
    double extent = 0;  // both upstream and downstream
};

// The figures of one check, or the reason it could not be done; no mesh, so that a batch's
// memory stays flat.
struct FemFigures {
    std::string error;  // empty when the check was done
    double QBody = 0, QFound = 0, QTotal = 0, QIn = 0, QOut = 0, QSeepageFace = 0, ExitHeight = 0;
    double elementSize = 0, domainLeft = 0, domainRight = 0, transition = 0, massBalanceError = 0;
    int nodeCount = 0, elementCount = 0, iterations = 0;
    std::vector<SectionPoint> phreatic;
};

fem::FemOptions FemOptionsOf(const FemSettings &settings);

// The error of a row's check that ran out of memory; the rows after it go on.
inline constexpr const char *kFemNoMemory = "Проверка МКЭ не выполнена: не хватило памяти";

// Solves the computed dam's section (x from the body's upstream toe, as the curve table's); a
// refusal or a failure of the check becomes the Russian text in `error`.
FemFigures RunFem(const DamParams &dam, const FemSettings &settings);

// (fem − closed) / closed in per cent; NaN when the closed-form value is 0.
double PercentDifference(double fem, double closed);

// The closed-form and the FEM values side by side with their difference, for people.
std::string FemHumanTable(const SeepageResults &res, const FemFigures &fem);

// The object "fem": every figure of the check, the phreatic line and the differences in per cent
// (null where the closed-form value is 0); {"error": …} when the check was not done.
std::string FemJson(const SeepageResults &res, const FemFigures &fem);

// The batch's FEM columns: their names, and a row's cells (empty for a dam not checked).
std::vector<std::string> FemColumnNames();
std::vector<std::string> FemCells(const SeepageResults &res, const FemFigures *fem);
