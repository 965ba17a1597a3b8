// The module beside the executable (the build tree) or in the installed library folder.
#include "CalcModuleLoader.h"

#include <sys/stat.h>

#include <stdexcept>
#include <vector>

#include "datafiles/UserText.h"

namespace {

bool Exists(const std::string &path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

std::string CalcModuleLoader::Load() {
    if (module_ || !failure_.empty()) return failure_;
    const std::string folder = ExecutableFolder();
    // Without the executable's own folder there is nowhere the module is known to be: a path made
    // from an empty folder would look for it at the root.
    std::vector<std::string> places;
    if (!folder.empty())
        places = {folder + "/" + kCalcModuleFile, folder + "/" TERVIN_CALC_MODULE_FROM_BINDIR "/" + kCalcModuleFile};
    std::string found;
    for (const std::string &place : places)
        if (Exists(place)) {
            found = place;
            break;
        }
    if (found.empty()) {
        failure_ = "Не найден модуль рисунков и проверки МКЭ " + Quoted(kCalcModuleFile) +
                   (places.empty() ? std::string(": не удалось узнать папку программы")
                                   : " ни рядом с программой, ни в " + Quoted(places.back(), 240)) +
                   "; переустановите программу";
        return failure_;
    }
    const auto entry =
        library_.Open(found) ? reinterpret_cast<const CalcModule *(*)()>(library_.Symbol(kCalcModuleEntry)) : nullptr;
    const CalcModule *module = entry ? entry() : nullptr;
    if (!module || module->version != kCalcModuleVersion) {
        failure_ = "Не удалось загрузить модуль рисунков и проверки МКЭ " + Quoted(found, 240) +
                   ": нет нужных ему библиотек, или он от другой версии программы";
        return failure_;
    }
    module_ = module;
    module_->start(separator_.c_str());
    return {};
}

const CalcModule &CalcModuleLoader::Module() {
    if (const std::string failure = Load(); !failure.empty()) throw std::runtime_error(failure);
    return *module_;
}

void CalcModuleLoader::Finish() {
    if (module_) module_->finish();
}
