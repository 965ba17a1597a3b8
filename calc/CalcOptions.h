// tervin-calc's options: one table that both the checks and --help read, and the parser.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FemFigures.h"
#include "SafetyChoice.h"
#include "Sweep.h"
#include "seepage/DamParams.h"

enum CalcMode : unsigned { kModeSingle = 1, kModeBatch = 2, kModeSweep = 4, kModeCurve = 8, kModeMonteCarlo = 16 };

struct OptionEntry {
    std::string name;   // without the dashes
    const char *value;  // the value's placeholder in the help; nullptr for a switch
    unsigned modes;     // the modes in which the option has an effect
    const char *needs;  // the option it only works with, or nullptr
    const char *help;   // its text in --help; '\n' starts a further line
};

// Every option, in the order --help lists them; the nineteen inputs share one entry there.
const std::vector<OptionEntry> &CalcOptionTable();

struct CalcOptions {
    CalcMode mode = kModeSingle;
    bool help = false;
    bool version = false;
    bool json = false;
    bool asStored = false;
    DamParams dam;                      // the type and the inputs given, over the input form's defaults
    std::set<std::string> inputsGiven;  // the names of the inputs given as options
    int points = 50;
    int width = 1280, height = 800;
    std::string picture, out, batch;  // empty when not given
    std::string report;               // the PDF report's file; empty when not given
    SweepRange sweep;
    bool fem = false;
    FemSettings femSettings;
    bool safety = false;  // the seepage strength check
    SafetyChoice safetyChoice;
    int threads = 0;                    // 0: every core
    std::uint64_t monteCarlo = 0;       // samples of a Monte Carlo study
    std::string vary, exceed, samples;  // as given; read by the study
    std::uint64_t seed = 1;
    std::string plot;                      // a PNG or BMP file of the sweep's or the study's plot
    std::vector<std::string> plotResults;  // result names for the plot, as given
    // The flow net at true scale (a PNG, SVG or PDF file), and the report's names (UTF-8); empty
    // when not given.
    std::string flowNet;
    std::string object, author;
};

// Reads the arguments (without the program's name): every option once, each in a mode where
// it has an effect, every value in its range. Returns the first problem, as a Russian
// message naming the option; `json` is set whenever --json was among the arguments, so that
// even a refused command line is answered in JSON.
std::optional<std::string> ParseCalcArgs(const std::vector<std::string> &args, CalcOptions &o);

std::string CalcHelpText();

// The parts of a comma-separated list, empty ones kept.
std::vector<std::string> SplitList(const std::string &text);

// Whether a flow net file's name ends in .png, .svg or .pdf (any case).
bool IsFlowNetFileName(const std::string &path);

enum class PlotFileFormat { Png, Bmp };
// The picture format a plot file's name asks for (.png or .bmp, any case).
std::optional<PlotFileFormat> PlotFormat(const std::string &path);
