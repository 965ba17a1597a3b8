// What every section of the validation page uses: number texts, the default dams, the two
// computations run and timed, and the cross-section picture with both depression curves.
#include "ValidationKit.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "seepage/DamInput.h"
#include "seepage/SeepageError.h"

namespace validation {
namespace {

// Stored in the image as dots per metre, so a viewer that honours it shows the picture at 96 dots
// per inch.
constexpr int kPictureDpm = 3780;  // 96 dots per inch: a point is 4/3 pixels
constexpr double kPictureTextPoints = 9;
// 9 points at 4/3 pixels each; the pixel measure for margins and the height kept for text.
constexpr int kPictureTextPixels = 12;

}  // namespace

// Rounds first, then tests: -0.0004 with 3 decimals gives "-0.000", which reads back as 0, so the
// sign is dropped and "0,000" returned.
QString Dec(double v, int decimals) {
    QString s = QString::number(v, 'f', decimals);
    if (s.startsWith(QLatin1Char('-')) && s.toDouble() == 0) s.remove(0, 1);
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}
// Per cent of b: a=10.5, b=10 gives 5, under 10 so one decimal, "+5,0"; a=9, b=10 gives -10, no
// decimals, "−10" with a true minus sign; a zero result carries no sign.
QString Pct(double a, double b) {
    const double p = 100 * (a - b) / b;
    QString text = Dec(p, std::fabs(p) < 10 ? 1 : 0);
    if (text.startsWith(QLatin1Char('-'))) return QChar(0x2212) + text.mid(1);
    return (text == QLatin1String("0,0") || text == QLatin1String("0") ? QString() : QStringLiteral("+")) + text;
}
// Elapsed seconds on the monotonic clock, so a change of the wall clock does not bend a timing.
double Seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The type is set after the defaults and before `tweak`, so a tweak sees and may override it;
// input that completion refuses is still returned, with only a message on stderr.
DamParams Defaults(int type, const std::function<void(DamParams &)> &tweak) {
    DamParams dam;
    SetDefaultInputs(dam);
    dam.DamType = DamTypeFromNumber(type);
    if (tweak) tweak(dam);
    if (CompleteAndValidate(dam) != InputCheck::Ok) std::fprintf(stderr, "refused input, type %d\n", type);
    return dam;
}

// Compute works on the copy `guarded`, not on `dam`; a SeepageError leaves ok false and res as
// default-constructed.
Closed RunClosed(const DamParams &dam) {
    Closed c{dam, {}, false};
    try {
        Compute(c.guarded, c.res);
        c.ok = true;
    } catch (const SeepageError &e) {
        std::fprintf(stderr, "closed form: %s\n", e.what());
    }
    return c;
}

// The time covers CheckSection alone, not the copying of its result into `run`.
FemRun RunFem(const DamParams &dam, const fem::FemOptions &o) {
    const auto t0 = std::chrono::steady_clock::now();
    FemRun run{fem::CheckSection(dam, o), 0};
    run.seconds = Seconds(t0);
    return run;
}

// ---------------------------------------------------------------------------------------------
// Pictures

QPen Pen(QColor c, double w, Qt::PenStyle s) {
    // Round caps and joins keep thick curve ends and corners from showing square spurs.
    QPen p(c, w, s);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// The closed-form depression curve as the picture draws it, in world metres.
std::vector<SectionPoint> ClosedCurve(const Closed &c, const SectionGeometry &g) {
    std::vector<SectionPoint> out;
    if (!c.ok) return out;
    const DamParams &d = c.guarded;
    // The formula curve's x is measured from the toe, so each point is shifted by toeX; y is
    // already a world height.
    const seepage::TypeCurve curve = seepage::DepressionCurveOf(d, c.res.ExitHeight, 60, true);
    for (const seepage::CurvePoint &p : curve.points) out.push_back({g.toeX + p.x, p.y});
    // When the curve carries an entry trace it is closed at the upstream water's edge on the
    // upstream level.
    if (curve.entryTrace) out.push_back({g.upWaterEdgeX, d.UpLevel});
    return out;
}

bool SaveTrueScale(const QString &title, const QStringList &notes, const DamParams &dam, const FemOverlay &overlay,
                   const FlowNetExtras &extras, int width, const QString &path) {
    // A window given in `extras` replaces the extent of the whole section.
    const FlowNetExtent e = extras.window ? *extras.window : FlowNetExtentOf(dam, overlay);
    // An empty or inverted extent or a non-positive width yields false before any image is made.
    if (!(e.right > e.left) || !(e.top > e.bottom) || width <= 0) return false;
    // Tall enough for the drawing, its legend and the notes; cut to what was drawn.
    const int tallest = int(std::ceil(width * (e.top - e.bottom) / (e.right - e.left))) + 40 * kPictureTextPixels;
    // Height is width times the extent's aspect plus 40 text lines: 1400 pixels over 100 m by 20 m
    // gives 280 + 480 = 760.
    QImage image(width, tallest, QImage::Format_RGB32);
    image.setDotsPerMeterX(kPictureDpm);
    image.setDotsPerMeterY(kPictureDpm);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont heading(QStringLiteral("Liberation Sans"));
    heading.setPointSizeF(kPictureTextPoints * 1.25);
    heading.setBold(true);
    const QFontMetricsF hm(heading, &image);
    const double margin = kPictureTextPixels * 1.5;
    p.setFont(heading);
    p.setPen(Qt::black);
    p.drawText(QPointF(margin, margin + hm.ascent()), title);
    // The flow net starts 1.4 heading lines below the top margin.
    const double top = margin + hm.height() * 1.4;
    const auto frame = DrawFlowNet(p, QRectF(0, top, width, tallest - top), dam, overlay, kPictureTextPoints, extras);
    // No frame from DrawFlowNet means nothing was drawn, so nothing is saved.
    if (!frame) return false;
    QFont text(QStringLiteral("Liberation Sans"));
    text.setPointSizeF(kPictureTextPoints);
    const QFontMetricsF tm(text, &image);
    p.setFont(text);
    // Notes begin just under the drawn frame, each 1.35 text lines below the last.
    double y = frame->bottom + tm.height() * 0.6;
    for (const QString &line : notes) {
        p.drawText(QPointF(margin, y + tm.ascent()), line);
        y += tm.height() * 1.35;
    }
    p.end();
    // The image is cut to the last note plus a margin, never taller than allocated.
    const int height = std::min(tallest, int(std::ceil(y + margin)));
    return image.copy(0, 0, width, height).save(path);
}

void DrawSection(const DamParams &dam, const Closed *closed, const FemRun &run, const SectionView &view) {
    const fem::FemResult &r = run.r;
    FlowNetExtras extras;
    // Each mesh triangle goes over as its three corner nodes, looked up by index.
    if (view.mesh)
        for (const auto &t : r.mesh.triangles)
            extras.triangles.push_back({r.mesh.nodes[t[0]], r.mesh.nodes[t[1]], r.mesh.nodes[t[2]]});
    if (closed && closed->ok)
        extras.curves.push_back(
            {QStringLiteral("депрессионная кривая по формулам"), ClosedCurve(*closed, SectionGeometryOf(dam))});
    if (!view.extraCurve.empty()) extras.curves.push_back({view.extraCurveName, view.extraCurve});
    // A zoom window replaces the whole-section extent in SaveTrueScale.
    if (view.zoom) extras.window = FlowNetExtent{view.zoomX0, view.zoomX1, view.zoomY0, view.zoomY1};

    const QString unit = QStringLiteral(" м³/сут на 1 м");
    QStringList notes;
    if (closed && closed->ok) {
        const SeepageResults &c = closed->res;
        notes << QStringLiteral("По формулам: Qтело = %1, Qосн = %2, Qобщ = %3%4; выход на низовой откос %5 м")
                     .arg(Dec(c.QBody, 3), Dec(c.QFound, 3), Dec(c.QTotal, 3), unit, Dec(c.ExitHeight, 2));
    }
    // The exit height is given with ± half its resolution; the difference in per cent appears only
    // beside a successful closed form.
    notes << QStringLiteral("МКЭ: Qтело = %1, Qосн = %2, Qобщ = %3%4; выход на низовой откос %5 ± %6 м%7")
                 .arg(Dec(r.QBody, 3), Dec(r.QFound, 3), Dec(r.QTotal, 3), unit, Dec(r.ExitHeight, 2),
                      Dec(r.ExitHeightResolution / 2, 2),
                      closed && closed->ok ? QStringLiteral("; разница Qобщ (формулы − МКЭ)/МКЭ = %1 %")
                                                 .arg(Pct(closed->res.QTotal, r.QTotal))
                                           : QString());
    notes << QStringLiteral("Сетка: %1 узлов, %2 треугольников, размер элемента в теле %3 м; итераций %4; "
                            "небаланс расходов %5")
                 .arg(r.nodeCount)
                 .arg(r.elementCount)
                 .arg(Dec(r.elementSize, 2))
                 .arg(r.iterations)
                 .arg(QString::number(r.massBalanceError, 'e', 1));
    // A failed save is only reported; the caller goes on.
    if (!SaveTrueScale(view.title, notes, dam, fem::FemOverlayOf(r), extras, view.width, view.path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(view.path));
}

}  // namespace validation
