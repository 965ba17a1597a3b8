// The four modes of tervin-calc (one dam, a batch file, a sweep, a curve table) and their statuses.
#include "TervinCalc.h"

#include <new>

#include "CalcOptions.h"
#include "CaseReader.h"
#include "CaseRow.h"
#include "CurveTable.h"
#include "RowWriter.h"
#include "UserText.h"
#include "platform/FileIn.h"
#include "platform/FileOut.h"
#include "platform/NumText.h"
#include "text/Captions.h"

namespace {

// File names are quoted at more length than other values: the folder matters.
constexpr std::size_t kPathChars = 240;

std::string QuotedPath(const std::string &path) { return Quoted(path, kPathChars); }

// The --out file as a place to write to; Finish() puts it in place.
class FileSink : public TextSink {
public:
    explicit FileSink(FileOut &file) : file_(file) {}
    void Write(std::string_view text) override { file_.Write(text); }
    std::string Finish() override { return file_.Commit() ? std::string() : file_.Error(); }
    std::string Failure() const override { return file_.Error(); }

private:
    FileOut &file_;
};

std::string HumanResults(const SeepageResults &res) {
    std::string out;
    for (const ShownResult &item : kShownResults)
        out += std::string(item.caption) + "  " + numtext::FormatFixed(res.*item.member, 10, 3) + "\n";
    return out;
}

// One run of the command: its options, where its output goes, and how it ends.
class CalcCommand {
public:
    explicit CalcCommand(CalcIo &io) : io_(io) {}

    int Execute(const std::vector<std::string> &args) {
        if (auto problem = ParseCalcArgs(args, o_)) return Usage(*problem);
        if (o_.help) {
            io_.out.Write(CalcHelpText());
            return Finish(kCalcOk);
        }
        if (!o_.out.empty() && !o_.batch.empty() && SameFile(o_.out, o_.batch))
            return Usage("--out и --batch указывают на один и тот же файл " + QuotedPath(o_.out));
        if (!o_.out.empty() && !o_.picture.empty() && SameFile(o_.out, o_.picture))
            return Usage("--out и --picture указывают на один и тот же файл " + QuotedPath(o_.out));
        for (const std::string *other : {&o_.out, &o_.picture})
            if (!o_.report.empty() && !other->empty() && SameFile(o_.report, *other))
                return Usage("--report и " + std::string(other == &o_.out ? "--out" : "--picture") +
                             " указывают на один и тот же файл " + QuotedPath(o_.report));
        // The targets are prepared before anything is computed: a directory, a missing folder or
        // a folder without the right to write stops the run at once.
        if (!o_.picture.empty() && !picture_.Open(o_.picture)) return PictureFailure();
        if (!o_.report.empty() && !report_.Open(o_.report)) return ReportFailure();
        if (!o_.out.empty() && !outFile_.Open(o_.out)) return Report(kCalcFileError, "error", OutFailure(outFile_.Error()));

        int status = kCalcOk;
        switch (o_.mode) {
        case kModeSingle: status = Single(); break;
        case kModeBatch: status = Batch(); break;
        case kModeSweep: status = Sweep(); break;
        case kModeCurve: status = Curve(); break;
        }
        if (status != kCalcOk && status != kCalcSomeFailed) return status;  // reported, files dropped
        if (!o_.out.empty()) {
            if (const std::string failure = fileSink_.Finish(); !failure.empty())
                return Report(kCalcFileError, "error", OutFailure(failure));
        }
        return Finish(status);
    }

    // What is left once the memory has run out: the temporary files are dropped, and the
    // message is short.
    int OutOfMemory() { return Report(kCalcNoMemory, "error", "Не хватило памяти"); }

private:
    TextSink &Output() { return o_.out.empty() ? io_.out : fileSink_; }

    std::string OutFailure(const std::string &reason) const {
        return o_.out.empty() ? "Не удалось записать стандартный вывод: " + reason
                              : "Не удалось записать файл " + QuotedPath(o_.out) + ": " + reason;
    }

    int ReportFailure() {
        return Report(kCalcFileError, "error", "Не удалось записать отчет в файл " + QuotedPath(o_.report) + ": " + report_.Error());
    }

    int PictureFailure() {
        return Report(kCalcFileError, "error", "Не удалось записать рисунок в файл " + QuotedPath(o_.picture) + ": " + picture_.Error());
    }

    // The end of every run: standard output must have taken every byte.
    int Finish(int status) {
        if (const std::string failure = io_.out.Finish(); !failure.empty()) {
            if (!stdoutReported_) io_.err.Write("Не удалось записать стандартный вывод: " + failure + "\n");
            return kCalcFileError;
        }
        return status;
    }

    // A run that ends without its output: the message on standard error, and in JSON on
    // standard output when JSON was asked for.
    int Report(int status, const char *key, const std::string &text) {
        outFile_.Cancel();
        picture_.Cancel();
        report_.Cancel();
        io_.err.Write(text + "\n");
        if (o_.json) io_.out.Write(std::string("{").append(JsonString(key)).append(":").append(JsonString(text)).append("}\n"));
        return Finish(status);
    }

    int Usage(const std::string &text) {
        io_.err.Write("tervin-calc: " + text + "\nСправка: tervin-calc --help\n");
        if (o_.json) io_.out.Write("{\"error\":" + JsonString(text) + "}\n");
        return Finish(kCalcUsage);
    }

    // Computes the dam of the options; a refusal or a fault ends the run (Report's status).
    std::optional<int> ComputeOne(SeepageResults &res, std::string &warning, bool &extentsKnown) {
        std::string message;
        switch (ComputeDam(o_.dam, res, o_.asStored, message)) {
        case CaseOutcome::Computed: extentsKnown = true; return std::nullopt;
        case CaseOutcome::Refused: return Report(kCalcRefused, "warning", message);
        case CaseOutcome::Fault: return Report(kCalcFault, "error", message);
        case CaseOutcome::NoPicture:
            if (!o_.picture.empty() || !o_.report.empty()) return Report(kCalcFault, "error", message);
            warning = NoPictureWarning(message);
            extentsKnown = false;
            return std::nullopt;
        }
        return std::nullopt;
    }

    int Single() {
        SeepageResults res;
        std::string warning;
        bool extentsKnown = false;
        if (auto stop = ComputeOne(res, warning, extentsKnown)) return *stop;
        if (!o_.picture.empty()) {
            if (!io_.picture) {
                picture_.Cancel();
                return Report(kCalcFileError, "error", "Рисунок не может быть построен без графической части программы");
            }
            if (!picture_.Write(io_.picture(o_.dam, res, o_.width, o_.height, o_.picture)) || !picture_.Commit())
                return PictureFailure();
        }
        if (!o_.report.empty()) {
            if (!io_.report) return Report(kCalcFileError, "error", "Отчет не может быть построен без графической части программы");
            if (!report_.Write(io_.report(o_.dam, res)) || !report_.Commit()) return ReportFailure();
        }
        Output().Write(o_.json ? ResultsJson(res, extentsKnown, warning) : HumanResults(res));
        if (!warning.empty()) io_.err.Write(warning + "\n");
        return kCalcOk;
    }

    int Curve() {
        SeepageResults res;
        std::string warning;
        bool extentsKnown = false;
        if (auto stop = ComputeOne(res, warning, extentsKnown)) return *stop;
        std::vector<seepage::CurvePoint> points;
        try {
            points = CurveTable(o_.dam, res, o_.points);
        } catch (const SeepageError &e) {
            return Report(kCalcFault, "error", e.what());
        }
        Output().Write(o_.json ? CurveJson(points) : CurveCsv(points));
        if (!warning.empty()) io_.err.Write(warning + "\n");
        return kCalcOk;
    }

    // Rows computed and written one at a time, so that memory stays flat however many there are.
    struct Tally {
        std::size_t done = 0, failed = 0, total = 0;
    };

    // Computes and writes one row; false when the output has failed and the run must stop.
    bool Emit(CaseRow &row, RowWriter &writer, Tally &tally) {
        RunCase(row, o_.asStored);
        tally.failed += !row.computed;
        Output().Write(writer.Row(row));
        ++tally.done;
        if (io_.progress) io_.progress(tally.done, tally.total);
        return Output().Failure().empty();
    }

    int Tallied(const Tally &tally) {
        if (!tally.failed) return kCalcOk;
        io_.err.Write("Не рассчитано вариантов: " + std::to_string(tally.failed) + " из " + std::to_string(tally.done) +
                      " (причины — в столбце status)\n");
        return kCalcSomeFailed;
    }

    int OutputStopped() {
        stdoutReported_ = o_.out.empty();
        return Report(kCalcFileError, "error", OutFailure(Output().Failure()));
    }

    int Batch() {
        FileIn in;
        auto problem = [&](const FileProblem &p) { return Report(p.status, "error", "Файл " + QuotedPath(o_.batch) + ", " + p.message); };
        auto unreadable = [&](const char *what) {
            return Report(kCalcNoInput, "error", std::string("Не удалось ") + what + " файл " + QuotedPath(o_.batch) + ": " + in.Error());
        };
        if (!in.Open(o_.batch)) return unreadable("открыть");
        const CsvReader::Source source = [&in](char *buffer, std::size_t size) { return in.Read(buffer, size); };
        Tally tally;
        if (in.Regular()) {
            // A file that can be read twice is checked whole first: a malformed file then stops
            // the run before anything is computed or written.
            CsvReader csv(source);
            CaseReader cases(csv);
            if (auto p = cases.ReadHeader()) return in.Failed() ? unreadable("прочитать") : problem(*p);
            CaseRow row;
            while (cases.Next(row)) ++tally.total;
            if (in.Failed()) return unreadable("прочитать");
            if (cases.Problem()) return problem(*cases.Problem());
            if (!in.Rewind()) return unreadable("прочитать");
        }
        CsvReader csv(source);
        CaseReader cases(csv);
        if (auto p = cases.ReadHeader()) return in.Failed() ? unreadable("прочитать") : problem(*p);
        RowWriter writer(o_.json);
        Output().Write(writer.Begin());
        CaseRow row;
        while (cases.Next(row))
            if (!Emit(row, writer, tally)) return OutputStopped();
        if (in.Failed()) return unreadable("прочитать");
        if (cases.Problem()) return problem(*cases.Problem());
        if (!tally.total && io_.progress) io_.progress(tally.done, tally.done);  // the total, now known
        Output().Write(writer.End());
        if (!Output().Failure().empty()) return OutputStopped();
        return Tallied(tally);
    }

    int Sweep() {
        RowWriter writer(o_.json);
        Output().Write(writer.Begin());
        Tally tally;
        tally.total = o_.sweep.count;
        for (std::size_t i = 0; i < o_.sweep.count; ++i) {
            CaseRow row;
            row.number = static_cast<std::int64_t>(i + 1);
            row.dam = o_.dam;
            row.dam.*o_.sweep.field->member = o_.sweep.Value(i);
            if (!Emit(row, writer, tally)) return OutputStopped();
        }
        Output().Write(writer.End());
        if (!Output().Failure().empty()) return OutputStopped();
        return Tallied(tally);
    }

    CalcIo &io_;
    CalcOptions o_;
    FileOut outFile_, picture_;
    FileOut report_;
    FileSink fileSink_{outFile_};
    bool stdoutReported_ = false;  // its failure is told once
};

}  // namespace

int RunCalc(const std::vector<std::string> &args, CalcIo &io) {
    CalcCommand command(io);
    try {
        return command.Execute(args);
    } catch (const std::bad_alloc &) {
        return command.OutOfMemory();
    }
}

CalcRun RunCalc(const std::vector<std::string> &args, const ProgressFn &progress) {
    StringSink out, err;
    CalcIo io{out, err, progress, {}, {}};
    const int status = RunCalc(args, io);
    return {status, out.Text(), err.Text()};
}
