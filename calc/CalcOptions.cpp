// The option table, the strict reading of the command line against it, and the help made from it.
#include "CalcOptions.h"

#include <cctype>
#include <cstdint>
#include <map>

#include "CalcStatus.h"
#include "datafiles/NumberArg.h"
#include "datafiles/UserText.h"
#include "platform/NumText.h"
#include "seepage/DamInput.h"
#include "studies/MonteCarlo.h"
#include "studies/OrderedMap.h"

namespace {

// Mode bitmasks: each OptionEntry's modes is ANDed with the single mode of a command line, and an
// option whose mask lacks that bit is rejected with ModeProblem.
constexpr unsigned kDamModes = kModeSingle | kModeSweep | kModeCurve | kModeMonteCarlo;
constexpr unsigned kManyModes = kModeBatch | kModeSweep | kModeMonteCarlo;
constexpr unsigned kAllModes = kDamModes | kModeBatch;
constexpr unsigned kFemModes = kModeSingle | kModeBatch | kModeSweep;
constexpr unsigned kSafetyModes = kModeSingle | kModeBatch | kModeSweep;
// Inclusive bounds for --points and for each side of --size, passed to ReadWhole.
constexpr int kMinPoints = 2, kMaxPoints = 100000;
constexpr int kMinWindow = 100, kMaxWindow = 10000;
// The help's texts state these ranges in words; a change of a limit must reach them.
static_assert(studies::kMaxThreads == 256, "--threads' help says 1…256");
// These asserts tie the limits to the ranges written in the help texts below, so the build fails
// if a limit changes and the text does not.
static_assert(studies::kMaxMonteCarloSamples == 10'000'000, "--monte-carlo's help says 1…10000000");
static_assert(kMaxPoints == 100000 && kMaxSweepValues == 100'000, "--points' and --sweep's help say 100000");
static_assert(kMinSafetyFactor == 1 && kMaxSafetyFactor == 10, "--safety-factor's help says 1…10");
static_assert(kMaxCriticalGradient == 10, "--critical-…'s help says up to 10");
static_assert(kDefaultStructureClass == 1 && kMaxStructureClass == 4,
              "--structure-class's help says 1…4, I by default");

// The strength check's options per zone, in SoilZone order: the soil and the critical average gradient.
struct ZoneOptionHelp {
    const char *soil;
    const char *critical;
};
// Indexed by zone number in CalcOptionTable's two zone loops, so the rows must stay in the zones'
// numeric order.
constexpr ZoneOptionHelp kZoneOptionHelp[kSoilZoneCount] = {
    {"грунт тела плотины: clay (глина), loam (суглинок), sandy-loam (супесь),\n"
     "coarse-sand, medium-sand, fine-sand (песок крупный, средней крупности,\n"
     "мелкий), gravel (гравий, галечник); по умолчанию — по коэффициенту фильтрации",
     "критический средний градиент тела плотины вместо табличного, больше 0, до 10"},
    {"грунт экрана (те же ключи, что у --soil-body)", "критический средний градиент экрана"},
    {"грунт понура", "критический средний градиент понура"},
    {"грунт зуба", "критический средний градиент зуба"},
    {"грунт первого слоя основания (он же — грунт на выходе потока за плотиной)",
     "критический средний градиент первого слоя основания"},
    {"грунт второго слоя основания", "критический средний градиент второго слоя основания"},
};

// The zone whose option this is ("soil-screen" with prefix "soil-"), or nullopt.
std::optional<std::size_t> ZoneOfOption(const std::string &name, const char *prefix) {
    // Compares the name with prefix + key for each zone in turn and returns the first match;
    // ParseCalcArgs uses it to route both the soil- and the critical- names.
    for (std::size_t z = 0; z < kSoilZoneCount; ++z)
        if (name == prefix + std::string(SoilZoneKey(static_cast<SoilZone>(z)))) return z;
    return std::nullopt;
}

// A critical gradient or a safety factor: a number within [low, high], `low` itself only when
// `lowIncluded`; otherwise the Russian reason.
std::optional<std::string> ReadBounded(const std::string &option, const std::string &text, double low, bool lowIncluded,
                                       double high, const std::string &rule, double &into) {
    std::string why;
    // ReadNumber fills `why` when the text is not a number, and that reason is passed on.
    const auto number = ReadNumber(text, why);
    if (!number) return "значение --" + option + ": " + why;
    // A NaN fails every comparison, so the negated test rejects it too. With low 0 excluded and
    // high 10, the value 0 is rejected, 10 is accepted and 10.01 is rejected; with the safety
    // factor's low 1 included, 1 is accepted.
    if (!((lowIncluded ? *number >= low : *number > low) && *number <= high))
        return "--" + option + " " + Quoted(text) + ": " + rule;
    // `into` is written only on success, so a rejected value leaves its default untouched.
    into = *number;
    return std::nullopt;
}

const OptionEntry *FindOption(std::string_view name) {
    // Linear search of the table; returns nullptr for an unknown name.
    for (const OptionEntry &entry : CalcOptionTable())
        if (entry.name == name) return &entry;
    return nullptr;
}

// Decides whether "-x" is a negative number: a digit or a point after the dash makes it a value.
bool IsNumberStart(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// "-x", "--x": an option, where a value was expected; "-5", "-.5" and "-" are values.
bool LooksLikeOption(const std::string &arg) { return arg.size() > 1 && arg[0] == '-' && !IsNumberStart(arg[1]); }

std::string Dashed(const OptionEntry &entry) { return "--" + entry.name; }

// Why an option has no effect in the mode of this command line.
std::string ModeProblem(const OptionEntry &entry, CalcMode mode) {
    // An option bound to exactly one mode names that mode; any other option gets the batch message
    // or the generic one.
    if (entry.modes == kModeSingle) return Dashed(entry) + " задается только для одной плотины";
    if (entry.modes == kModeCurve) return Dashed(entry) + " задается только вместе с --curve";
    if (entry.modes == kModeMonteCarlo) return Dashed(entry) + " задается только вместе с --monte-carlo";
    if (mode == kModeBatch) return Dashed(entry) + " не действует вместе с --batch: параметры плотин берутся из файла";
    return Dashed(entry) + " не действует в этом режиме";
}

// "  --name VALUE" in a column of 20, then the help, its further lines under it.
void HelpEntry(std::string &out, const std::string &head, const std::string &help) {
    constexpr std::size_t kColumn = 20;
    std::string line = "  " + head;
    // The head is padded to column 20 only if it still leaves at least two spaces; a longer head
    // is followed by two spaces, and the help starts further right. For example "  --type N" is 10
    // characters and gets 10 spaces.
    line += numtext::CharCount(line) + 2 <= kColumn ? std::string(kColumn - numtext::CharCount(line), ' ') : "  ";
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = help.find('\n', start);
        // When no newline remains, end is npos and substr takes the rest of the help; every later
        // line is indented the full 20 columns.
        out += line + help.substr(start, end - start) + "\n";
        if (end == std::string::npos) break;
        start = end + 1;
        line = std::string(kColumn, ' ');
    }
}

std::string InputsHelp() {
    std::string text = "любой из девятнадцати исходных параметров, число с точкой:\n";
    std::string line;
    for (const InputField &f : kInputFields) {
        // The names are joined by single spaces and wrapped before a line would pass 60 bytes.
        if (!line.empty() && line.size() + 1 + std::string(f.name).size() > 60) {
            text += line + "\n";
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += f.name;
    }
    return text + line + ";\nне заданные параметры берут значения по умолчанию формы ввода";
}

// A sweep of a layer's thickness (or of the second one's K, without which it is none) gives
// dams with and without the layer.
bool SweepsLayers(const SweepRange &sweep) {
    // Without a swept field there is nothing to sweep.
    if (!sweep.field) return false;
    const std::string_view name = sweep.field->name;
    return name == "Layer1Thick" || name == "Layer2Thick" || name == "Layer2K";
}

}  // namespace

// Splits on every comma and keeps empty pieces: "a,,b" gives {"a", "", "b"}, an empty text gives
// {""}, and a trailing comma adds an empty last piece; the result is never empty.
std::vector<std::string> SplitList(const std::string &text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

bool IsFlowNetFileName(const std::string &path) {
    // Only the part after the last '/' is tested, and its last four characters are lowercased, so
    // "out/net.PNG" is accepted.
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A name that is all extension (".png") names no file of its own.
    if (name.size() <= 4) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char &ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ext == ".png" || ext == ".svg" || ext == ".pdf";
}

std::optional<PlotFileFormat> PlotFormat(const std::string &path) {
    // The suffix is compared case-insensitively against the lowercase extension, so "A.BMP" gives
    // Bmp; a path no longer than the extension itself is refused.
    auto endsWith = [&](const char *ext) {
        const std::string e(ext);
        if (path.size() <= e.size()) return false;
        for (std::size_t i = 0; i < e.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(path[path.size() - e.size() + i])) != e[i]) return false;
        return true;
    };
    if (endsWith(".png")) return PlotFileFormat::Png;
    if (endsWith(".bmp")) return PlotFileFormat::Bmp;
    return std::nullopt;
}

const std::vector<OptionEntry> &CalcOptionTable() {
    // Built on the first call as a function-local static and reused afterwards. The table's order
    // drives both the help's order and the order in which ParseCalcArgs checks values.
    static const std::vector<OptionEntry> table = [] {
        std::vector<OptionEntry> t{{"type", "N", kDamModes, nullptr, "тип плотины, 1…7 (по умолчанию 1)"}};
        // Each of the nineteen inputs takes a value "x" and has no help of its own; CalcHelpText
        // prints them all as one entry.
        for (const InputField &f : kInputFields) t.push_back({f.name, "x", kDamModes, nullptr, nullptr});
        const std::vector<OptionEntry> rest{
            {"as-stored", nullptr, kAllModes, nullptr,
             "считать по значениям как они заданы, без дополнения и проверок формы ввода"},
            {"json", nullptr, kAllModes, nullptr,
             "вывод в JSON (для --batch и --sweep — массив), числа точные; при ошибке —\n"
             "объект {\"error\": …} или {\"warning\": …}"},
            {"picture", "ФАЙЛ", kModeSingle, nullptr,
             "сохранить рисунок поперечного сечения; формат по расширению: .bmp, .png, .svg\n"
             "(иначе BMP)"},
            {"report", "ФАЙЛ", kModeSingle, nullptr,
             "записать отчет в PDF (страница A4: данные, результаты, рисунок; с --fem вторая\n"
             "страница: сетка фильтрации, расходы МКЭ рядом с формулами, фильтрационная прочность)"},
            // The flow net and the report's names.
            {"flow-net", "ФАЙЛ", kModeSingle, nullptr,
             "сохранить сетку фильтрации МКЭ в истинном масштабе (выполняет проверку МКЭ);\n"
             "формат по расширению: .png, .svg, .pdf"},
            {"object", "ТЕКСТ", kModeSingle, "report", "название объекта на первой странице отчета"},
            {"author", "ТЕКСТ", kModeSingle, "report", "исполнитель расчета на первой странице отчета"},
            {"size", "ШxВ", kModeSingle, "picture",
             "размер окна рисунка в пикселях, 100…10000 (по умолчанию 1280x800)"},
            {"batch", "ФАЙЛ", kModeBatch, nullptr,
             "файл CSV: строка заголовка из имен параметров (type и любые из девятнадцати),\n"
             "затем по плотине в строке; пустые ячейки и пропущенные столбцы — по умолчанию;\n"
             "ячейки через «,» с десятичной точкой или через «;» (если так в заголовке)\n"
             "с десятичной запятой или точкой"},
            {"sweep", "ИМЯ=ОТ:ДО:ШАГ", kModeSweep, nullptr,
             "изменять один параметр от ОТ до ДО с шагом ШАГ (не более 100000 значений)"},
            {"curve", nullptr, kModeCurve, nullptr,
             "таблица x, y кривой депрессии от выхода на низовой откос до начала кривой;\n"
             "x — от подошвы верхового откоса, м"},
            {"points", "N", kModeCurve, nullptr,
             "число шагов параболы (типы 1, 3, 4) или наибольшее число точек\n"
             "прослеженной кривой (типы 2, 5, 6, 7); 2…100000, по умолчанию 50"},
            {"fem", nullptr, kFemModes, nullptr,
             "проверить расчет методом конечных элементов (МКЭ): значения по формулам и МКЭ\n"
             "рядом, с разницей в процентах; для --batch и --sweep — столбцы МКЭ"},
            {"fem-size", "H", kFemModes, "fem",
             "размер конечного элемента в теле плотины, м (по умолчанию высота плотины / 10;\n"
             "у откосов, экрана, зуба и понура сетка мельче)"},
            {"fem-extent", "L", kFemModes, "fem",
             "протяженность основания перед сооружением и за ним, м (по умолчанию две\n"
             "ширины подошвы плотины, но не меньше четырех толщин основания)"},
            {"safety", nullptr, kSafetyModes, nullptr,
             "проверить фильтрационную прочность: средний градиент каждой зоны против\n"
             "критического по нормам для оснований гидротехнических сооружений,\n"
             "деленного на γn класса сооружения, и местный градиент на выходе потока\n"
             "против (Gs − 1)(1 − n) грунта, деленного на коэффициент запаса; без --fem —\n"
             "только средний градиент под плотиной по формулам (типы 3–7); для --batch\n"
             "и --sweep — столбцы Safety…; «не обеспечена» не меняет код завершения"},
            {"structure-class", "N", kSafetyModes, "safety",
             "класс сооружения 1…4 (или I…IV; по умолчанию I, самый строгий):\n"
             "γn = 1.25, 1.20, 1.15, 1.10"},
            {"safety-factor", "K", kSafetyModes, "safety",
             "коэффициент запаса против выпора на выходе потока, 1…10 (по умолчанию 3)"},
            {"critical-heave", "I", kSafetyModes, "safety",
             "критический градиент выпора на выходе вместо (Gs − 1)(1 − n) грунта,\n"
             "больше 0, до 10"},
            {"out", "ФАЙЛ", kAllModes, nullptr,
             "записать вывод в файл, целиком или никак, а не на стандартный вывод;\n"
             "устройство или канал записывается напрямую"},
            {"threads", "N", kManyModes, nullptr,
             "число потоков расчета для --batch, --sweep и --monte-carlo, 1…256\n"
             "(по умолчанию все ядра); вывод не зависит от числа потоков"},
            {"monte-carlo", "ЧИСЛО", kModeMonteCarlo, nullptr,
             "метод Монте-Карло: ЧИСЛО испытаний (1…10000000) со случайными значениями\n"
             "параметров из --vary; вывод — среднее, стандартное отклонение и\n"
             "процентили 1, 5, 50, 95, 99 пяти результатов, доля нерассчитанных"},
            {"vary", "ИМЯ=РАСПР[,…]", kModeMonteCarlo, nullptr,
             "изменяемые параметры; РАСПР — lognormal:МЕДИАНА:МНОЖИТЕЛЬ (множитель —\n"
             "отношение 84-го процентиля к медиане), normal:СРЕДНЕЕ:СТ.ОТКЛ.\n"
             "или uniform:ОТ:ДО"},
            {"seed", "S", kModeMonteCarlo, nullptr,
             "начальное число генератора, целое 0…18446744073709551615 (по умолчанию 1);\n"
             "одно и то же S дает те же испытания на любой машине"},
            {"exceed", "ИМЯ>ЗНАЧ[,…]", kModeMonteCarlo, nullptr,
             "вероятность превышения результатом ИМЯ значения ЗНАЧ с 95 %\n"
             "доверительным интервалом"},
            {"samples", "ФАЙЛ.csv", kModeMonteCarlo, nullptr,
             "записать каждое испытание (параметры и результаты) в столбцах --batch"},
            {"plot", "ФАЙЛ", kModeSweep | kModeMonteCarlo, nullptr,
             "график в файл PNG или BMP (по расширению): для --sweep — результаты\n"
             "против изменяемого параметра, для --monte-carlo — гистограмма и\n"
             "эмпирическая функция распределения одного результата"},
            {"plot-results", "ИМЯ[,…]", kModeSweep | kModeMonteCarlo, "plot",
             "результаты на графике (по умолчанию QTotal; для --monte-carlo — один)"},
            {"version", nullptr, kAllModes, nullptr, "версия программы"},
            {"help", nullptr, kAllModes, nullptr, "эта справка"},
        };
        t.insert(t.end(), rest.begin(), rest.end());
        // The zones' soils and critical values go after --safety's own options.
        auto at = t.begin();
        while (at->name != "critical-heave") ++at;
        std::vector<OptionEntry> zones;
        for (std::size_t z = 0; z < kSoilZoneCount; ++z) {
            const std::string key = SoilZoneKey(static_cast<SoilZone>(z));
            zones.push_back({"soil-" + key, "ГРУНТ", kSafetyModes, "safety", kZoneOptionHelp[z].soil});
        }
        for (std::size_t z = 0; z < kSoilZoneCount; ++z) {
            const std::string key = SoilZoneKey(static_cast<SoilZone>(z));
            zones.push_back({"critical-" + key, "I", kSafetyModes, "safety", kZoneOptionHelp[z].critical});
        }
        // Inserted before --critical-heave: all soil- options, then all critical- ones, then
        // --critical-heave itself.
        t.insert(at, zones.begin(), zones.end());
        return t;
    }();
    return table;
}

std::optional<std::string> ParseCalcArgs(const std::vector<std::string> &args, CalcOptions &o) {
    // Every call starts from fresh options with the form's default inputs and type 1, so nothing
    // carries over between calls.
    o = CalcOptions{};
    SetDefaultInputs(o.dam);
    o.dam.DamType = DamType::Impervious;
    // The whole line is read even after a problem, so that --json is known wherever it stands.
    std::optional<std::string> problem;
    // Only the first problem is kept, while the loop keeps reading.
    auto note = [&problem](std::string message) {
        if (!problem) problem = std::move(message);
    };
    std::map<std::string, std::string> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // A bare value with no option before it, or a lone "--", is a stray argument.
        if (!LooksLikeOption(arg) || arg == "--") {
            note("лишний аргумент " + Quoted(arg));
            continue;
        }
        // One dash is also accepted ("-type 3"), and the name ends at '=': "--size=100x200" gives
        // the name "size" and the value "100x200".
        const std::size_t dashes = arg[1] == '-' ? 2 : 1;
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(dashes, eq == std::string::npos ? std::string::npos : eq - dashes);
        const OptionEntry *entry = FindOption(name);
        if (!entry) {
            note("неизвестный параметр " + Quoted(arg.substr(0, eq)));
            continue;
        }
        std::string value;
        // A flag given "=value" is noted as a problem but is still recorded as given.
        if (!entry->value) {
            if (eq != std::string::npos) note(Dashed(*entry) + " не принимает значения");
        } else if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 == args.size()) {
            note("после " + Dashed(*entry) + " нет значения");
            continue;
        } else if (LooksLikeOption(args[i + 1])) {
            note("после " + Dashed(*entry) + " нет значения: " + Quoted(args[i + 1]) + " — это параметр");
            continue;
        } else {
            value = args[++i];
        }
        // A repeated option is noted, and the later value overwrites the earlier one.
        if (given.count(name)) note(Dashed(*entry) + " задан дважды");
        given[name] = value;
        // Set during the first pass, so the options already show JSON when a problem is returned
        // right after the loop.
        if (name == "json") o.json = true;
    }
    if (problem) return problem;
    // Help and version are answered before any mode checks, so they work beside options that would
    // clash otherwise; help is checked first.
    if (given.count("help")) {
        // The help is text for people; asked for as JSON it would be neither.
        if (o.json) return "--help выводит справку текстом и с --json не задается";
        o.help = true;
        return std::nullopt;
    }
    if (given.count("version")) {
        o.version = true;
        return std::nullopt;
    }

    const int modes = static_cast<int>(given.count("batch") + given.count("sweep") + given.count("curve") +
                                       given.count("monte-carlo"));
    // The four mode options exclude one another; with none of them given, the mode is a single
    // dam.
    if (modes > 1) return "--batch, --sweep, --curve и --monte-carlo нельзя задавать вместе";
    o.mode = given.count("batch")         ? kModeBatch
             : given.count("sweep")       ? kModeSweep
             : given.count("curve")       ? kModeCurve
             : given.count("monte-carlo") ? kModeMonteCarlo
                                          : kModeSingle;
    // std::map goes through the names alphabetically, so the first mode or "needs" problem
    // reported is the one with the alphabetically first name. FindOption cannot fail here, because
    // every stored name was found in the first pass.
    for (const auto &[name, value] : given) {
        const OptionEntry &entry = *FindOption(name);
        if (!(entry.modes & o.mode)) return ModeProblem(entry, o.mode);
        // For example, --size without --picture is rejected here.
        if (entry.needs && !given.count(entry.needs))
            return Dashed(entry) + " задается только вместе с --" + entry.needs;
    }

    // The values, in the order of the table, so that the first problem does not depend on
    // the order of the arguments.
    for (const OptionEntry &entry : CalcOptionTable()) {
        const auto it = given.find(entry.name);
        // Flags carry no value to check; they are read from `given` after this loop.
        if (it == given.end() || !entry.value) continue;
        const std::string &v = it->second;
        const std::string &n = entry.name;
        if (n == "type") {
            const auto type = ReadDamType(v);
            if (!type) return "--type " + Quoted(v) + ": " + kDamTypeRule;
            o.dam.DamType = DamTypeFromNumber(*type);
        } else if (n == "points") {
            const auto points = ReadWhole(v, kMinPoints, kMaxPoints);
            if (!points)
                return "--points " + Quoted(v) + ": число точек должно быть целым числом от " +
                       std::to_string(kMinPoints) + " до " + std::to_string(kMaxPoints);
            o.points = *points;
        } else if (n == "size") {
            // Split at the first lowercase 'x': "1280x800" gives width 1280 and height 800, while
            // "1280X800" fails; each side must fall within 100…10000.
            const std::size_t x = v.find('x');
            const auto w = x == std::string::npos ? std::nullopt : ReadWhole(v.substr(0, x), kMinWindow, kMaxWindow);
            const auto h = x == std::string::npos ? std::nullopt : ReadWhole(v.substr(x + 1), kMinWindow, kMaxWindow);
            if (!w || !h)
                return "--size " + Quoted(v) + ": размер окна задается как ШИРИНАxВЫСОТА, от 100 до 10000 пикселей";
            o.width = *w;
            o.height = *h;
        } else if (n == "sweep") {
            if (auto error = ParseSweep(v, o.sweep)) return "--sweep " + Quoted(v) + ": " + *error;
            // A swept field may not also be given on its own.
            if (given.count(o.sweep.field->name))
                return std::string("--") + o.sweep.field->name + " задан и отдельно, и в --sweep";
        } else if (n == "fem-size" || n == "fem-extent") {
            std::string why;
            const auto number = ReadNumber(v, why);
            if (!number) return "значение " + Dashed(entry) + ": " + why;
            // The negated test rejects zero, negative values and NaN.
            if (!(*number > 0)) return "значение " + Dashed(entry) + " должно быть больше нуля";
            (n == "fem-size" ? o.femSettings.elementSize : o.femSettings.extent) = *number;
        } else if (const auto zone = ZoneOfOption(n, "soil-")) {
            const SoilClassRow *soil = FindSoilClass(v);
            if (!soil) {
                std::string keys;
                // On failure every known soil key is listed, separated by ", ".
                for (const SoilClassRow &row : SoilClasses()) keys += std::string(keys.empty() ? "" : ", ") + row.key;
                return Dashed(entry) + " " + Quoted(v) + ": неизвестный грунт; допустимы " + keys;
            }
            o.safetyChoice.soil[*zone] = soil->soil;
        } else if (const auto criticalZone = ZoneOfOption(n, "critical-")) {
            // Zero is excluded and 10 is included.
            if (auto p = ReadBounded(n, v, 0, false, kMaxCriticalGradient,
                                     "критический градиент задается числом больше 0 и не больше 10",
                                     o.safetyChoice.criticalAverage[*criticalZone]))
                return p;
        } else if (n == "critical-heave") {
            if (auto p = ReadBounded(n, v, 0, false, kMaxCriticalGradient,
                                     "критический градиент задается числом больше 0 и не больше 10",
                                     o.safetyChoice.criticalHeave))
                return p;
        } else if (n == "safety-factor") {
            // Here the lower bound is included, so a factor of exactly 1 is accepted.
            if (auto p = ReadBounded(n, v, kMinSafetyFactor, true, kMaxSafetyFactor,
                                     "коэффициент запаса задается числом от 1 до 10", o.safetyChoice.safetyFactor))
                return p;
        } else if (n == "structure-class") {
            int number = 0;
            // Matches either the Roman or the Arabic form, so "II" and "2" both give 2; number
            // stays 0 when nothing matched.
            for (const StructureClassRow &row : StructureClasses())
                if (v == row.roman || v == std::to_string(row.number)) number = row.number;
            if (!number) return "--structure-class " + Quoted(v) + ": класс сооружения — 1, 2, 3, 4 или I, II, III, IV";
            o.safetyChoice.structureClass = number;
        } else if (n == "threads") {
            const auto threads = ReadWhole(v, 1, studies::kMaxThreads);
            if (!threads)
                return "--threads " + Quoted(v) + ": число потоков должно быть целым числом от 1 до " +
                       std::to_string(studies::kMaxThreads);
            o.threads = *threads;
        } else if (n == "monte-carlo") {
            const auto count = ReadWhole(v, 1, static_cast<int>(studies::kMaxMonteCarloSamples));
            if (!count)
                return "--monte-carlo " + Quoted(v) + ": число испытаний должно быть целым числом от 1 до " +
                       std::to_string(studies::kMaxMonteCarloSamples);
            // ReadWhole is bounded by the sample limit cast to int, and the count is then widened
            // to uint64.
            o.monteCarlo = static_cast<std::uint64_t>(*count);
        } else if (n == "seed") {
            // The seed takes the whole unsigned 64-bit range, so it goes through ReadWhole64
            // rather than ReadWhole.
            const auto seed = ReadWhole64(v);
            if (!seed)
                return "--seed " + Quoted(v) + ": начальное число должно быть целым от 0 до 18446744073709551615";
            o.seed = *seed;
        } else if (n == "vary" || n == "exceed") {
            if (v.empty()) return "у " + Dashed(entry) + " пустое значение";
            (n == "vary" ? o.vary : o.exceed) = v;
        } else if (n == "plot") {
            if (!PlotFormat(v))
                return "--plot " + Quoted(v) + ": имя файла графика должно оканчиваться на .png или .bmp";
            o.plot = v;
        } else if (n == "plot-results") {
            // The names are split on commas but not checked here.
            o.plotResults = SplitList(v);
        } else if (n == "flow-net") {
            if (!IsFlowNetFileName(v))
                return "--flow-net " + Quoted(v) + ": имя файла сетки фильтрации должно оканчиваться на .png, .svg или .pdf";
            o.flowNet = v;
        } else if (n == "object" || n == "author") {
            // A text made only of spaces and tabs counts as empty.
            if (v.find_first_not_of(" \t") == std::string::npos) return "у " + Dashed(entry) + " пустое значение";
            (n == "object" ? o.object : o.author) = v;
        } else if (n == "report") {
            if (v.empty()) return "у " + Dashed(entry) + " пустое имя файла";
            o.report = v;
        } else if (n == "picture" || n == "out" || n == "batch" || n == "samples") {
            if (v.empty()) return "у " + Dashed(entry) + " пустое имя файла";
            (n == "picture" ? o.picture : n == "out" ? o.out : n == "batch" ? o.batch : o.samples) = v;
        } else {
            // Every remaining valued name is one of the inputs: its number is written through the
            // member pointer and the name is recorded in inputsGiven.
            if (const InputField *f = FindInputField(n)) {
                std::string why;
                const auto number = ReadNumber(v, why);
                if (!number) return "значение " + Dashed(entry) + ": " + why;
                o.dam.*f->member = *number;
                o.inputsGiven.insert(f->name);
            }
        }
    }
    // Flags are taken from the map only now; json is set again even though the first pass already
    // set it.
    o.json = given.count("json") > 0;
    o.asStored = given.count("as-stored") > 0;
    o.fem = given.count("fem") > 0;
    o.safety = given.count("safety") > 0;
    // A batch's rows have their own types: there a zone a row lacks is passed over.
    if (o.safety && o.mode != kModeBatch)
        if (auto missing = o.safetyChoice.ZoneMissing(o.dam, o.mode == kModeSweep && SweepsLayers(o.sweep)))
            return missing;
    return std::nullopt;
}

std::string CalcHelpText() {
    std::string out =
        "tervin-calc — расчет фильтрации через грунтовую плотину и под ней.\n"
        "Руководство пользователя (методы, формулы, примеры): " TERVIN_GUIDE_INSTALLED
        ", в программе tervin — клавиша F1.\n"
        "\n"
        "Использование:\n"
        "  tervin-calc [ПАРАМЕТРЫ] [--json] [--out ФАЙЛ] [--picture ФАЙЛ [--size ШxВ]]  одна плотина\n"
        "  tervin-calc [ПАРАМЕТРЫ] --fem [--fem-size H] [--fem-extent L] [--json]  с проверкой МКЭ\n"
        "  tervin-calc [ПАРАМЕТРЫ] --safety [--soil-ЗОНА ГРУНТ] [--structure-class N] [--fem] [--json]\n"
        "              фильтрационная прочность\n"
        "  tervin-calc [ПАРАМЕТРЫ] --report ФАЙЛ.pdf [--fem] [--object ТЕКСТ] [--author ТЕКСТ]  отчет\n"
        "  tervin-calc [ПАРАМЕТРЫ] --flow-net ФАЙЛ.png|svg|pdf  сетка фильтрации МКЭ\n"
        "  tervin-calc --batch ФАЙЛ.csv [--as-stored] [--json] [--out ФАЙЛ]  варианты из файла CSV\n"
        "  tervin-calc [ПАРАМЕТРЫ] --sweep ИМЯ=ОТ:ДО:ШАГ [--json] [--out ФАЙЛ] изменение одного параметра\n"
        "  tervin-calc [ПАРАМЕТРЫ] --curve [--points N] [--json] [--out ФАЙЛ] координаты кривой депрессии\n"
        "  tervin-calc [ПАРАМЕТРЫ] --monte-carlo ЧИСЛО --vary ИМЯ=РАСПР[,…] [--seed S] [--exceed ИМЯ>ЗНАЧ]\n"
        "              [--samples ФАЙЛ.csv] [--plot ФАЙЛ.png] [--json] [--out ФАЙЛ]  метод Монте-Карло\n"
        "\n"
        "Параметры (каждый не более одного раза; значение — следующим аргументом или после «=»):\n";
    // Only the first entry without help prints "--<name> …" with InputsHelp; "type" has help, so
    // that entry is the first input field, and the rest are skipped.
    bool inputsShown = false;
    for (const OptionEntry &entry : CalcOptionTable()) {
        if (!entry.help) {
            if (!inputsShown) HelpEntry(out, "--" + entry.name + " …", InputsHelp());
            inputsShown = true;
            continue;
        }
        // A valued option shows its placeholder after the name, as in "--size ШxВ".
        HelpEntry(out, Dashed(entry) + (entry.value ? std::string(" ") + entry.value : ""), entry.help);
    }
    out +=
        "\n"
        "В CSV и JSON числа записаны с точкой, кратчайшим текстом, который читается обратно в то же число;\n"
        "столбец status пуст для полностью рассчитанной плотины и содержит предупреждение или сообщение\n"
        "об ошибке.\n"
        "\n"
        "Коды завершения:\n";
    // One line for each exit status and its meaning, in kStatusHelp's order.
    for (const StatusHelp &s : kStatusHelp) out += "  " + std::to_string(s.status) + " — " + s.text + "\n";
    return out;
}
