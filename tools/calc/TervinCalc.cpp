// Option parsing and the four modes of tervin-calc: one dam, a batch file, a sweep, a curve table.
#include "TervinCalc.h"

#include <QCommandLineParser>
#include <QFile>
#include <QSaveFile>

#include "Batch.h"
#include "input/DamInput.h"
#include "picture/Section.h"
#include "platform/Bitmap.h"
#include "platform/NumText.h"
#include "seepage/Seepage.h"

namespace {

const char *const kHelpText =
    "tervin-calc — расчет фильтрации через грунтовую плотину и под ней.\n"
    "\n"
    "Использование:\n"
    "  tervin-calc [ПАРАМЕТРЫ] [--json] [--picture ФАЙЛ [--size ШxВ]]   одна плотина\n"
    "  tervin-calc --batch ФАЙЛ.csv [--as-stored] [--json] [--out ФАЙЛ]  варианты из файла CSV\n"
    "  tervin-calc [ПАРАМЕТРЫ] --sweep ИМЯ=ОТ:ДО:ШАГ [--json] [--out ФАЙЛ] изменение одного параметра\n"
    "  tervin-calc [ПАРАМЕТРЫ] --curve [--points N] [--json] [--out ФАЙЛ] координаты кривой депрессии\n"
    "\n"
    "Параметры плотины:\n"
    "  --type N          тип плотины, 1…7 (по умолчанию 1)\n"
    "  --CrestWidth …    любой из девятнадцати исходных параметров, число с точкой:\n"
    "                    CrestWidth DamHeight UpSlope DownSlope UpLevel DownLevel BodyK ScreenThick\n"
    "                    ScreenK BlanketThick BlanketLength BlanketK Layer1Thick Layer1K Layer2Thick\n"
    "                    Layer2K CutoffDepth CutoffThick CutoffK;\n"
    "                    не заданные параметры берут значения по умолчанию формы ввода\n"
    "  --as-stored       считать по значениям как они заданы, без дополнения и проверок формы ввода\n"
    "\n"
    "Режимы и вывод:\n"
    "  --json            вывод в JSON (для --batch и --sweep — массив), числа точные\n"
    "  --picture ФАЙЛ    сохранить рисунок поперечного сечения в файл BMP\n"
    "  --size ШxВ        размер окна рисунка в пикселях, 100…10000 (по умолчанию 1280x800)\n"
    "  --batch ФАЙЛ      файл CSV: строка заголовка из имен параметров (type и любые из девятнадцати),\n"
    "                    затем по плотине в строке; пустые ячейки и пропущенные столбцы — по умолчанию\n"
    "  --sweep ИМЯ=ОТ:ДО:ШАГ  изменять один параметр от ОТ до ДО с шагом ШАГ (не более 100000 значений)\n"
    "  --curve           таблица x, y кривой депрессии от выхода на низовой откос до начала кривой;\n"
    "                    x — от подошвы верхового откоса, м\n"
    "  --points N        число шагов параболы (типы 1, 3, 4) или наибольшее число точек\n"
    "                    прослеженной кривой (типы 2, 5, 6, 7); 2…100000, по умолчанию 50\n"
    "  --out ФАЙЛ        записать вывод в файл, а не на стандартный вывод\n"
    "  --help            эта справка\n"
    "\n"
    "В CSV и JSON числа записаны с точкой, кратчайшим текстом, который читается обратно в то же число;\n"
    "столбец status пуст для рассчитанной плотины и содержит предупреждение или сообщение об ошибке.\n"
    "\n"
    "Коды завершения: 0 — выполнено; 1 — ошибка в командной строке или значение вне допустимых пределов;\n"
    "  2 — исходные данные отвергнуты (как формой ввода); 3 — расчет прерван арифметической ошибкой;\n"
    "  4 — не удалось записать файл; 5 — не удалось прочитать файл вариантов; 6 — файл вариантов не\n"
    "  является правильным CSV; 7 — неизвестный или повторный столбец; 8 — часть вариантов не рассчитана.\n";

CalcRun Message(int status, bool json, const char *key, const std::string &text) {
    CalcRun run;
    run.status = status;
    run.err = text + "\n";
    if (json) {
        run.out.push_back('{');
        run.out.append(JsonString(key)).append(":").append(JsonString(text)).append("}\n");
    }
    return run;
}

CalcRun UsageError(const std::string &text) {
    CalcRun run;
    run.status = kCalcUsage;
    run.err = "tervin-calc: " + text + "\nСправка: tervin-calc --help\n";
    return run;
}

std::string HumanResults(const SeepageResults &res) {
    std::string out;
    for (const ShownResult &item : kShownResults)
        out += std::string(item.caption) + "  " + numtext::FormatFixed(res.*item.member, 10, 3) + "\n";
    return out;
}

std::string JsonResults(const SeepageResults &res) {
    std::string out = "{";
    for (const ResultField &r : kResultFields)
        out += std::string(out.size() > 1 ? "," : "") + JsonString(r.name) + ":" + numtext::ExactText(res.*r.member);
    return out + "}\n";
}

struct Options {
    DamParams dam;
    bool json = false;
    bool asStored = false;
    int points = 50;
    QSize windowSize{1280, 800};
};

std::optional<CalcRun> ReadDamOptions(const QCommandLineParser &parser, Options &o) {
    SetDefaultInputs(o.dam);
    o.dam.DamType = 1;
    if (parser.isSet("type")) {
        bool ok = false;
        const int type = parser.value("type").toInt(&ok);
        if (!ok || type < 1 || type > kDamTypeCount) return UsageError("тип плотины должен быть целым числом от 1 до 7");
        o.dam.DamType = type;
    }
    for (const InputField &f : kInputFields) {
        if (!parser.isSet(f.name)) continue;
        const auto value = numtext::StrToFloatC(parser.value(f.name).toStdString());
        if (!value) return UsageError(std::string("значение --") + f.name + " не является числом");
        o.dam.*f.member = *value;
    }
    if (parser.isSet("points")) {
        bool ok = false;
        o.points = parser.value("points").toInt(&ok);
        if (!ok || o.points < 2 || o.points > 100000) return UsageError("--points должно быть целым числом от 2 до 100000");
    }
    if (parser.isSet("size")) {
        const QStringList parts = parser.value("size").split('x');
        bool okW = false, okH = false;
        if (parts.size() == 2) o.windowSize = QSize(parts[0].toInt(&okW), parts[1].toInt(&okH));
        if (!okW || !okH || o.windowSize.width() < 100 || o.windowSize.height() < 100 ||
            o.windowSize.width() > 10000 || o.windowSize.height() > 10000)
            return UsageError("размер окна задается как ШИРИНАxВЫСОТА, от 100 до 10000 пикселей");
    }
    o.json = parser.isSet("json");
    o.asStored = parser.isSet("as-stored");
    return std::nullopt;
}

// Completes and computes the dam of the options; a refused input or a fault ends the run.
std::optional<CalcRun> ComputeOne(Options &o, SeepageResults &res) {
    if (!o.asStored) {
        const InputCheck check = CompleteAndValidate(o.dam);
        if (check != InputCheck::Ok) return Message(kCalcRefused, o.json, "warning", InputCheckMessage(check));
    }
    try {
        Compute(o.dam, res);
    } catch (const SeepageError &e) {
        return Message(kCalcFault, o.json, "error", e.what());
    }
    return std::nullopt;
}

CalcRun Single(const QCommandLineParser &parser, Options &o) {
    SeepageResults res;
    if (auto stop = ComputeOne(o, res)) return *stop;
    if (parser.isSet("picture")) {
        const QString path = parser.value("picture");
        QString error;
        if (!SaveBitmap(RenderSectionPicture(o.dam, res, o.windowSize), path, &error))
            return Message(kCalcFileError, o.json, "error",
                           "Не удалось записать рисунок в файл «" + path.toStdString() + "»: " + error.toStdString());
    }
    return {kCalcOk, o.json ? JsonResults(res) : HumanResults(res), ""};
}

CalcRun Curve(Options &o) {
    SeepageResults res;
    if (auto stop = ComputeOne(o, res)) return *stop;
    const auto points = CurveTable(o.dam, res, o.points);
    return {kCalcOk, o.json ? CurveJson(points) : CurveCsv(points), ""};
}

CalcRun Table(const std::vector<CaseRow> &rows, bool json) {
    CalcRun run{kCalcOk, json ? RowsJson(rows) : RowsCsv(rows), ""};
    std::size_t failed = 0;
    for (const CaseRow &row : rows) failed += !row.computed;
    if (failed) {
        run.status = kCalcSomeFailed;
        run.err = "Не рассчитано вариантов: " + std::to_string(failed) + " из " + std::to_string(rows.size()) +
                  " (причины — в столбце status)\n";
    }
    return run;
}

CalcRun Batch(const QString &path, const Options &o, const ProgressFn &progress) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Message(kCalcNoInput, false, "error",
                       "Не удалось открыть файл «" + path.toStdString() + "»: " + file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    std::vector<CaseRow> rows;
    if (auto problem = ReadCases(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), rows))
        return Message(problem->status, false, "error", "Файл «" + path.toStdString() + "», " + problem->message);
    RunCases(rows, o.asStored, progress);
    return Table(rows, o.json);
}

CalcRun Sweep(const QString &sweep, Options &o, const ProgressFn &progress) {
    const qsizetype eq = sweep.indexOf('=');
    const QStringList range = sweep.mid(eq + 1).split(':');
    const std::string name = sweep.left(eq).toStdString();
    const InputField *field = nullptr;
    for (const InputField &f : kInputFields)
        if (name == f.name) field = &f;
    if (eq < 0 || !field || range.size() != 3)
        return UsageError("--sweep задается как ИМЯ=ОТ:ДО:ШАГ, где ИМЯ — один из девятнадцати параметров");
    double bounds[3];
    for (int i = 0; i < 3; ++i) {
        const auto v = numtext::StrToFloatC(range[i].toStdString());
        if (!v) return UsageError("--sweep: «" + range[i].toStdString() + "» не является числом");
        bounds[i] = *v;
    }
    std::vector<double> values;
    if (auto error = SweepValues(bounds[0], bounds[1], bounds[2], values)) return UsageError("--sweep: " + *error);
    std::vector<CaseRow> rows(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        rows[i].number = static_cast<int>(i + 1);
        rows[i].dam = o.dam;
        rows[i].dam.*field->member = values[i];
    }
    RunCases(rows, o.asStored, progress);
    return Table(rows, o.json);
}

// Sends the output to the --out file, whole or not at all.
CalcRun ToFile(CalcRun run, const QString &path) {
    if (run.out.empty()) return run;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(run.out.data(), static_cast<qint64>(run.out.size())) < 0 ||
        !file.commit()) {
        return {kCalcFileError, "",
                run.err + "Не удалось записать файл «" + path.toStdString() + "»: " + file.errorString().toStdString() + "\n"};
    }
    run.out.clear();
    return run;
}

}  // namespace

CalcRun RunCalc(const QStringList &args, const ProgressFn &progress) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption({"type", "", "N"});
    for (const InputField &f : kInputFields) parser.addOption({f.name, "", "x"});
    for (const char *flag : {"as-stored", "json", "help", "curve"}) parser.addOption({flag, ""});
    for (const char *valued : {"picture", "size", "batch", "out", "sweep", "points"}) parser.addOption({valued, "", "v"});
    if (!parser.parse(QStringList{"tervin-calc"} + args)) return UsageError(parser.errorText().toStdString());
    if (parser.isSet("help")) return {kCalcOk, kHelpText, ""};
    if (!parser.positionalArguments().isEmpty())
        return UsageError("лишний аргумент «" + parser.positionalArguments().first().toStdString() + "»");
    const int modes = parser.isSet("batch") + parser.isSet("sweep") + parser.isSet("curve");
    if (modes > 1) return UsageError("--batch, --sweep и --curve нельзя задавать вместе");
    if (modes && parser.isSet("picture")) return UsageError("--picture задается только для одной плотины");

    Options o;
    if (auto stop = ReadDamOptions(parser, o)) return *stop;
    CalcRun run;
    if (parser.isSet("batch")) run = Batch(parser.value("batch"), o, progress);
    else if (parser.isSet("sweep")) run = Sweep(parser.value("sweep"), o, progress);
    else if (parser.isSet("curve")) run = Curve(o);
    else run = Single(parser, o);
    if (parser.isSet("out") && (run.status == kCalcOk || run.status == kCalcSomeFailed))
        run = ToFile(run, parser.value("out"));
    return run;
}
