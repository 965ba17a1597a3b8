// What the command line asks of the report and the flow net, and what comes back, as plain data.
#pragma once

#include <string>

#include "FemFigures.h"
#include "safety/SeepageStrength.h"

// The report's names (UTF-8; an empty one is left out of the page) and whether it carries the
// finite element check on a second page.
struct ReportRequest {
    std::string object, author, fileName;
    bool fem = false;
    FemSettings femSettings;
    // The strength table's soils, class and factor: --safety's options over the dam's defaults.
    StrengthOptions strength;
};

// A file's bytes, or the Russian reason it could not be made (the check's refusal, say).
struct DrawnFile {
    std::string bytes;
    std::string error;
};
