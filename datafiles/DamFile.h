// A dam file: one dam as a batch file of one data row, written and read by the batch's rules.
#pragma once

#include <optional>
#include <string>

#include "seepage/DamParams.h"

// The header (type and the nineteen inputs) and one row with the dam's exact numbers, so that
// the file opens in a spreadsheet and several files concatenate into a batch.
std::string DamFileText(const DamParams &dam);

// Reads the one dam of a file into `dam`; the inputs the file leaves out take the input form's
// defaults. On failure returns the reason in Russian, with the line and column where there are
// any, and leaves `dam` as it was. No completion or check is done here.
std::optional<std::string> ReadDamFile(const std::string &path, DamParams &dam);
