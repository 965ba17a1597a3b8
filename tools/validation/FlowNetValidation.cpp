// Computes the flow net's and the gradients' tables and pictures for the validation page.
#include "FlowNetValidation.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "Chart.h"
#include "ValidationKit.h"
#include "fem/FemCheck.h"
#include "fem/FlowGradients.h"
#include "fem/SheetPile.h"
#include "fem/StreamFunction.h"
#include "fem/VerticalCut.h"
#include "render/FlowNet.h"
#include "seepage/DamInput.h"
#include "seepage/SectionGeometry.h"

namespace {

using validation::Dec;
using validation::Page;

// Relative difference of a from b in percent, 100·(a/b − 1), written by Dec with two decimals; a
// leading hyphen becomes the minus sign U+2212. Example: a = 0.0495 and b = 0.05 give 100·(0.99 −
// 1) = −1, printed with the typographic minus.
QString Percent(double a, double b) {
    const QString text = Dec(100 * (a / b - 1), 2);
    return text.startsWith(QLatin1Char('-')) ? QChar(0x2212) + text.mid(1) : text;
}

// The exit gradient's profile at distance x downstream of the pile: the edge whose middle is nearest.
const fem::ExitEdgeGradient &Nearest(const std::vector<fem::ExitEdgeGradient> &profile, double x) {
    // std::min_element keeps the first of equally near edges, so a target midway between two edge
    // middles reports the earlier edge in profile order. The profile must not be empty; SheetPile
    // skips empty profiles before calling this.
    return *std::min_element(profile.begin(), profile.end(), [x](const auto &a, const auto &b) {
        return std::fabs(a.at.x - x) < std::fabs(b.at.x - x);
    });
}

// Solves each case once and feeds three outputs from that solve: Table 12 rows are written at
// once, Table 13 rows wait in `discharge` so they can follow Table 12 on the page, and the chart's
// points are gathered only for the finite-layer case.
void SheetPile(Page &page, const QDir &out) {
    struct Case {
        QString name;
        fem::SheetPileCase pile;
        // Exact exit gradient at distance x downstream; the pointer also marks which case feeds
        // the chart, by comparison with fem::SheetPileExitGradient further down.
        double (*exact)(const fem::SheetPileCase &, double);
    };
    const fem::SheetPileCase layer;
    const fem::SheetPileCase deep = fem::kShortPileInDeepLayer;
    const Case cases[] = {
        {QStringLiteral("слой T = 20 м, шпунт d = 5 м (точное решение для слоя)"), layer, fem::SheetPileExitGradient},
        {QStringLiteral("слой T = 40 м, шпунт d = 2 м (формула для бесконечной глубины)"), deep,
         fem::SheetPileExitGradientDeep}};
    page.Line(
        QStringLiteral("### Таблица 12. Одиночный шпунт в водопроницаемом слое: выходной градиент на дне нижнего "
                       "бьефа (H = 1 м, k = 1 м/сут)"));
    page.Line();
    page.Line(QStringLiteral("| Случай | Узлов | x/d | x, м | i МКЭ | i точное | Разница, % |"));
    page.Line(QStringLiteral("|---|---:|---:|---:|---:|---:|---:|"));
    std::vector<QString> discharge;
    ChartPoints fine, exact, deepExact;
    for (const Case &c : cases) {
        const fem::SheetPileSolution s = fem::SolveSheetPile(c.pile);
        const std::vector<fem::ExitEdgeGradient> profile = fem::ExitGradientProfile(fem::FieldOf(s, c.pile));
        // A case with no exit edges writes no rows and adds no chart points; the check also keeps
        // profile.front() and Nearest away from an empty vector.
        if (profile.empty()) continue;
        double worst = 0;
        // Worst relative deviation from the exact gradient over every edge of the profile, shown
        // as a percent in the case's summary row.
        for (const fem::ExitEdgeGradient &g : profile)
            worst = std::max(worst, std::fabs(g.gradient / c.exact(c.pile, g.at.x) - 1));
        // At share 0 the row takes the profile's first edge instead of searching for x = 0; other
        // shares take the edge nearest share·d, e.g. share 0.25 with d = 5 m looks for x = 1.25 m.
        // The x and x/d columns show the chosen edge's actual middle, not the target.
        for (double share : {0.0, 0.25, 0.5, 1.0, 1.5, 2.0}) {
            const fem::ExitEdgeGradient &g = share == 0 ? profile.front() : Nearest(profile, share * c.pile.depth);
            const double e = c.exact(c.pile, g.at.x);
            page.Line(QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 |")
                          .arg(c.name)
                          .arg(s.mesh.nodes.size())
                          .arg(Dec(g.at.x / c.pile.depth, 3), Dec(g.at.x, 3), Dec(g.gradient, 5), Dec(e, 5),
                               Percent(g.gradient, e)));
        }
        page.Line(
            QStringLiteral("| %1 | | вдоль дна до 2d | | | | наибольшая %2 |").arg(c.name, Dec(100 * worst, 2)));
        // The imbalance column is |QIn − QOut|/QIn in scientific notation with one digit; the last
        // column compares the FEM inflow with the exact discharge.
        discharge.push_back(
            QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |")
                .arg(c.name)
                .arg(Dec(s.QIn, 5), Dec(s.QOut, 5), QString::number(std::fabs(s.QIn - s.QOut) / s.QIn, 'e', 1),
                     Dec(fem::SheetPileDischarge(c.pile), 5), Percent(s.QIn, fem::SheetPileDischarge(c.pile))));
        // Only the finite-layer case is plotted: its FEM edges as x/d points, and both exact
        // curves sampled at 101 points from x = 0 to 2d, which matches the chart's x range 0…2.
        if (c.exact == fem::SheetPileExitGradient) {
            for (const fem::ExitEdgeGradient &g : profile) fine.push_back({g.at.x / c.pile.depth, g.gradient});
            for (int i = 0; i <= 100; ++i) {
                // Example: d = 5 m and i = 50 give x = 5 m, so x/d = 1.
                const double x = 2.0 * c.pile.depth * i / 100;
                exact.push_back({x / c.pile.depth, c.exact(c.pile, x)});
                deepExact.push_back({x / c.pile.depth, fem::SheetPileExitGradientDeep(c.pile, x)});
            }
        }
    }
    page.Line();
    page.Line(
        QStringLiteral("### Таблица 13. Шпунт: расход и баланс (q = k·H·K(m′)/(2K(m)) для слоя конечной мощности)"));
    page.Line();
    page.Line(QStringLiteral("| Случай | Q втекает | Q вытекает | Небаланс | Q точное | Разница, % |"));
    page.Line(QStringLiteral("|---|---:|---:|---:|---:|---:|"));
    for (const QString &row : discharge) page.Line(row);
    page.Line();

    // x spans x/d from 0 to 2 and y spans gradients 0…0.07 over a 420-pixel plot with one legend
    // row and no notes; anything beyond these bounds is clipped to the plot area.
    Chart plot(1000, 0, 2, 0, 0.07, 420, 1, 0);
    plot.Title(QStringLiteral("Шпунт d = 5 м в слое T = 20 м: выходной градиент на дне нижнего бьефа"));
    plot.XLabel(QStringLiteral("расстояние от шпунта x/d"));
    plot.YLabel(QStringLiteral("выходной градиент i"));
    plot.XTicks(Chart::NiceTicks(0, 2, 5));
    plot.YTicks(Chart::NiceTicks(0, 0.07, 7));
    // Grid first, then the curves and dots, then Axes and Legend, so the frame and ticks are
    // painted over the data.
    plot.Grid();
    const QColor exactColour(20, 40, 160), deepColour(120, 120, 120), femColour(220, 30, 30);
    // The deep-layer curve goes in before the layer curve, so the solid line lies on top where the
    // two meet.
    plot.Line(deepExact, QPen(deepColour, 1.5, Qt::DashLine));
    plot.Line(exact, QPen(exactColour, 2));
    for (const auto &[x, y] : fine) plot.Dot(x, y, femColour, 2.5);
    plot.Axes();
    QPen dots(femColour);  // a dot alone: the legend takes the dot's colour from the pen
    dots.setStyle(Qt::NoPen);
    plot.Legend({{QStringLiteral("точное решение для слоя"), QPen(exactColour, 2)},
                 {QStringLiteral("бесконечная глубина H/(π√(x²+d²))"), QPen(deepColour, 1.5, Qt::DashLine)},
                 {QStringLiteral("МКЭ (ребра на дне)"), dots, QColor(), true}});
    plot.Save(out.filePath(QStringLiteral("sheet_pile_exit.png")));
}

// The program's own true-scale flow net, as --flow-net writes it.
void DrawNet(const DamParams &dam, const fem::FemResult &r, const QString &path) {
    // A failure to encode, open or write the whole buffer is only reported on stderr; the run goes
    // on, and the table row for this type is already written.
    const QByteArray png = EncodeFlowNet(dam, fem::FemOverlayOf(r), FlowNetFormat::Png);
    QFile file(path);
    if (png.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(png) != png.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// For each default dam type, one check solve feeds both a flow net of fem::kOverlayDivisions and a
// vertical cut near the crest's middle; the row compares the classic k·H·Nf/Nd with the FEM total,
// and each channel's discharge through the cut with the net's nominal Δq.
void Nets(Page &page, const QDir &out) {
    page.Line(
        QStringLiteral("### Таблица 14. Сетка движения семи плотин с исходными данными формы: проверка k·H·Nf/Nd и "
                       "расход по лентам в сечении по середине гребня"));
    page.Line();
    page.Line(QStringLiteral(
        "| Тип | Nd | ΔH, м | Квадраты | Δq, м³/сут | Nf в сечении | Qобщ МКЭ | k·H·Nf/Nd | Разница, % | "
        "Полных лент в сечении | Расход лент: наибольшее отклонение от Δq, % |"));
    page.Line(QStringLiteral("|---:|---:|---:|---|---:|---:|---:|---:|---:|---:|---:|"));
    for (int type = 1; type <= kDamTypeCount; ++type) {
        const DamParams dam = validation::Defaults(type);
        const fem::FemResult r = fem::CheckSection(dam);
        const fem::FlowNet net = fem::FlowNetOf(fem::FieldOf(r), fem::kOverlayDivisions);
        // A net that fell back to fem::kFallbackChannels is not a net of squares, so its classic
        // estimate and its difference print a dash.
        const bool squares = net.channels != fem::kFallbackChannels;
        const SectionGeometry g = SectionGeometryOf(dam);
        // Off the mesh's own cut through the crest, so that the line crosses triangles.
        const double x = (g.crestUpX + g.crestDownX) / 2 + 0.013 * dam.DamHeight;
        // The returned entries are the channels' discharges through the cut at x; `counted` is
        // their number and `worst` the largest relative deviation of any of them from
        // net.channelDischarge.
        const std::vector<double> channels =
            fem::ChannelDischarges(r.mesh, r.head, r.elementK, net.psi, x, net.channelDischarge, net.discharge);
        double worst = 0;
        for (double q : channels) worst = std::max(worst, std::fabs(q / net.channelDischarge - 1));
        const int counted = static_cast<int>(channels.size());
        // Nf counted on the cut: the lines that cross it and the last channel's fraction up to its top.
        const fem::CutPiece top = fem::VerticalCut(r.mesh, x).back();  // a copy: the cut is a temporary
        // Nf adds to the counted channels the share of one more channel by which the stream
        // function at the cut's top exceeds counted·Δq. Example: counted = 4, Δq = 0.5 and ψ at
        // the top 2.3 give 4 + (2.3 − 2.0)/0.5 = 4.6.
        const double nf =
            counted + (fem::FieldAt(r.mesh, top.triangle, net.psi, x, top.y1) - counted * net.channelDischarge) /
                          net.channelDischarge;
        // In a net of squares a channel carries k times one head drop, so Δq/ΔH stands for k here
        // and the classic estimate is built from the net's own spacing.
        const double k = net.channelDischarge / net.headStep;
        const double classic = k * (dam.UpLevel - dam.DownLevel) * nf / net.drops;
        page.Line(QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 | %10 | %11 |")
                      .arg(type)
                      .arg(net.drops)
                      .arg(Dec(net.headStep, 2),
                           squares ? QStringLiteral("да") : QStringLiteral("нет, 5 равных лент"),
                           Dec(net.channelDischarge, 4), Dec(nf, 3), Dec(r.QTotal, 4),
                           squares ? Dec(classic, 4) : QStringLiteral("—"),
                           squares ? Percent(classic, r.QTotal) : QStringLiteral("—"))
                      .arg(counted)
                      .arg(Dec(100 * worst, 2)));
        // Pictures only for types 1 and 7; the other types contribute table rows alone.
        if (type == 1 || type == 7)
            DrawNet(dam, r, out.filePath(QStringLiteral("flow_net_type%1.png").arg(type)));
    }
    page.Line();
}

// An enum value outside the listed ones gives an empty string.
QString ZoneName(SoilZone z) {
    switch (z) {
    case SoilZone::Body: return QStringLiteral("тело");
    case SoilZone::Screen: return QStringLiteral("экран");
    case SoilZone::Blanket: return QStringLiteral("понур");
    case SoilZone::Cutoff: return QStringLiteral("зуб");
    case SoilZone::Layer1: return QStringLiteral("слой 1");
    case SoilZone::Layer2: return QStringLiteral("слой 2");
    }
    return {};
}

// Each dam is solved twice, with the check's own options and with elements of DamHeight/20, so the
// table shows how the exit and heave gradients move with the mesh; the zone averages come from the
// first solve only, and heave columns print a dash when no heave point was found.
void Gradients(Page &page) {
    page.Line(QStringLiteral("### Таблица 15. Градиенты напора семи плотин с исходными данными формы (МКЭ)"));
    page.Line();
    page.Line(
        QStringLiteral("| Тип | Выходной i | где: x, y, м | Выходной i при H/20 | Вертикальный i за низовой подошвой | "
                       "где: x, м | Вертикальный i при H/20 | Средние градиенты зон: i (ΔH, м / L, м) |"));
    page.Line(QStringLiteral("|---:|---:|---|---:|---:|---|---:|---|"));
    for (int type = 1; type <= kDamTypeCount; ++type) {
        const DamParams dam = validation::Defaults(type);
        const fem::FemResult r = fem::CheckSection(dam);
        const SeepageGradients g = fem::SeepageGradientsOf(r);
        fem::FemOptions finer;
        // Example: a 10 m dam gets 0.5 m elements.
        finer.elementSize = dam.DamHeight / 20;
        const SeepageGradients f = fem::SeepageGradientsOf(fem::CheckSection(dam, finer));
        QString zones;
        for (const ZoneGradient &z : g.zones) {
            if (!zones.isEmpty()) zones += QStringLiteral("; ");
            zones += QStringLiteral("%1 %2 (%3 / %4)")
                         .arg(ZoneName(z.zone), Dec(z.gradient, 3), Dec(z.headLoss, 2), Dec(z.pathLength, 2));
        }
        const QString none = QStringLiteral("—");
        page.Line(QStringLiteral("| %1 | %2 | %3; %4 | %5 | %6 | %7 | %8 | %9 |")
                      .arg(type)
                      .arg(Dec(g.exit.gradient, 3), Dec(g.exit.at.x, 2), Dec(g.exit.at.y, 2),
                           Dec(f.exit.gradient, 3), g.heave.found ? Dec(g.heave.gradient, 3) : none,
                           g.heave.found ? Dec(g.heave.at.x, 2) : none,
                           f.heave.found ? Dec(f.heave.gradient, 3) : none, zones));
    }
    page.Line();
}

}  // namespace

// Sections are appended in a fixed order, sheet pile, flow nets, gradients, and the accumulated
// Markdown is returned, while the pictures land in `out` as each section runs. No exception is
// caught here, so a failing solve ends the whole section.
std::string FlowNetTables(const QDir &out) {
    Page page;
    SheetPile(page, out);
    Nets(page, out);
    Gradients(page);
    return page.text;
}
