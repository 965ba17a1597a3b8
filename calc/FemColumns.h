// The finite element check's figures beside the closed-form results, as text for people and as
// the batch's CSV columns.
#pragma once

#include <string>
#include <vector>

#include "FemFigures.h"
#include "seepage/Seepage.h"

// The closed-form and the FEM values side by side with their difference, for people.
std::string FemHumanTable(const SeepageResults &res, const FemFigures &fem);

// The batch's FEM columns: their names, and a row's cells (empty for a dam not checked).
std::vector<std::string> FemColumnNames();
std::vector<std::string> FemCells(const SeepageResults &res, const FemFigures *fem);
