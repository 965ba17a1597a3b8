// The module's table: the toolkit started on the first picture and stopped at the end.
#include "CalcModule.h"

#include <memory>

#include "CalcFem.h"
#include "CalcPicture.h"
#include "CalcPlot.h"
#include "platform/NumText.h"

namespace {

// One toolkit for the process, made on the first picture, plot or report.
std::unique_ptr<CalcPicture> &Pictures() {
    static std::unique_ptr<CalcPicture> pictures;
    return pictures;
}

CalcPicture &StartedPictures() {
    if (!Pictures()) Pictures() = std::make_unique<CalcPicture>();
    return *Pictures();
}

void Start(const char *decimalSeparator) {
    numtext::SetDecimalSeparator(decimalSeparator);
    SilenceToolkit();
}

void Finish() { Pictures().reset(); }

std::string Picture(const DamParams &dam, const SeepageResults &res, int width, int height, const std::string &path) {
    return StartedPictures().Draw(dam, res, width, height, path);
}

std::string Plot(const PlotData &plot) {
    StartedPictures().Start();
    return DrawCalcPlot(plot);
}

DrawnFile Report(const DamParams &dam, const SeepageResults &res, const ReportRequest &request) {
    return StartedPictures().Report(dam, res, request);
}

DrawnFile FlowNet(const DamParams &dam, const FemSettings &settings, const std::string &path) {
    return StartedPictures().FlowNet(dam, settings, path);
}

const CalcModule kModule{kCalcModuleVersion, Start, Finish, Picture, Plot, Report, RunFem, FlowNet};

}  // namespace

extern "C" const CalcModule *TervinCalcModule() { return &kModule; }
