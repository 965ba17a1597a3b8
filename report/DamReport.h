// The A4 report of a computed dam: inputs, results and the cross-section, and with the finite
// element check a second page with the flow net and the seepage strength table, as PDF.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>

#include "safety/SeepageStrength.h"
#include "seepage/DamParams.h"
#include "seepage/FemOverlay.h"
#include "seepage/Seepage.h"

// What the report says besides the dam: each name is left out of the page when empty.
struct ReportOptions {
    QString object;    // the object's name
    QString author;    // the engineer's name
    QString fileName;  // the dam file's name (without its folder) when the data came from one
    QString version;   // the program's version; empty: this build's
    // The finite element check: with it the report has a second page (the flow net at true
    // scale, the check's discharges beside the formulas', and the strength table when given).
    std::optional<FemOverlay> fem;
    std::optional<StrengthCheck> strength;
};

// The inputs the dam type uses with the input form's labels and units, the five results with
// the main window's captions (numbers written as the windows write them), and the picture
// window's drawing of the section as vectors. Empty if the pages could not be made.
QByteArray DamReportPdf(const DamParams &dam, const SeepageResults &res, const QDate &date,
                        const ReportOptions &options = {});

// The smallest size of any text on the printed pages, points.
inline constexpr double kReportMinimumTextPoints = 7;

// The report's numbers, in the user's decimal separator: an input as the input form shows it,
// a result as the main window does.
QString ReportInputText(double value);
QString ReportResultText(double value);
