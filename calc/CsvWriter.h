// tervin-calc's CSV output: rows of dams with a header line, and the curve table.
#pragma once

#include <string>
#include <vector>

#include "CaseRow.h"
#include "seepage/Seepage.h"

// The header line: case, type, the nineteen inputs, the nine results, the finite element
// check's columns and the strength check's when asked, status, plausibility.
std::string CsvRowsHeader(bool fem = false, bool safety = false);
// One dam as a CSV line; numbers exact, unknown values empty.
std::string CsvRow(const CaseRow &row, bool fem = false, bool safety = false);

std::string CurveCsv(const std::vector<seepage::CurvePoint> &points);
