// The four modes of tervin-calc (one dam, a batch file, a sweep, a curve table) and their statuses.
#include "TervinCalc.h"

#include <cmath>
#include <iterator>
#include <utility>
#include <new>
#include <optional>

#include "CalcOptions.h"
#include "datafiles/CaseReader.h"
#include "CaseRow.h"
#include "CurveTable.h"
#include "CsvWriter.h"
#include "FemColumns.h"
#include "JsonWriter.h"
#include "seepage/Plausibility.h"
#include "datafiles/NumberArg.h"
#include "RowWriter.h"
#include "SafetyColumns.h"
#include "StudyArgs.h"
#include "datafiles/UserText.h"
#include "platform/FileIn.h"
#include "platform/FileOut.h"
#include "platform/NumText.h"
#include "studies/MonteCarlo.h"
#include "studies/OrderedMap.h"
#include "text/Captions.h"
#include "text/InputCaptions.h"
#include "text/Version.h"

namespace {

// File names are quoted at more length than other values: the folder matters.
constexpr std::size_t kPathChars = 240;

std::string QuotedPath(const std::string &path) { return Quoted(path, kPathChars); }

// A file the user may not write is refused as a shell would refuse it, not as a failed write.
std::string WriteFailure(const FileOut &file, const std::string &path, const std::string &failure) {
    return file.NoWriteRight() ? "Нет прав на запись в файл " + QuotedPath(path) + "!" : failure;
}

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

// The strength check of a computed dam, on the finite element check's gradients where it gave
// them, else on the formulas'.
StrengthCheck SafetyOf(const DamParams &dam, const FemFigures *fem, const SafetyChoice &choice) {
    const bool checked = fem && fem->error.empty() && fem->gradients.fromCheck;
    return CheckStrength(dam, checked ? fem->gradients : FormulaGradients(dam), choice.For(dam));
}

// Clears the pointer to rows begun on the output when the function that owns them is left.
struct RowsOpen {
    RowWriter *&rows;
    ~RowsOpen() { rows = nullptr; }
};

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
        if (o_.version) {
            io_.out.Write(std::string("tervin-calc ") + kProgramVersion + "\n");
            return Finish(kCalcOk);
        }
        // As cat refuses it: rows appended to the file being read would be read again, without end.
        if (!o_.batch.empty() && o_.out.empty() && io_.stdoutFd >= 0 && SameFileAsDescriptor(o_.batch, io_.stdoutFd))
            return Usage("стандартный вывод направлен в файл --batch " + QuotedPath(o_.batch) +
                         ": результаты не пишутся в исходные данные");
        if (!o_.out.empty() && !o_.batch.empty() && SameFile(o_.out, o_.batch))
            return Usage("--out и --batch указывают на один и тот же файл " + QuotedPath(o_.out));
        // Two outputs onto one file or stream would mix their bytes (a PDF inside the JSON),
        // whatever names lead there, descriptors of the process included.
        const std::pair<const char *, const std::string *> outputs[] = {{"--report", &o_.report},
                                                                        {"--out", &o_.out},
                                                                        {"--picture", &o_.picture},
                                                                        {"--flow-net", &o_.flowNet},
                                                                        {"--samples", &o_.samples},
                                                                        {"--plot", &o_.plot}};
        for (std::size_t i = 0; i < std::size(outputs); ++i) {
            const auto &[name, path] = outputs[i];
            if (path->empty()) continue;
            if (o_.out.empty() && io_.stdoutFd >= 0 && SameOutputAsDescriptor(*path, io_.stdoutFd))
                return Usage(std::string("стандартный вывод и ") + name + " указывают на один и тот же файл " +
                             QuotedPath(*path));
            for (std::size_t j = i + 1; j < std::size(outputs); ++j)
                if (!outputs[j].second->empty() && SameFile(*path, *outputs[j].second))
                    return Usage(std::string(name) + " и " + outputs[j].first + " указывают на один и тот же файл " +
                                 QuotedPath(*path));
        }
        if (auto problem = PrepareStudy()) return Usage(*problem);
        if (auto problem = PreparePlot()) return Usage(*problem);
        // The drawing and the check live apart from the computation, loaded only by the runs that use them.
        if (io_.load && (o_.fem || !o_.picture.empty() || !o_.report.empty() || !o_.plot.empty() || !o_.flowNet.empty()))
            if (const std::string failure = io_.load(); !failure.empty())
                return Report(kCalcNoModule, "error", failure);
        if (o_.fem && !io_.fem)
            return Report(kCalcNoModule, "error",
                          "Проверка МКЭ не может быть выполнена без графической части программы");
        if (!o_.plot.empty() && !io_.plot)
            return Report(kCalcFileError, "error", "График не может быть построен без графической части программы");
        // The targets are prepared before anything is computed: a directory, a missing folder or
        // a folder without the right to write stops the run at once.
        if (!o_.picture.empty() && !picture_.Open(o_.picture)) return PictureFailure();
        if (!o_.report.empty() && !report_.Open(o_.report)) return ReportFailure();
        if (!o_.flowNet.empty() && !flowNet_.Open(o_.flowNet)) return FlowNetFailure();
        if (!o_.out.empty() && !outFile_.Open(o_.out))
            return Report(kCalcFileError, "error", WriteFailure(outFile_, o_.out, OutFailure(outFile_.Error())));
        if (!o_.samples.empty() && !samples_.Open(o_.samples)) return SamplesFailure();
        if (!o_.plot.empty() && !plot_.Open(o_.plot)) return PlotFailure();
        // With files beside it, standard output waits until they are all in place: a late failure
        // of one of them is then the only thing printed.
        holdOutput_ =
            o_.out.empty() && (!o_.samples.empty() || !o_.plot.empty() || !o_.picture.empty() || !o_.report.empty() ||
                               !o_.flowNet.empty());

        int status = kCalcOk;
        switch (o_.mode) {
        case kModeSingle: status = Single(); break;
        case kModeBatch: status = Batch(); break;
        case kModeSweep: status = Sweep(); break;
        case kModeCurve: status = Curve(); break;
        case kModeMonteCarlo: status = MonteCarlo(); break;
        }
        if (status != kCalcOk && status != kCalcSomeFailed && status != kCalcFemFailed)
            return status;  // reported, files dropped
        if (!o_.plot.empty() && !plot_.Write(io_.plot(plotData_))) return PlotFailure();
        // Every file whole on the disk first, so that a full disk replaces none of them; then
        // all are put in place; standard output last.
        if (!o_.samples.empty() && !samples_.Flush()) return SamplesFailure();
        if (!o_.plot.empty() && !plot_.Flush()) return PlotFailure();
        if (!o_.picture.empty() && !picture_.Flush()) return PictureFailure();
        if (!o_.report.empty() && !report_.Flush()) return ReportFailure();
        if (FlowNetKept() && !flowNet_.Flush()) return FlowNetFailure();
        if (!o_.out.empty() && !outFile_.Flush()) return Report(kCalcFileError, "error", OutFailure(outFile_.Error()));
        if (!o_.samples.empty() && !samples_.Commit()) return SamplesFailure();
        if (!o_.plot.empty() && !plot_.Commit()) return PlotFailure();
        if (!o_.picture.empty() && !picture_.Commit()) return PictureFailure();
        if (!o_.report.empty() && !report_.Commit()) return ReportFailure();
        if (FlowNetKept() && !flowNet_.Commit()) return FlowNetFailure();
        if (!o_.out.empty()) {
            if (const std::string failure = fileSink_.Finish(); !failure.empty())
                return Report(kCalcFileError, "error", OutFailure(failure));
        }
        if (holdOutput_) {
            holdOutput_ = false;
            io_.out.Write(held_.Text());
            held_.Clear();
        }
        return Finish(status);
    }

    // What is left once the memory has run out: the temporary files are dropped, and the
    // message is short.
    int OutOfMemory() { return Report(kCalcNoMemory, "error", "Не хватило памяти"); }
    int OutOfResources(const std::string &what) {
        const bool thread = what.find("thread") != std::string::npos;
        return Report(kCalcNoMemory, "error",
                      thread ? "Система не дала запустить потоки вычислений; задайте меньше потоков (--threads)"
                             : "Не хватило ресурсов системы для расчета");
    }

private:
    // A flow net the failed check left undrawn is not written, and its old file stays.
    bool FlowNetKept() const { return !o_.flowNet.empty() && !flowNetDropped_; }

    TextSink &Output() {
        if (!o_.out.empty()) return fileSink_;
        return holdOutput_ ? static_cast<TextSink &>(held_) : io_.out;
    }

    std::string OutFailure(const std::string &reason) const {
        return o_.out.empty() ? "Не удалось записать стандартный вывод: " + reason
                              : "Не удалось записать файл " + QuotedPath(o_.out) + ": " + reason;
    }

    int ReportFailure() {
        return Report(
            kCalcFileError, "error",
            WriteFailure(report_, o_.report,
                         "Не удалось записать отчет в файл " + QuotedPath(o_.report) + ": " + report_.Error()));
    }

    int FlowNetFailure() {
        return Report(kCalcFileError, "error",
                      WriteFailure(flowNet_, o_.flowNet,
                                   "Не удалось записать сетку фильтрации в файл " + QuotedPath(o_.flowNet) + ": " +
                                       flowNet_.Error()));
    }

    int PictureFailure() {
        return Report(
            kCalcFileError, "error",
            WriteFailure(picture_, o_.picture,
                         "Не удалось записать рисунок в файл " + QuotedPath(o_.picture) + ": " + picture_.Error()));
    }

    int SamplesFailure() {
        return Report(
            kCalcFileError, "error",
            WriteFailure(samples_, o_.samples,
                         "Не удалось записать файл испытаний " + QuotedPath(o_.samples) + ": " + samples_.Error()));
    }

    int PlotFailure() {
        return Report(kCalcFileError, "error",
                      WriteFailure(plot_, o_.plot,
                                   "Не удалось записать график в файл " + QuotedPath(o_.plot) + ": " + plot_.Error()));
    }

    // The Monte Carlo study of the options, read and checked before anything is opened.
    std::optional<std::string> PrepareStudy() {
        if (o_.mode != kModeMonteCarlo) return std::nullopt;
        study_.base = o_.dam;
        study_.count = o_.monteCarlo;
        study_.seed = o_.seed;
        study_.threads = o_.threads;
        study_.asStored = o_.asStored;
        if (o_.vary.empty()) return std::string("--monte-carlo задается вместе с --vary ИМЯ=РАСПР[,…]");
        if (auto problem = ParseVariations(o_.vary, study_.vary)) return "--vary " + Quoted(o_.vary) + ": " + *problem;
        for (const studies::Variation &v : study_.vary)
            if (o_.inputsGiven.count(v.field->name))
                return std::string("--") + v.field->name + " задан и отдельно, и в --vary";
        if (!o_.exceed.empty()) {
            for (const std::string &part : SplitList(o_.exceed)) {
                studies::ExceedQuery q;
                if (auto problem = ParseExceed(part, q)) return "--exceed " + Quoted(part) + ": " + *problem;
                study_.exceed.push_back(q);
            }
        }
        if (auto problem = studies::CheckMonteCarlo(study_)) return *problem;
        return std::nullopt;
    }

    // The results the plot shows, and what it is drawn into.
    std::optional<std::string> PreparePlot() {
        if (o_.plot.empty()) return std::nullopt;
        plotData_.png = PlotFormat(o_.plot) == PlotFileFormat::Png;
        std::vector<std::string> names = o_.plotResults;
        if (names.empty()) names.push_back("QTotal");
        if (o_.mode == kModeMonteCarlo && names.size() > 1)
            return std::string("--plot-results: для --monte-carlo строится один результат");
        for (const std::string &name : names) {
            std::optional<std::size_t> found;
            for (std::size_t k = 0; k < studies::kStudyResultCount; ++k)
                if (name == studies::StudyResult(k).name) found = k;
            if (!found)
                return "--plot-results: неизвестный результат " + Quoted(name) +
                       "; можно ExitHeight, EntryHeight, QBody, QFound, QTotal";
            for (std::size_t k : plotResults_)
                if (k == *found) return "--plot-results: результат " + name + " задан дважды";
            plotResults_.push_back(*found);
        }
        const bool heights = plotResults_.front() < 2;
        for (std::size_t k : plotResults_)
            if ((k < 2) != heights)
                return std::string("--plot-results: высоты (м) и расходы (м3/сут.) на одном графике не строятся");
        const char *unit = heights ? "м" : "м3/сут.";
        if (o_.mode == kModeSweep) {
            plotData_.kind = PlotData::Kind::Sweep;
            plotData_.xName = o_.sweep.field->name;
            plotData_.xUnit = AxisUnit(o_.sweep.field);
            plotData_.yUnit = unit;
            for (std::size_t k : plotResults_) plotData_.curves.push_back({studies::StudyResult(k).name, {}});
        } else {
            plotData_.kind = PlotData::Kind::Study;
            plotData_.xName = studies::StudyResult(plotResults_.front()).name;
            plotData_.xUnit = unit;
            plotData_.curves.push_back({plotData_.xName, {}});
        }
        return std::nullopt;
    }

    // The axis caption's unit of an input: the form's, except that a slope (1:m) is a bare number.
    static std::string AxisUnit(const InputField *field) {
        std::string unit = InputUnit(static_cast<int>(field - kInputFields.data()));
        return unit == "1:m" ? std::string() : unit;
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
    // Rows already on standard output end with the failure as their array's last element, so
    // that the JSON stays valid; held output is dropped unprinted.
    int Report(int status, const char *key, const std::string &text) {
        outFile_.Cancel();
        picture_.Cancel();
        report_.Cancel();
        flowNet_.Cancel();
        samples_.Cancel();
        plot_.Cancel();
        held_.Clear();
        const bool rowsOnStdout = openRows_ && o_.out.empty() && !holdOutput_;
        holdOutput_ = false;
        io_.err.Write(text + "\n");
        const std::string object =
            std::string("{").append(JsonString(key)).append(":").append(JsonString(text)).append("}");
        if (o_.json) io_.out.Write(rowsOnStdout ? openRows_->Close(object) : object + "\n");
        openRows_ = nullptr;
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
        switch (studies::RunDam(o_.dam, res, o_.asStored, message)) {
        case studies::DamOutcome::Computed: extentsKnown = true; return std::nullopt;
        case studies::DamOutcome::Refused: return Report(kCalcRefused, "warning", message);
        case studies::DamOutcome::Fault: return Report(kCalcFault, "error", message);
        case studies::DamOutcome::NoPicture:
            if (!o_.picture.empty() || !o_.report.empty() || !o_.flowNet.empty())
                return Report(kCalcFault, "error", message);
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
                return Report(kCalcFileError, "error",
                              "Рисунок не может быть построен без графической части программы");
            }
            if (!picture_.Write(io_.picture(o_.dam, res, o_.width, o_.height, o_.picture))) return PictureFailure();
        }
        // The check, solved once for all that show it (the report's page and the flow net find it
        // kept): asked for by --fem, or by the strength table when the flow net runs it anyway.
        std::optional<FemFigures> check;
        if (io_.fem && (o_.fem || (o_.safety && !o_.flowNet.empty()))) check = io_.fem(o_.dam, o_.femSettings);
        const bool checkFailed = check && !check->error.empty();
        std::string femFailure;  // the check's reason, told once, and what was left without it
        if (!o_.report.empty()) {
            if (!io_.report)
                return Report(kCalcFileError, "error", "Отчет не может быть построен без графической части программы");
            // As the desktop program does: a failed check leaves its page out, not the report.
            const bool withCheck = o_.fem && !checkFailed;
            ReportRequest request{o_.object, o_.author, {}, withCheck, o_.femSettings, o_.safetyChoice.For(o_.dam)};
            const DrawnFile report = io_.report(o_.dam, res, request);
            if (!report.error.empty()) return Report(kCalcFileError, "error", report.error);
            if (!report_.Write(report.bytes)) return ReportFailure();
            if (o_.fem && !withCheck) femFailure = check->error + " Отчет записан без нее.";
        }
        if (!o_.flowNet.empty()) {
            if (!io_.flowNet)
                return Report(kCalcFileError, "error",
                              "Сетка фильтрации не может быть построена без графической части программы");
            const DrawnFile net = io_.flowNet(o_.dam, o_.femSettings, o_.flowNet);
            if (!net.error.empty()) {
                // The net is the check's alone: without it there is nothing to draw, and an old
                // file stays as it was; the results are still the formulas'.
                flowNet_.Cancel();
                flowNetDropped_ = true;
                femFailure = (femFailure.empty() ? net.error : femFailure) + " Сетка фильтрации не записана.";
            } else if (!flowNet_.Write(net.bytes)) {
                return FlowNetFailure();
            }
        }
        if (o_.fem && checkFailed && femFailure.empty()) femFailure = check->error;
        const std::string plausibility = PlausibilityWarning(o_.dam, &res);
        // The strength check does not change the status: "not ensured" is an answer, not a failure.
        std::optional<StrengthCheck> safety;
        if (o_.safety) safety = SafetyOf(o_.dam, check ? &*check : nullptr, o_.safetyChoice);
        const std::string safetyJson = safety ? SafetyJson(*safety) : std::string();
        if (!o_.fem)
            Output().Write(o_.json ? ResultsJson(res, extentsKnown, warning, plausibility, {}, safetyJson)
                                   : HumanResults(res) +
                                         (safety ? SafetyHumanTable(*safety, check.has_value()) : std::string()));
        else if (o_.json)
            Output().Write(
                ResultsJson(res, extentsKnown, warning, plausibility, FemJson(res, *check), safetyJson));
        else
            Output().Write(HumanResults(res) + (checkFailed ? std::string() : FemHumanTable(res, *check)) +
                           (safety ? SafetyHumanTable(*safety, true) : std::string()));
        if (!warning.empty()) io_.err.Write(warning + "\n");
        if (!plausibility.empty()) io_.err.Write(plausibility + "\n");
        if (femFailure.empty()) return kCalcOk;
        io_.err.Write(femFailure + "\n");
        return kCalcFemFailed;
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
        if (const std::string plausibility = PlausibilityWarning(o_.dam, &res); !plausibility.empty())
            io_.err.Write(plausibility + "\n");
        return kCalcOk;
    }

    // Rows computed and written one at a time, so that memory stays flat however many there are.
    struct Tally {
        std::size_t done = 0, failed = 0, total = 0;
        std::size_t femFailed = 0;  // computed, but their finite element check could not be done
    };

    // Computes one row, with its finite element check when asked; runs on any thread.
    // `fem` is null when no check was asked for.
    // `safety` is null when no strength check was asked for.
    static void ComputeRow(CaseRow &row, bool asStored, const FemFn *fem, const FemSettings &femSettings,
                           const SafetyChoice *safety) {
        RunCase(row, asStored);
        if (!row.computed) return;
        if (fem) {
            try {
                row.fem = (*fem)(row.dam, femSettings);
            } catch (const std::bad_alloc &) {
                // The check's memory is all freed by now: this row says so and the rest go on.
                row.fem = FemFigures{};
                row.fem->error = kFemNoMemory;
            }
            if (!row.fem->error.empty()) row.status += (row.status.empty() ? "" : "; ") + row.fem->error;
        }
        if (safety) row.safety = SafetyOf(row.dam, row.fem ? &*row.fem : nullptr, *safety);
    }

    // Writes one computed row; false when the output has failed and the run must stop.
    bool Emit(const CaseRow &row, RowWriter &writer, Tally &tally) {
        tally.failed += !row.computed;
        tally.femFailed += row.fem && !row.fem->error.empty();
        Output().Write(writer.Next(row.text));
        ++tally.done;
        if (io_.progress) io_.progress(tally.done, tally.total);
        return Output().Failure().empty();
    }

    int Tallied(const Tally &tally) {
        if (!tally.failed && !tally.femFailed) return kCalcOk;
        const std::string of = " из " + std::to_string(tally.done) + " (причины — в столбце status)\n";
        if (tally.failed) io_.err.Write("Не рассчитано вариантов: " + std::to_string(tally.failed) + of);
        if (tally.femFailed)
            io_.err.Write("Проверка МКЭ не выполнена для вариантов: " + std::to_string(tally.femFailed) + of);
        return kCalcSomeFailed;
    }

    int OutputStopped() {
        stdoutReported_ = o_.out.empty();
        return Report(kCalcFileError, "error", OutFailure(Output().Failure()));
    }

    int Batch() {
        FileIn in;
        auto problem = [&](const FileProblem &p) {
            return Report(p.status, "error", "Файл " + QuotedPath(o_.batch) + ", " + p.message);
        };
        auto unreadable = [&](const char *what) {
            return Report(kCalcNoInput, "error",
                          std::string("Не удалось ") + what + " файл " + QuotedPath(o_.batch) + ": " + in.Error());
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
            while (cases.Skip()) ++tally.total;
            if (in.Failed()) return unreadable("прочитать");
            if (cases.Problem()) return problem(*cases.Problem());
            if (!in.Rewind()) return unreadable("прочитать");
        }
        CsvReader csv(source);
        CaseReader cases(csv);
        if (auto p = cases.ReadHeader()) return in.Failed() ? unreadable("прочитать") : problem(*p);
        RowWriter writer(o_.json, o_.fem, o_.safety);
        Output().Write(writer.Begin());
        openRows_ = &writer;
        // The writer goes with this function, however it is left (an exception too).
        const RowsOpen rowsOpen{openRows_};
        // Rows are read, computed on every thread and written in file order, a bounded number
        // in flight at once, so that memory stays flat however long the file is.
        const bool asStored = o_.asStored;
        const FemFn *fem = o_.fem ? &io_.fem : nullptr;
        const FemSettings femSettings = o_.femSettings;
        const SafetyChoice *safety = o_.safety ? &o_.safetyChoice : nullptr;
        const bool written = studies::OrderedStream<CaseRow>(
            [&cases](CaseRow &row) {
                row = CaseRow{};  // what a reused row computed before goes
                return cases.Next(row);
            },
            [asStored, fem, femSettings, safety, &writer](CaseRow &row) {
                ComputeRow(row, asStored, fem, femSettings, safety);
                row.text = writer.Body(row);
            },
            [&](studies::StreamItem<CaseRow> &item) {
                if (item.error) std::rethrow_exception(item.error);
                return Emit(item.data, writer, tally);
            },
            studies::MapOptions{o_.threads, 0});
        if (!written) return OutputStopped();
        if (in.Failed()) return unreadable("прочитать");
        if (cases.Problem()) return problem(*cases.Problem());
        if (!tally.total && io_.progress) io_.progress(tally.done, tally.done);  // the total, now known
        Output().Write(writer.End());
        openRows_ = nullptr;
        if (!Output().Failure().empty()) return OutputStopped();
        return Tallied(tally);
    }

    int Sweep() {
        RowWriter writer(o_.json, o_.fem, o_.safety);
        Output().Write(writer.Begin());
        openRows_ = &writer;
        // The writer goes with this function, however it is left (an exception too).
        const RowsOpen rowsOpen{openRows_};
        Tally tally;
        tally.total = o_.sweep.count;
        auto compute = [this, &writer](std::size_t i) {
            CaseRow row;
            row.number = static_cast<std::int64_t>(i + 1);
            row.dam = o_.dam;
            row.dam.*o_.sweep.field->member = o_.sweep.Value(i);
            ComputeRow(row, o_.asStored, o_.fem ? &io_.fem : nullptr, o_.femSettings,
                       o_.safety ? &o_.safetyChoice : nullptr);
            row.text = writer.Body(row);
            return row;
        };
        auto consume = [&](studies::MapItem<CaseRow> &item) {
            if (item.error) std::rethrow_exception(item.error);
            const CaseRow &row = *item.value;
            if (!o_.plot.empty()) {
                plotData_.x.push_back(o_.sweep.Value(item.index));
                for (std::size_t c = 0; c < plotResults_.size(); ++c)
                    plotData_.curves[c].y.push_back(
                        row.computed ? row.res.*(studies::StudyResult(plotResults_[c]).member) : std::nan(""));
            }
            return Emit(row, writer, tally);
        };
        if (!studies::OrderedMap<CaseRow>(o_.sweep.count, compute, consume, studies::MapOptions{o_.threads, 0}))
            return OutputStopped();
        if (!o_.plot.empty())
            plotData_.caption = "Плотина типа " + std::to_string(DamTypeNumber(o_.dam.DamType)) + "; " +
                                plotData_.xName + " от " + numtext::FloatToStrG(o_.sweep.from) + " до " +
                                numtext::FloatToStrG(o_.sweep.Value(o_.sweep.count - 1));
        Output().Write(writer.End());
        openRows_ = nullptr;
        if (!Output().Failure().empty()) return OutputStopped();
        return Tallied(tally);
    }

    int MonteCarlo() {
        RowWriter sampleWriter(false);
        if (!o_.samples.empty()) samples_.Write(sampleWriter.Begin());
        const bool plotting = !o_.plot.empty();
        std::vector<double> &values = plotting ? plotData_.curves.front().y : unused_;
        const auto member = plotting ? studies::StudyResult(plotResults_.front()).member : nullptr;
        auto onSample = [&](const studies::MonteCarloSample &s) {
            if (plotting && studies::ResultsKnown(s.outcome) && std::isfinite(s.res.*member))
                values.push_back(s.res.*member);
            if (o_.samples.empty()) return true;
            CaseRow row;
            row.number = static_cast<std::int64_t>(s.index + 1);
            row.dam = s.dam;
            row.res = s.res;
            row.computed = studies::ResultsKnown(s.outcome);
            row.extentsKnown = s.outcome == studies::DamOutcome::Computed;
            if (s.outcome == studies::DamOutcome::NoPicture)
                row.status = NoPictureWarning(s.message);
            else if (!row.computed)
                row.status = s.message;
            return samples_.Write(sampleWriter.Row(row));
        };
        const studies::MonteCarloSummary summary = studies::RunMonteCarlo(study_, onSample);
        if (summary.stopped) return SamplesFailure();
        if (!o_.samples.empty() && !samples_.Write(sampleWriter.End())) return SamplesFailure();
        if (plotting) {
            plotData_.caption = "Тип " + std::to_string(DamTypeNumber(o_.dam.DamType)) + "; испытаний " +
                                std::to_string(summary.samples) + ", рассчитано " + std::to_string(values.size());
            for (char c : o_.vary) plotData_.caption2 += c == ',' ? std::string(", ") : std::string(1, c);
        }
        Output().Write(o_.json ? StudyJson(summary) : StudyText(summary));
        if (summary.computed == summary.samples) return kCalcOk;
        io_.err.Write("Не рассчитано испытаний: " + std::to_string(summary.samples - summary.computed) + " из " +
                      std::to_string(summary.samples) + "\n");
        return kCalcSomeFailed;
    }

    // A table to read: fixed decimals in aligned columns (--json has the exact numbers).
    static std::string Cell(double v, int width = 12) {
        return std::isfinite(v) ? numtext::FormatFitted(v, width, 4)
                                : std::string(static_cast<std::size_t>(width - 1), ' ') + "—";
    }

    std::string StudyText(const studies::MonteCarloSummary &m) const {
        std::string out = "Метод Монте-Карло: испытаний " + std::to_string(m.samples) + ", рассчитано " +
                          std::to_string(m.computed) + ", не рассчитано " +
                          numtext::FormatFixed(100 * m.NotComputedShare(), 0, 3) + " %; начальное число " +
                          std::to_string(study_.seed) + "\n";
        out += "Результат        среднее   ст. откл.        1 %         5 %        50 %        95 %        99 %\n";
        for (std::size_t k = 0; k < studies::kStudyResultCount; ++k) {
            const studies::ValueStats &v = m.results[k];
            std::string name = studies::StudyResult(k).name;
            name.resize(12, ' ');
            out += name + Cell(v.mean) + Cell(v.sd);
            for (double p : v.percentiles) out += Cell(p);
            out += "\n";
        }
        for (const studies::ExceedResult &e : m.exceed)
            out += "Вероятность " + std::string(studies::StudyResult(e.query.result).name) + " > " +
                   numtext::FloatToStrG(e.query.threshold) + ": " + numtext::FormatFixed(e.probability.estimate, 0, 4) +
                   " (95 %: " + numtext::FormatFixed(e.probability.low, 0, 4) + " … " +
                   numtext::FormatFixed(e.probability.high, 0, 4) + "; " + std::to_string(e.probability.hits) + " из " +
                   std::to_string(e.probability.of) + ")\n";
        for (const studies::FailureGroup &f : m.failures)
            out += "Не рассчитано " + std::to_string(f.count) + ": " + f.message + "\n";
        return out;
    }

    std::string StudyJson(const studies::MonteCarloSummary &m) const {
        std::string out = "{\"samples\":" + std::to_string(m.samples) + ",\"computed\":" + std::to_string(m.computed) +
                          ",\"notComputedShare\":" + JsonNumber(m.NotComputedShare()) +
                          ",\"seed\":" + std::to_string(study_.seed) + ",\"results\":{";
        for (std::size_t k = 0; k < studies::kStudyResultCount; ++k) {
            const studies::ValueStats &v = m.results[k];
            out += std::string(k ? "," : "") + JsonString(studies::StudyResult(k).name) +
                   ":{\"mean\":" + JsonNumber(v.mean) + ",\"sd\":" + JsonNumber(v.sd) + ",\"percentiles\":{";
            for (std::size_t p = 0; p < studies::kPercentiles.size(); ++p)
                out += std::string(p ? "," : "") + "\"" + numtext::ExactText(studies::kPercentiles[p]) +
                       "\":" + JsonNumber(v.percentiles[p]);
            out += "}}";
        }
        out += "},\"exceed\":[";
        for (std::size_t i = 0; i < m.exceed.size(); ++i) {
            const studies::ExceedResult &e = m.exceed[i];
            out += std::string(i ? "," : "") + "{\"result\":" + JsonString(studies::StudyResult(e.query.result).name) +
                   ",\"threshold\":" + JsonNumber(e.query.threshold) +
                   ",\"probability\":" + JsonNumber(e.probability.estimate) +
                   ",\"low\":" + JsonNumber(e.probability.low) + ",\"high\":" + JsonNumber(e.probability.high) +
                   ",\"hits\":" + std::to_string(e.probability.hits) + ",\"of\":" + std::to_string(e.probability.of) +
                   "}";
        }
        out += "],\"failures\":[";
        for (std::size_t i = 0; i < m.failures.size(); ++i)
            out += std::string(i ? "," : "") + "{\"message\":" + JsonString(m.failures[i].message) +
                   ",\"count\":" + std::to_string(m.failures[i].count) + "}";
        return out + "]}\n";
    }

    CalcIo &io_;
    CalcOptions o_;
    studies::MonteCarloStudy study_;
    PlotData plotData_;
    std::vector<std::size_t> plotResults_;  // indexes of the plotted results
    std::vector<double> unused_;
    FileOut samples_, plot_;
    FileOut outFile_, picture_;
    FileOut report_;
    FileOut flowNet_;
    bool flowNetDropped_ = false;
    FileSink fileSink_{outFile_};
    StringSink held_;  // standard output until the files beside it are in place
    bool holdOutput_ = false;
    RowWriter *openRows_ = nullptr;  // rows begun on the output and not yet ended
    bool stdoutReported_ = false;    // its failure is told once
};

}  // namespace

int RunCalc(const std::vector<std::string> &args, CalcIo &io) {
    CalcCommand command(io);
    try {
        return command.Execute(args);
    } catch (const std::bad_alloc &) {
        return command.OutOfMemory();
    } catch (const std::exception &e) {
        // The thread library's refusal of a thread reaches here (its text is English): the run
        // ends as when memory runs out, with the temporary files dropped.
        return command.OutOfResources(e.what());
    }
}

CalcRun RunCalc(const std::vector<std::string> &args, const ProgressFn &progress, const FemFn &fem) {
    StringSink out, err;
    CalcIo io{out, err, progress, {}, {}};
    io.fem = fem;
    const int status = RunCalc(args, io);
    return {status, out.Text(), err.Text()};
}
