// The one-page A4 report of a computed dam: inputs, results and the cross-section, as PDF.
#pragma once

#include <QByteArray>
#include <QDate>

#include "seepage/DamParams.h"
#include "seepage/Seepage.h"

// The inputs the dam type uses with the input form's labels and units, the five results with
// the main window's captions (numbers written as the windows write them), and the picture
// window's drawing of the section as vectors. Empty if the page could not be made.
QByteArray DamReportPdf(const DamParams &dam, const SeepageResults &res, const QDate &date);

// The report's numbers, in the user's decimal separator: an input as the input form shows it,
// a result as the main window does.
QString ReportInputText(double value);
QString ReportResultText(double value);
