// The figures of one finite element check as plain data, with the names the outputs give them.
#pragma once

#include <string>
#include <vector>

#include "seepage/Seepage.h"
#include "seepage/SeepageGradients.h"

// What --fem-size and --fem-extent ask for, m; 0 leaves the check's own default.
struct FemSettings {
    double elementSize = 0;
    double extent = 0;  // both upstream and downstream
};

// The figures of one check, or the reason it could not be done; no mesh, so that a batch's
// memory stays flat. Discharges in m3/day, lengths in m.
struct FemFigures {
    std::string error;  // empty when the check was done
    double QBody = 0, QFound = 0, QTotal = 0, QIn = 0, QOut = 0, QSeepageFace = 0, ExitHeight = 0;
    double elementSize = 0, domainLeft = 0, domainRight = 0, transition = 0, massBalanceError = 0;
    double exitHeightResolution = 0;  // the spacing in height of the face's nodes the exit lies between
    int nodeCount = 0, elementCount = 0, iterations = 0;
    std::vector<seepage::CurvePoint> phreatic;  // the line of pressure head 0, m
    // The check's gradients for the strength check; `fromCheck` stays false while the check gives
    // none, and the strength check then takes the formulas'.
    SeepageGradients gradients;
};

// One figure of the check under the names the outputs give it: its JSON key, and its CSV column
// where the batch has one (nullptr: JSON only). Exactly one of `real` and `count` is set. The
// figures compared with the formulas have their CSV columns from kFemCompared.
struct FemFigureName {
    const char *json;
    const char *csv;
    double FemFigures::*real;
    int FemFigures::*count;
};

// Every figure of the check, in the order the outputs list them.
inline const FemFigureName kFemFigureNames[] = {
    {"QBody", nullptr, &FemFigures::QBody, nullptr},
    {"QFound", nullptr, &FemFigures::QFound, nullptr},
    {"QTotal", nullptr, &FemFigures::QTotal, nullptr},
    {"QIn", nullptr, &FemFigures::QIn, nullptr},
    {"QOut", nullptr, &FemFigures::QOut, nullptr},
    {"QSeepageFace", nullptr, &FemFigures::QSeepageFace, nullptr},
    {"ExitHeight", nullptr, &FemFigures::ExitHeight, nullptr},
    {"elementSize", nullptr, &FemFigures::elementSize, nullptr},
    {"domainLeft", nullptr, &FemFigures::domainLeft, nullptr},
    {"domainRight", nullptr, &FemFigures::domainRight, nullptr},
    {"transition", nullptr, &FemFigures::transition, nullptr},
    {"nodeCount", "FemNodes", nullptr, &FemFigures::nodeCount},
    {"elementCount", "FemElements", nullptr, &FemFigures::elementCount},
    {"iterations", "FemIterations", nullptr, &FemFigures::iterations},
    {"massBalanceError", "FemMassBalanceError", &FemFigures::massBalanceError, nullptr},
    {"exitHeightResolution", nullptr, &FemFigures::exitHeightResolution, nullptr},
};

// The error of a row's check that ran out of memory; the rows after it go on.
inline constexpr const char *kFemNoMemory = "Проверка МКЭ не выполнена: не хватило памяти";

// The figures that both methods give, under the names the closed-form results have.
struct FemCompared {
    const char *name;
    const char *caption;
    double SeepageResults::*closed;
    double FemFigures::*fem;
};

inline const FemCompared kFemCompared[] = {
    {"ExitHeight", "Высота выхода на низовой откос, м", &SeepageResults::ExitHeight, &FemFigures::ExitHeight},
    {"QBody", "Расход через тело плотины, м3/сут.", &SeepageResults::QBody, &FemFigures::QBody},
    {"QFound", "Расход под телом плотины, м3/сут.", &SeepageResults::QFound, &FemFigures::QFound},
    {"QTotal", "Общий расход, м3/сут.", &SeepageResults::QTotal, &FemFigures::QTotal},
};

// (fem − closed) / closed in per cent; NaN when the closed-form value is 0.
double PercentDifference(double fem, double closed);
