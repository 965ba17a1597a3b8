// Fuzz target: any dam and any text as a number, a batch file, a command line and a curve table.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "calc/CalcOptions.h"
#include "datafiles/CaseReader.h"
#include "datafiles/Csv.h"
#include "calc/CurveTable.h"
#include "calc/JsonWriter.h"
#include "calc/RowWriter.h"
#include "calc/TervinCalc.h"
#include "datafiles/UserText.h"
#include "seepage/DamInput.h"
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
    numtext::SetDecimalSeparator(".");
    if (!IsValidUtf8(Printable(text)) || !IsValidUtf8(JsonString(text))) std::abort();
}

bool ReadDam(const std::uint8_t *data, std::size_t size, DamParams &dam) {
    if (size < 1 + kInputCount * sizeof(double)) return false;
    dam.DamType = DamTypeFromNumber(data[0] % 9);  // 0 and 8 too: outside the range the form allows
    for (int i = 0; i < kInputCount; ++i) {
        std::memcpy(&(dam.*kInputFields[i].member), data + 1 + i * sizeof(double), sizeof(double));
    }
    return true;
}

void FuzzCompute(const std::uint8_t *data, std::size_t size) {
    DamParams dam;
    if (!ReadDam(data, size, dam)) return;
    if (size > 1 + kInputCount * sizeof(double) && data[size - 1] % 2) CompleteAndValidate(dam);
    SeepageResults res;
    try {
        Compute(dam, res);
        numtext::FormatFixed(res.QTotal, 10, 3);
        numtext::TickLabel(res.PlotXmax);
    } catch (const SeepageError &) {
        return;
    }
    // The curve table either holds finite numbers only or stops with the computation's fault.
    if (!IsKnownType(dam.DamType)) return;
    const int points = 2 + (size > 200 ? data[200] : 0);
    try {
        for (const seepage::CurvePoint &p : CurveTable(dam, res, points))
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) std::abort();
    } catch (const SeepageError &) {
    }
}

// Any bytes as a batch file: the reader may refuse them, but never crash or hang; a batch
// that is read is computed row by row and written back out.
void FuzzBatch(const std::uint8_t *data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char *>(data), size);
    CsvReader csv([&text](char *buffer, std::size_t n) {
        n = std::min(n, std::min<std::size_t>(text.size(), 7));  // short reads, to cross every buffer edge
        std::memcpy(buffer, text.data(), n);
        text.remove_prefix(n);
        return n;
    });
    CaseReader cases(csv);
    if (cases.ReadHeader()) return;
    RowWriter csvOut(false), jsonOut(true);
    CaseRow row;
    for (int n = 0; n < 20 && cases.Next(row); ++n) {
        RunCase(row, size % 2 == 0);
        if (!IsValidUtf8(csvOut.Row(row)) || !IsValidUtf8(jsonOut.Row(row))) std::abort();
    }
}

// Any bytes as a command line, the arguments split at NUL bytes. Whatever it is, the parser
// answers; a line that names no file and computes a handful of dams is also run.
void FuzzCommandLine(const std::uint8_t *data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size && args.size() <= 24; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    CalcOptions o;
    const auto problem = ParseCalcArgs(args, o);
    if (problem && (problem->empty() || !IsValidUtf8(*problem))) std::abort();
    // The finite element check takes a good part of a second a dam: its options are only parsed.
    // Nothing that writes files is run, and no long sweep or study.
    if (problem || o.fem || !o.picture.empty() || !o.out.empty() || !o.batch.empty() || !o.samples.empty() ||
        !o.report.empty() || !o.plot.empty())
        return;
    if (o.mode == kModeSweep && o.sweep.count > 8) return;
    if (o.mode == kModeMonteCarlo && o.monteCarlo > 8) return;
    const CalcRun run = RunCalc(args);
    if (run.status < kCalcOk || run.status > kCalcFemFailed || !IsValidUtf8(run.out) || !IsValidUtf8(run.err))
        std::abort();
    if (run.status == kCalcOk && !o.help &&
        (run.out.find("nan") != std::string::npos || run.out.find("inf") != std::string::npos))
        std::abort();
    if (o.json && run.out.empty()) std::abort();  // every answer, failures too, is JSON on standard output
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzText(data, size);
    FuzzCompute(data, size);
    FuzzBatch(data, size);
    FuzzCommandLine(data, size);
    return 0;
}
