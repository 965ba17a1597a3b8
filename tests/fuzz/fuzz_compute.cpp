// Fuzz target: any dam type and any nineteen doubles, and any text read as a number.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "Batch.h"
#include "Csv.h"
#include "input/DamInput.h"
#include "platform/NumText.h"
#include "seepage/Seepage.h"

namespace {

void FuzzText(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    for (const char *sep : {".", ","}) {
        numtext::SetDecimalSeparator(sep);
        if (const auto v = numtext::StrToFloat(text); v && !std::isfinite(*v)) std::abort();
        numtext::FloatToStrG(text.size() * 0.37);
    }
}

void FuzzCompute(const std::uint8_t *data, std::size_t size) {
    if (size < 1 + kInputCount * sizeof(double)) return;
    DamParams dam;
    dam.DamType = data[0] % 9;  // 0 and 8 too: outside the range the form allows
    for (int i = 0; i < kInputCount; ++i) {
        std::memcpy(&(dam.*kInputFields[i].member), data + 1 + i * sizeof(double), sizeof(double));
    }
    if (size > 1 + kInputCount * sizeof(double) && data[size - 1] % 2) CompleteAndValidate(dam);
    SeepageResults res;
    try {
        Compute(dam, res);
        if (!dam.CalcDone) std::abort();
        numtext::FormatFixed(res.QTotal, 10, 3);
        numtext::TickLabel(res.PlotXmax);
    } catch (const SeepageError &) {
        if (dam.CalcDone) std::abort();
    }
}

// Any bytes as a batch file: the reader may refuse them, but never crash or hang; a batch
// that is read is computed row by row and written back out.
void FuzzBatch(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    std::vector<CsvRecord> records;
    CsvError error;
    ParseCsv(text, records, error);
    std::vector<CaseRow> rows;
    if (ReadCases(text, rows)) return;
    if (rows.size() > 20) rows.resize(20);
    RunCases(rows, size % 2 == 0);
    RowsCsv(rows);
    RowsJson(rows);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzText(data, size);
    FuzzCompute(data, size);
    FuzzBatch(data, size);
    return 0;
}
