// The cross-section picture, the plots and the report for tervin-calc: the render core's drawing, on no display at all.
#pragma once

#include <QGuiApplication>
#include <memory>
#include <string>

#include "calc/DrawRequest.h"
#include "seepage/DamParams.h"
#include "seepage/Seepage.h"

// Keeps the toolkit's own messages (in English) from reaching the user; tervin-calc speaks for itself.
void SilenceToolkit();

class CalcPicture {
public:
    // The BMP file of the picture window's cross-section for a client area of width × height.
    // The toolkit starts on the first call, offscreen whatever the environment asks, and with
    // no command-line options of its own. Throws std::bad_alloc when the picture does not fit.
    // The format follows the extension of `path` (.bmp, .png, .svg in any case), BMP for another.
    std::string Draw(const DamParams &dam, const SeepageResults &res, int width, int height, const std::string &path);
    // The PDF report of the dam, dated today; with the request's check, its second page (the
    // check's refusal is the file's error).
    DrawnFile Report(const DamParams &dam, const SeepageResults &res, const ReportRequest &request);
    // The check's flow net at true scale, in the format of the name's extension (.png, .svg, .pdf).
    DrawnFile FlowNet(const DamParams &dam, const FemSettings &settings, const std::string &path);

    // Starts the toolkit, as Draw does, for other pictures.
    void Start();

private:
    int argc_ = 1;
    char name_[12] = "tervin-calc";
    char *argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};
