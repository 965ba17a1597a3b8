// Option parsing, input completion and result printing of tervin-calc.
#include "TervinCalc.h"

#include <QCommandLineParser>
#include <QJsonDocument>
#include <QJsonObject>

#include "input/DamInput.h"
#include "picture/Section.h"
#include "platform/Bitmap.h"
#include "platform/NumText.h"
#include "seepage/Seepage.h"

namespace {

const char *const kHelpText =
    "tervin-calc — расчет фильтрации через грунтовую плотину и под ней.\n"
    "\n"
    "Использование: tervin-calc [--type N] [--ИмяПараметра ЧИСЛО ...] [--as-stored] [--json]\n"
    "\n"
    "  --type N          тип плотины, 1…7 (по умолчанию 1)\n"
    "  --CrestWidth …    любой из девятнадцати исходных параметров, число с точкой;\n"
    "                    не заданные параметры берут значения по умолчанию формы ввода\n"
    "  --as-stored       считать по значениям как они заданы, без дополнения и проверок формы ввода\n"
    "  --json            вывести все результаты объектом JSON с точными числами\n"
    "  --picture ФАЙЛ    сохранить рисунок поперечного сечения в файл BMP\n"
    "  --size ШxВ        размер окна рисунка в пикселях (по умолчанию 1280x800)\n"
    "  --help            эта справка\n"
    "\n"
    "Параметры: CrestWidth DamHeight UpSlope DownSlope UpLevel DownLevel BodyK ScreenThick ScreenK\n"
    "  BlanketThick BlanketLength BlanketK Layer1Thick Layer1K Layer2Thick Layer2K CutoffDepth\n"
    "  CutoffThick CutoffK\n"
    "\n"
    "Коды завершения: 0 — расчет выполнен; 1 — ошибка в командной строке; 2 — исходные данные\n"
    "  отвергнуты (как формой ввода); 3 — расчет прерван арифметической ошибкой; 4 — ошибка записи файла.\n";

struct Labelled {
    const char *label;
    double SeepageResults::*member;
};

const Labelled kShownResults[] = {
    {"Выход пъезометрической кривой на поверхность низового откоса, м", &SeepageResults::ExitHeight},
    {"Выход пъезометрической кривой на поверхность верхового откоса, м", &SeepageResults::EntryHeight},
    {"Фильтрационный расход через тело плотины, м3/сут.", &SeepageResults::QBody},
    {"Фильтрационный расход под телом плотины, м3/сут.", &SeepageResults::QFound},
    {"Общий фильтрационный расход через плотину, м3/сут.", &SeepageResults::QTotal},
};

const std::pair<const char *, double SeepageResults::*> kJsonResults[] = {
    {"ExitHeight", &SeepageResults::ExitHeight}, {"EntryHeight", &SeepageResults::EntryHeight},
    {"QBody", &SeepageResults::QBody},           {"QFound", &SeepageResults::QFound},
    {"QTotal", &SeepageResults::QTotal},         {"PlotXmin", &SeepageResults::PlotXmin},
    {"PlotXmax", &SeepageResults::PlotXmax},     {"PlotYmin", &SeepageResults::PlotYmin},
    {"PlotYmax", &SeepageResults::PlotYmax},
};

std::string JsonLine(const QJsonObject &object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString() + "\n";
}

CalcRun Message(int status, bool json, const char *key, const std::string &text) {
    CalcRun run;
    run.status = status;
    run.err = text + "\n";
    if (json) run.out = JsonLine({{key, QString::fromStdString(text)}});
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
    for (const Labelled &item : kShownResults)
        out += std::string(item.label) + "  " + numtext::FormatFixed(res.*item.member, 10, 3) + "\n";
    return out;
}

std::string JsonResults(const SeepageResults &res) {
    QJsonObject object;
    for (const auto &[name, member] : kJsonResults) object.insert(name, res.*member);
    return JsonLine(object);
}

}  // namespace

CalcRun RunCalc(const QStringList &args) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption({"type", "", "N"});
    for (const InputField &f : kInputFields) parser.addOption({f.name, "", "x"});
    parser.addOption({"as-stored", ""});
    parser.addOption({"json", ""});
    parser.addOption({"help", ""});
    parser.addOption({"picture", "", "file"});
    parser.addOption({"size", "", "WxH"});
    if (!parser.parse(QStringList{"tervin-calc"} + args)) return UsageError(parser.errorText().toStdString());
    if (parser.isSet("help")) return {kCalcOk, kHelpText, ""};
    if (!parser.positionalArguments().isEmpty())
        return UsageError("лишний аргумент «" + parser.positionalArguments().first().toStdString() + "»");

    DamParams dam;
    SetDefaultInputs(dam);
    dam.DamType = 1;
    if (parser.isSet("type")) {
        bool ok = false;
        const int type = parser.value("type").toInt(&ok);
        if (!ok || type < 1 || type > kDamTypeCount) return UsageError("тип плотины должен быть целым числом от 1 до 7");
        dam.DamType = type;
    }
    for (const InputField &f : kInputFields) {
        if (!parser.isSet(f.name)) continue;
        const auto value = numtext::StrToFloatC(parser.value(f.name).toStdString());
        if (!value) return UsageError(std::string("значение --") + f.name + " не является числом");
        dam.*f.member = *value;
    }

    const bool json = parser.isSet("json");
    QSize windowSize(1280, 800);
    if (parser.isSet("size")) {
        const QStringList parts = parser.value("size").split('x');
        bool okW = false, okH = false;
        if (parts.size() == 2) windowSize = QSize(parts[0].toInt(&okW), parts[1].toInt(&okH));
        if (!okW || !okH || windowSize.width() < 100 || windowSize.height() < 100 || windowSize.width() > 10000 ||
            windowSize.height() > 10000)
            return UsageError("размер окна задается как ШИРИНАxВЫСОТА, от 100 до 10000 пикселей");
    }
    if (!parser.isSet("as-stored")) {
        const InputCheck check = CompleteAndValidate(dam);
        if (check != InputCheck::Ok) return Message(kCalcRefused, json, "warning", InputCheckMessage(check));
    }
    SeepageResults res;
    try {
        Compute(dam, res);
    } catch (const SeepageError &e) {
        return Message(kCalcFault, json, "error", e.what());
    }
    if (parser.isSet("picture")) {
        const QString path = parser.value("picture");
        QString error;
        if (!SaveBitmap(RenderSectionPicture(dam, res, windowSize), path, &error))
            return Message(kCalcFileError, json, "error",
                           "Не удалось записать рисунок в файл «" + path.toStdString() + "»: " + error.toStdString());
    }
    return {kCalcOk, json ? JsonResults(res) : HumanResults(res), ""};
}
