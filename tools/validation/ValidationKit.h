// ValidationKit: what every section of the validation page uses, so that a section can live in a
// file of its own: number texts, the default dams, the closed form and the check run side by side,
// the section's true-scale picture drawn by the program's own flow net, and the page's text.
#pragma once

#include <QColor>
#include <QPen>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fem/FemCheck.h"
#include "render/FlowNet.h"
#include "seepage/DamParams.h"
#include "seepage/SectionGeometry.h"
#include "seepage/Seepage.h"

namespace validation {

// A figure with a decimal comma and no "-0"; a difference of a from b in per cent, signed.
QString Dec(double v, int decimals);
QString Pct(double a, double b);
double Seconds(std::chrono::steady_clock::time_point t0);

// The input form's defaults for the type (1…7), changed by `tweak`, completed as the form does.
DamParams Defaults(int type, const std::function<void(DamParams &)> &tweak = {});

// The closed-form computation on a copy: the copy keeps the zero guards the drawing needs.
struct Closed {
    DamParams guarded;
    SeepageResults res;
    bool ok = false;
};
Closed RunClosed(const DamParams &dam);

struct FemRun {
    fem::FemResult r;
    double seconds = 0;
};
FemRun RunFem(const DamParams &dam, const fem::FemOptions &o = {});

QPen Pen(QColor c, double w, Qt::PenStyle s = Qt::SolidLine);
// The closed-form depression curve as the picture draws it, in world metres.
std::vector<SectionPoint> ClosedCurve(const Closed &c, const SectionGeometry &g);

// A true-scale drawing of the program's own flow net with a heading over it and lines of figures
// under it, written to `path` as a PNG `width` pixels wide; false when it could not be.
bool SaveTrueScale(const QString &title, const QStringList &notes, const DamParams &dam, const FemOverlay &overlay,
                   const FlowNetExtras &extras, int width, const QString &path);

struct SectionView {
    QString title;
    QString path;
    bool mesh = false;
    std::vector<SectionPoint> extraCurve;  // a reference curve of the case, drawn dash-dotted
    QString extraCurveName;
    int width = 1400;   // pixels
    bool zoom = false;  // show only [zoomX0, zoomX1] × [zoomY0, zoomY1], world metres
    double zoomX0 = 0, zoomX1 = 0, zoomY0 = 0, zoomY1 = 0;
};

// The check's flow net at true scale with the formulas' depression curve beside its phreatic
// line, the mesh if asked, and three lines of figures, written to view.path.
void DrawSection(const DamParams &dam, const Closed *closed, const FemRun &run, const SectionView &view);

// The page's markdown, a line at a time.
struct Page {
    std::string text;
    void Line(const QString &s = {}) {
        text += s.toStdString();
        text += '\n';
    }
};

}  // namespace validation
