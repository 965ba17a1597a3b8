// A dam file: one dam as a batch file of one data row, written and read by the batch's rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "seepage/DamParams.h"

// The header (type and the nineteen inputs) and one row with the dam's exact numbers, so that
// the file opens in a spreadsheet and several files concatenate into a batch.
std::string DamFileText(const DamParams &dam);

// Reads the one dam of a file into `dam`; the inputs the file leaves out take the input form's
// defaults. On failure returns the reason in Russian, with the line and column where there are
// any, and leaves `dam` as it was. No completion or check is done here.
std::optional<std::string> ReadDamFile(const std::string &path, DamParams &dam);

// Several dams as one batch file: the header once, then a row each, in the order given.
std::string DamFileText(const std::vector<DamParams> &dams);

// One data row of a dam file and the line it starts on.
struct DamFileRow {
    std::int64_t line = 0;
    DamParams dam;
};

// The most dams a file may bring into the windows at once: each is computed when it is opened,
// and far more than one run's variants would be.
inline constexpr std::size_t kMostDamFileRows = 1000;

// Reads every dam of a file into `rows`, in the file's order, by the same rules as ReadDamFile;
// a row whose cell cannot be read stops the reading with its line and column, and so does a row
// beyond kMostDamFileRows. On failure returns
// the reason in Russian and leaves `rows` as it was.
std::optional<std::string> ReadDamFileRows(const std::string &path, std::vector<DamFileRow> &rows);
