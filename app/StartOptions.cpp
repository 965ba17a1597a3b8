// The usage, the version and the refusal of an unknown option of the desktop program.
#include "StartOptions.h"

#include "datafiles/UserText.h"
#include "text/Version.h"

namespace {

constexpr const char *kUsage =
    "tervin — расчет фильтрации через грунтовую плотину и под ней.\n"
    "\n"
    "Использование:\n"
    "  tervin               открыть окна программы\n"
    "  tervin ФАЙЛ.csv      открыть окна и в них файл данных плотины,\n"
    "                       как «Файл → Открыть данные…»\n"
    "  tervin --version     показать версию программы\n"
    "  tervin --help        показать эту справку\n"
    "\n"
    "Файл, имя которого начинается с «-», указывайте с папкой: tervin ./-файл.csv\n";

// The status tervin-calc gives a wrong command line.
constexpr int kWrongCommandLine = 1;

bool IsOption(const std::string &arg, const char *name) {
    return arg == std::string("-") + name || arg == std::string("--") + name;
}

}  // namespace

std::optional<int> AnswerStartOptions(const std::vector<std::string> &args, std::string &out, std::string &err) {
    auto refuse = [&err](const std::string &problem) {
        err = "tervin: " + problem + "\nСправка: tervin --help\n";
        return kWrongCommandLine;
    };
    // A name that only looks like an option is never taken for a dam file; as in tervin-calc, a
    // wrong option anywhere wins over --help.
    bool help = false, version = false;
    for (const std::string &arg : args) {
        if (arg.empty() || arg[0] != '-') continue;
        if (IsOption(arg, "help"))
            help = true;
        else if (IsOption(arg, "version"))
            version = true;
        else
            return refuse("неизвестный параметр " + Quoted(arg));
    }
    if (help) {
        out = kUsage;
        return 0;
    }
    if (version) {
        out = std::string("tervin ") + kProgramVersion + "\n";
        return 0;
    }
    if (args.size() > 1) return refuse("лишний аргумент " + Quoted(args[1]) + ": открывается только один файл");
    return std::nullopt;
}
