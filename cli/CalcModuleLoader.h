// Finding and opening tervin-calc's module on the first run that needs it.
#pragma once

#include <string>

#include "CalcModule.h"
#include "platform/SharedModule.h"

class CalcModuleLoader {
public:
    // `decimalSeparator` is handed to the module when it starts.
    explicit CalcModuleLoader(std::string decimalSeparator) : separator_(std::move(decimalSeparator)) {}
    // Opens and starts the module once; the Russian reason when it cannot be had, else empty.
    std::string Load();
    // The loaded module; loads it first, and throws std::runtime_error where it cannot be had.
    const CalcModule &Module();
    // Stops the module's toolkit, if the module was loaded at all.
    void Finish();

private:
    std::string separator_;
    SharedModule library_;
    const CalcModule *module_ = nullptr;
    std::string failure_;
};
