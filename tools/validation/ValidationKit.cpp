// What every section of the validation page uses: number texts, the default dams, the two
// computations run and timed, and the cross-section picture with both depression curves.
#include "ValidationKit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "seepage/DamInput.h"
#include "seepage/SeepageError.h"

namespace validation {
namespace {

// Colours of the section pictures: soil in warm tones, the tight parts darker, water blue; the two
// depression curves in colours that stand apart from every fill.
const QColor kBodyFill(232, 214, 168), kScreenFill(150, 110, 170), kBlanketFill(120, 150, 110);
const QColor kCutoffFill(110, 110, 120), kLayer1Fill(200, 178, 140), kLayer2Fill(168, 148, 118);
const QColor kWaterFill(150, 196, 240), kEdge(90, 70, 40);
const QColor kClosedCurve(20, 40, 160), kFemCurve(220, 30, 30), kEquipotential(0, 120, 110);

}  // namespace

QString Dec(double v, int decimals) {
    QString s = QString::number(v, 'f', decimals);
    if (s.startsWith(QLatin1Char('-')) && s.toDouble() == 0) s.remove(0, 1);
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}
QString Pct(double a, double b) {
    const double p = 100 * (a - b) / b;
    QString text = Dec(p, std::fabs(p) < 10 ? 1 : 0);
    if (text.startsWith(QLatin1Char('-'))) return QChar(0x2212) + text.mid(1);
    return (text == QLatin1String("0,0") || text == QLatin1String("0") ? QString() : QStringLiteral("+")) + text;
}
double Seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

DamParams Defaults(int type, const std::function<void(DamParams &)> &tweak) {
    DamParams dam;
    SetDefaultInputs(dam);
    dam.DamType = DamTypeFromNumber(type);
    if (tweak) tweak(dam);
    if (CompleteAndValidate(dam) != InputCheck::Ok) std::fprintf(stderr, "refused input, type %d\n", type);
    return dam;
}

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

FemRun RunFem(const DamParams &dam, const fem::FemOptions &o) {
    const auto t0 = std::chrono::steady_clock::now();
    FemRun run{fem::CheckSection(dam, o), 0};
    run.seconds = Seconds(t0);
    return run;
}

// ---------------------------------------------------------------------------------------------
// Pictures

QPen Pen(QColor c, double w, Qt::PenStyle s) {
    QPen p(c, w, s);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

Points ToPoints(const SectionPolygon &poly) {
    Points out;
    for (const SectionPoint &p : poly) out.push_back({p.x, p.y});
    return out;
}

// The closed-form depression curve as the picture draws it, in world metres.
Points ClosedCurve(const Closed &c, const SectionGeometry &g) {
    Points out;
    if (!c.ok) return out;
    const DamParams &d = c.guarded;
    const seepage::TypeCurve curve = seepage::DepressionCurveOf(d, c.res.ExitHeight, 60, true);
    for (const seepage::CurvePoint &p : curve.points) out.push_back({g.toeX + p.x, p.y});
    if (curve.entryTrace) out.push_back({g.upWaterEdgeX, d.UpLevel});
    return out;
}


void DrawSection(const DamParams &dam, const Closed *closed, const FemRun &run, const SectionView &view) {
    const fem::FemResult &r = run.r;
    SeepageResults extents;
    seepage::PictureExtents(dam, extents);
    const SectionGeometry g = PhysicalGeometryOf(SectionGeometryOf(dam), dam);
    const double base = g.downToeX - g.toeX;
    const double start = g.hasBlanket ? g.blanketStartX : (g.screened ? g.screenToeX : g.toeX);
    const double bottom = r.mesh.nodes.empty() ? 0 : [&] {
        double b = 0;
        for (const SectionPoint &p : r.mesh.nodes) b = std::min(b, p.y);
        return b;
    }();
    const bool foundation = bottom < 0;
    const double margin = (foundation ? 0.3 : 0.12) * base;
    double x0 = start - margin, x1 = g.downToeX + margin;
    if (foundation) {
        x0 = std::max(x0, r.domainLeft);
        x1 = std::min(x1, r.domainRight);
    }
    double y0 = foundation ? bottom : -0.08 * dam.DamHeight, y1 = 1.12 * dam.DamHeight;
    if (view.zoom) {
        x0 = view.zoomX0, x1 = view.zoomX1, y0 = view.zoomY0, y1 = view.zoomY1;
    }

    Plot plot(view.width, x0, x1, y0, y1, true, 0, view.width < 1000 ? 3 : 2, 3);
    plot.Title(view.title);
    plot.XLabel(QStringLiteral("x, м (от верховой подошвы тела плотины)"));
    plot.YLabel(QStringLiteral("y, м"));

    // Water first, the soil over it.
    const double outerToe = g.screened ? g.screenToeX : g.toeX;
    plot.Fill({{x0, 0}, {outerToe, 0}, {g.upWaterEdgeX, dam.UpLevel}, {x0, dam.UpLevel}}, kWaterFill);
    if (dam.DownLevel > 0)
        plot.Fill({{g.downWaterEdgeX, dam.DownLevel}, {x1, dam.DownLevel}, {x1, 0}, {g.downToeX, 0}}, kWaterFill);
    const QPen edge(kEdge, 1);
    std::vector<Plot::LegendEntry> legend;
    if (foundation) {
        const double t1 = dam.Layer1Thick, t2 = dam.Layer2Thick;
        if (t1 > 0) plot.Fill({{x0, -t1}, {x1, -t1}, {x1, 0}, {x0, 0}}, kLayer1Fill, edge);
        if (t2 > 0) plot.Fill({{x0, -t1 - t2}, {x1, -t1 - t2}, {x1, -t1}, {x0, -t1}}, kLayer2Fill, edge);
        if (t1 > 0) legend.push_back({QStringLiteral("основание, слой 1"), QPen(Qt::NoPen), kLayer1Fill});
        if (t2 > 0) legend.push_back({QStringLiteral("слой 2"), QPen(Qt::NoPen), kLayer2Fill});
    }
    plot.Fill(ToPoints(g.body), kBodyFill, edge);
    legend.insert(legend.begin(), {QStringLiteral("тело плотины"), QPen(Qt::NoPen), kBodyFill});
    if (g.screened) {
        plot.Fill(ToPoints(g.screen), kScreenFill, edge);
        legend.push_back({QStringLiteral("экран"), QPen(Qt::NoPen), kScreenFill});
    }
    if (g.hasBlanket) {
        plot.Fill(ToPoints(g.blanket), kBlanketFill, edge);
        legend.push_back({QStringLiteral("понур"), QPen(Qt::NoPen), kBlanketFill});
    }
    if (g.hasCutoff) {
        plot.Fill(ToPoints(g.cutoff), kCutoffFill, edge);
        legend.push_back({QStringLiteral("зуб"), QPen(Qt::NoPen), kCutoffFill});
    }
    legend.push_back({QStringLiteral("вода"), QPen(Qt::NoPen), kWaterFill});
    plot.Grid();

    if (view.mesh) {
        const QPen meshPen(QColor(60, 60, 60, 110), 0.6);
        for (const auto &t : r.mesh.triangles) {
            Points tri;
            for (int i : {0, 1, 2, 0}) tri.push_back({r.mesh.nodes[t[i]].x, r.mesh.nodes[t[i]].y});
            plot.Line(tri, meshPen);
        }
    }
    for (const fem::Equipotential &eq : fem::Equipotentials(r, 10))
        for (const auto &line : eq.lines) plot.Line(ToPoints(line), Pen(kEquipotential, 1.1));
    legend.push_back({QStringLiteral("эквипотенциали МКЭ через 0,1 напора"), Pen(kEquipotential, 1.1)});

    if (!view.extraCurve.empty()) {
        plot.Line(view.extraCurve, Pen(QColor(0, 140, 0), 2.2, Qt::DashDotLine));
        legend.push_back({view.extraCurveName, Pen(QColor(0, 140, 0), 2.2, Qt::DashDotLine)});
    }
    if (closed && closed->ok) {
        plot.Line(ClosedCurve(*closed, SectionGeometryOf(dam)), Pen(kClosedCurve, 2.2));
        legend.push_back({QStringLiteral("депрессионная кривая по формулам"), Pen(kClosedCurve, 2.2)});
    }
    plot.Line(ToPoints(r.phreatic), Pen(kFemCurve, 2.6, Qt::DashLine));
    legend.push_back({QStringLiteral("депрессионная кривая МКЭ (ψ = 0)"), Pen(kFemCurve, 2.6, Qt::DashLine)});
    if (closed && closed->ok) {
        const double e = closed->res.ExitHeight;
        plot.Dot(g.downToeX - e * dam.DownSlope, e, kClosedCurve);
    }
    plot.Dot(g.downToeX - r.ExitHeight * dam.DownSlope, r.ExitHeight, kFemCurve);
    if (closed && closed->ok)
        legend.push_back({QStringLiteral("выход по формулам"), QPen(kClosedCurve, 1, Qt::NoPen), QColor(), true});
    legend.push_back({QStringLiteral("выход МКЭ"), QPen(kFemCurve, 1, Qt::NoPen), QColor(), true});
    plot.Axes();
    plot.Legend(legend);

    const QString unit = QStringLiteral(" м³/сут на 1 м");
    if (closed && closed->ok) {
        const SeepageResults &c = closed->res;
        plot.Note(0, QStringLiteral("По формулам: Qтело = %1, Qосн = %2, Qобщ = %3%4; выход на низовой откос %5 м")
                         .arg(Dec(c.QBody, 3), Dec(c.QFound, 3), Dec(c.QTotal, 3), unit, Dec(c.ExitHeight, 2)));
    }
    plot.Note(1, QStringLiteral("МКЭ: Qтело = %1, Qосн = %2, Qобщ = %3%4; выход на низовой откос %5 ± %6 м%7")
                     .arg(Dec(r.QBody, 3), Dec(r.QFound, 3), Dec(r.QTotal, 3), unit, Dec(r.ExitHeight, 2),
                          Dec(r.ExitHeightResolution / 2, 2),
                          closed && closed->ok ? QStringLiteral("; разница Qобщ (формулы − МКЭ)/МКЭ = %1 %")
                                                     .arg(Pct(closed->res.QTotal, r.QTotal))
                                               : QString()));
    plot.Note(2, QStringLiteral("Сетка: %1 узлов, %2 треугольников, размер элемента в теле %3 м; итераций %4; "
                                "небаланс расходов %5")
                     .arg(r.nodeCount)
                     .arg(r.elementCount)
                     .arg(Dec(r.elementSize, 2))
                     .arg(r.iterations)
                     .arg(QString::number(r.massBalanceError, 'e', 1)));
    if (!plot.Save(view.path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(view.path));
}

}  // namespace validation
