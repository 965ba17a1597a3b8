// Computes the figures and draws the pictures of the validation page (docs/validation.md): the
// finite element check against exact answers, against the closed-form computation, its mesh
// convergence and mass balance. Run by hand: build/tools/validation/make-validation [folder];
// the pictures and tables.md go into the folder (docs/validation by default) and are committed.
#include <QDir>
#include <QGuiApplication>
#include <QString>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FlowNetValidation.h"
#include "Chart.h"
#include "ValidationKit.h"
#include "fem/FemCheck.h"
#include "fem/SectionMesher.h"
#include "fem/SectionModel.h"
#include "fem/SeepageSolver.h"
#include "seepage/DamInput.h"
#include "seepage/ExactSolutions.h"
#include "text/Captions.h"
#include "seepage/Seepage.h"

namespace {

using namespace validation;
using validation::Defaults;  // beside the section of the default dams, which has the same name

// 1. Confined flow through a block: q = k·H·T/L.
void Block(Page &page) {
    // Head H = h1 − h2 = 6 m, so the exact discharge is 3·6·4/20 = 3.6 per metre of width.
    const double length = 20, thick = 4, k = 3, h1 = 10, h2 = 4;
    const double exact = seepage::exact::BlockDischarge(k, h1 - h2, thick, length);
    page.Line(QStringLiteral(
        "### Таблица 1. Напорный поток через прямоугольный блок (L = 20 м, T = 4 м, k = 3 м/сут, H = 6 м)"));
    page.Line();
    page.Line(QStringLiteral("| Сетка | Узлов | Q втекает | Q вытекает | Точное kHT/L | Погрешность, % |"));
    page.Line(QStringLiteral("|---|---:|---:|---:|---:|---:|"));
    struct Mesh {
        QString name;
        std::function<double(double, double)> size;
    };
    // Size functions in metres of (x, y); the third grows away from x = 7 and downward, e.g. 0.4
    // at (7, 0) and 0.4 + 0.65 + 0.4 = 1.45 at (20, −4), with plan.maxSize set to 2 as well.
    const Mesh meshes[] = {
        {QStringLiteral("равномерная, 2 м"), [](double, double) { return 2.0; }},
        {QStringLiteral("равномерная, 0,5 м"), [](double, double) { return 0.5; }},
        {QStringLiteral("неравномерная 0,4…2 м"),
         [](double x, double y) { return 0.4 + 0.05 * std::fabs(x - 7) + 0.1 * std::fabs(y); }},
    };
    for (const Mesh &m : meshes) {
        fem::MeshPlan plan;
        // One rectangle L × T from y = −T up to y = 0, in zone Layer1.
        plan.regions.push_back({{{0, -thick}, {length, -thick}, {length, 0}, {0, 0}}, fem::Zone::Layer1});
        plan.size = m.size;
        plan.maxSize = 2;
        const fem::FemMesh mesh = fem::MeshSection(plan);
        // Nodes within 1e-9 of the left edge x = 0 get head h1 and those on the right edge x = L
        // get h2; the tolerance absorbs rounding in the mesher's coordinates, and every other node
        // keeps its default-constructed condition.
        std::vector<fem::NodeCondition> cond(mesh.nodes.size());
        for (std::size_t i = 0; i < mesh.nodes.size(); ++i) {
            if (mesh.nodes[i].x < 1e-9) cond[i] = {fem::NodeKind::Head, h1};
            if (mesh.nodes[i].x > length - 1e-9) cond[i] = {fem::NodeKind::Head, h2};
        }
        // One permeability k per triangle, the same over the whole block.
        fem::SeepageSolver solver(mesh, std::vector<double>(mesh.triangles.size(), k), cond);
        const fem::SolverState st = solver.Solve();
        double in = 0, out = 0;
        // Left-edge nodes add into `in`, every other node into `out`; outflow enters with a
        // negative sign, hence −out in the comparison and in the table.
        for (std::size_t i = 0; i < mesh.nodes.size(); ++i) (mesh.nodes[i].x < 1e-9 ? in : out) += st.inflow[i];
        // The error is the worse of the two sides against the exact value, as a percent, printed
        // in scientific notation with one digit.
        const double err = std::max(std::fabs(in - exact), std::fabs(-out - exact)) / exact * 100;
        page.Line(QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |")
                      .arg(m.name)
                      .arg(mesh.nodes.size())
                      .arg(Dec(in, 9), Dec(-out, 9), Dec(exact, 9), QString::number(err, 'e', 1)));
    }
    page.Line();
}

// Starts from type 1's form values with both slopes at zero and the crest L wide, so the section
// is a rectangle L by 8 m with water at h1 upstream and h2 downstream.
DamParams RectangularDam(double length, double h1, double h2) {
    return Defaults(1, [&](DamParams &d) {
        d.UpSlope = d.DownSlope = 0;
        d.CrestWidth = length;
        d.DamHeight = 8;
        d.UpLevel = h1;
        d.DownLevel = h2;
    });
}

// 2. The rectangular dam: Dupuit's discharge is exact; the seepage face.
void Rectangular(Page &page, const QDir &out) {
    const double h1 = 6;
    page.Line(QStringLiteral(
        "### Таблица 2. Прямоугольная плотина на водоупоре (H1 = 6 м, высота 8 м, k = 10 м/сут, элемент 0,8 м)"));
    page.Line();
    page.Line(
        QStringLiteral("| L, м | L/H1 | H2/H1 | Q МКЭ | Q Дюпюи k(H1²−H2²)/2L | Разница, % | Небаланс | Выход МКЭ h, м "
                       "| Промежуток высачивания (h−H2)/H1 |"));
    page.Line(QStringLiteral("|---:|---:|---:|---:|---:|---:|---:|---:|---:|"));
    // Three tailwater ratios times four lengths make twelve rows; h2 = ratio·6 is 0, 1.2 or 3 m.
    // Dupuit's k(H1² − H2²)/(2L) is the reference, e.g. 36k/12 = 3k for L = 6 m and H2 = 0, and
    // the last column is the seepage face relative to H1, (h − H2)/H1.
    for (double ratio : {0.0, 0.2, 0.5})
        for (double length : {3.0, 6.0, 12.0, 24.0}) {
            const double h2 = ratio * h1;
            const DamParams dam = RectangularDam(length, h1, h2);
            const FemRun run = RunFem(dam);
            const double dupuit = seepage::exact::DupuitDischarge(dam.BodyK, h1, h2, length);
            page.Line(QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 |")
                          .arg(Dec(length, 0), Dec(length / h1, 1), Dec(ratio, 1), Dec(run.r.QTotal, 4), Dec(dupuit, 4),
                               Pct(run.r.QTotal, dupuit), QString::number(run.r.massBalanceError, 'e', 1),
                               Dec(run.r.ExitHeight, 2), Dec((run.r.ExitHeight - h2) / h1, 3)));
        }
    page.Line();

    page.Line(QStringLiteral("### Таблица 3. Прямоугольная плотина L = 6 м, H1 = 6 м, H2 = 0: сгущение сетки"));
    page.Line();
    page.Line(QStringLiteral("| Элемент, м | Узлов | Итераций | Q МКЭ | Разница с Дюпюи, % | Выход h, м | h/H1 |"));
    page.Line(QStringLiteral("|---:|---:|---:|---:|---:|---:|---:|"));
    // The Dupuit value is computed once; the element size halves from 1.6 to 0.1 m, so the rows
    // show how Q and the exit height settle as the mesh refines.
    const DamParams dam = RectangularDam(6, h1, 0);
    const double dupuit = seepage::exact::DupuitDischarge(dam.BodyK, h1, 0, 6);
    for (double size : {1.6, 0.8, 0.4, 0.2, 0.1}) {
        fem::FemOptions o;
        o.elementSize = size;
        const FemRun run = RunFem(dam, o);
        page.Line(QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 |")
                      .arg(Dec(size, 2))
                      .arg(run.r.nodeCount)
                      .arg(run.r.iterations)
                      .arg(Dec(run.r.QTotal, 4), Pct(run.r.QTotal, dupuit), Dec(run.r.ExitHeight, 3),
                           Dec(run.r.ExitHeight / h1, 3)));
    }
    page.Line();

    // The picture: the FEM free surface against Dupuit's parabola.
    const DamParams pic = RectangularDam(6, h1, 1.2);
    fem::FemOptions fine;
    fine.elementSize = 0.2;
    const FemRun run = RunFem(pic, fine);
    SeepageResults extents;
    seepage::PictureExtents(pic, extents);
    const SectionGeometry g = SectionGeometryOf(pic);
    std::vector<SectionPoint> parabola;
    // The parabola is sampled at 61 points, every 0.1 m from x = 0 to L, and shifted by g.toeX
    // into the section's coordinates; DupuitHeight receives x measured from that point.
    for (int i = 0; i <= 60; ++i) {
        const double x = 6.0 * i / 60;
        parabola.push_back({g.toeX + x, seepage::exact::DupuitHeight(h1, 1.2, 6, x)});
    }
    SectionView view{QStringLiteral("Прямоугольная плотина: L = 6 м, H1 = 6 м, H2 = 1,2 м (элемент 0,2 м)"),
                     out.filePath(QStringLiteral("rect_dam.png")), false, parabola,
                     QStringLiteral("парабола Дюпюи y² = H1² − (H1² − H2²)x/L")};
    view.width = 860;
    view.zoom = true;
    // Zoom window 1.5 m beyond toeX and downToeX on either side, and from just below the base to
    // just above the 8 m height.
    view.zoomX0 = g.toeX - 1.5, view.zoomX1 = g.downToeX + 1.5, view.zoomY0 = -0.3, view.zoomY1 = 8.3;
    DrawSection(pic, nullptr, run, view);
}

// A named dam for Table 6; the name's first three characters are the type digit, a colon and a
// space, which Spread strips for picture titles.
struct Case {
    QString name;
    DamParams dam;
};

// The seven default dams and a spread of realistic ones.
std::vector<Case> SpreadCases() {
    std::vector<Case> cases;
    // Each case is built by Defaults from its type's values with `tweak` applied.
    auto add = [&](const char *name, int type, const std::function<void(DamParams &)> &tweak) {
        cases.push_back({QString::fromUtf8(name), Defaults(type, tweak)});
    };
    add("1: H = 10 м, откосы 3 и 2,5, k = 1", 1, [](DamParams &d) {
        d.DamHeight = 10, d.UpLevel = 9, d.DownLevel = 1, d.UpSlope = 3, d.DownSlope = 2.5, d.CrestWidth = 6,
        d.BodyK = 1;
    });
    add("1: без нижнего бьефа (H2 = 0)", 1, [](DamParams &d) { d.DownLevel = 0; });
    add("1: крутые откосы 1,5 и 1,5", 1, [](DamParams &d) { d.UpSlope = 1.5, d.DownSlope = 1.5; });
    add("1: H = 20 м, H1 = 18 м, H2 = 3 м", 1, [](DamParams &d) {
        d.DamHeight = 20, d.UpLevel = 18, d.DownLevel = 3, d.UpSlope = 3, d.DownSlope = 2.5, d.CrestWidth = 8;
    });
    add("2: экран 1 м, kт/kэ = 1000", 2, [](DamParams &d) { d.ScreenThick = 1, d.ScreenK = 0.01; });
    add("2: экран 0,5 м, kт/kэ = 10", 2, [](DamParams &d) { d.ScreenK = 1; });
    add("3: основание как тело, T = 5 м", 3, [](DamParams &d) { d.Layer1Thick = 5; });
    add("3: основание в 10 раз проницаемее тела", 3, [](DamParams &d) { d.BodyK = 1; });
    add("3: два слоя, k2 > k1 (2 м k=1; 4 м k=10)", 3,
        [](DamParams &d) { d.Layer1Thick = 2, d.Layer1K = 1, d.Layer2Thick = 4, d.Layer2K = 10; });
    add("3: два слоя, k2 < k1 (2 м k=10; 4 м k=1)", 3,
        [](DamParams &d) { d.Layer1Thick = 2, d.Layer1K = 10, d.Layer2Thick = 4, d.Layer2K = 1; });
    add("4: зуб до водоупора, kз = 0,01", 4, [](DamParams &d) { d.CutoffK = 0.01; });
    add("4: зуб проницаем как основание (kз = k1)", 4, [](DamParams &d) { d.CutoffK = d.Layer1K; });
    add("4: висячий зуб на половину мощности", 4, [](DamParams &d) { d.CutoffDepth = 1.25; });
    add("5: мощное основание T = 10 м", 5, [](DamParams &d) { d.Layer1Thick = 10; });
    add("5: H = 15 м, экран 1,5 м, k 5/0,05, T = 6 м", 5, [](DamParams &d) {
        d.DamHeight = 15, d.UpLevel = 13, d.DownLevel = 2, d.UpSlope = 3, d.DownSlope = 2.5, d.CrestWidth = 8;
        d.BodyK = 5, d.ScreenThick = 1.5, d.ScreenK = 0.05, d.Layer1Thick = 6, d.Layer1K = 5;
    });
    add("6: понур 20 м", 6, [](DamParams &d) { d.BlanketLength = 20; });
    add("6: понур 5 м, основание k = 1", 6, [](DamParams &d) { d.BlanketLength = 5, d.Layer1K = 1; });
    add("7: два слоя, зуб на всю мощность первого слоя", 7,
        [](DamParams &d) { d.Layer1Thick = 2.5, d.Layer2Thick = 3, d.Layer2K = 2, d.CutoffDepth = 2.5; });
    return cases;
}

// One row of 13 cells: body, foundation and total discharge from the formulas (Ф) and the FEM with
// their differences, both exit heights and the FEM imbalance. QString::arg with several arguments
// fills the lowest markers in order, so the first call fills %1…%9 and the second %10…%13. The
// lambda prints a dash instead of Pct when the FEM value, its second argument, is not positive;
// the foundation difference also prints a dash when both discharges are zero.
void CompareRow(Page &page, const QString &name, const Closed &c, const FemRun &f) {
    const SeepageResults &r = c.res;
    const fem::FemResult &m = f.r;
    auto pct = [](double a, double b) { return b > 0 ? Pct(a, b) : QStringLiteral("—"); };
    page.Line(QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 | %10 | %11 | %12 | %13 |")
                  .arg(name, Dec(r.QBody, 3), Dec(m.QBody, 3), pct(r.QBody, m.QBody), Dec(r.QFound, 3),
                       Dec(m.QFound, 3), r.QFound > 0 || m.QFound > 0 ? pct(r.QFound, m.QFound) : QStringLiteral("—"),
                       Dec(r.QTotal, 3), Dec(m.QTotal, 3))
                  .arg(pct(r.QTotal, m.QTotal), Dec(r.ExitHeight, 2), Dec(m.ExitHeight, 2),
                       QString::number(m.massBalanceError, 'e', 0)));
}

void CompareHeader(Page &page, const QString &title) {
    page.Line(title);
    page.Line();
    page.Line(
        QStringLiteral("| Плотина | Qтело Ф | Qтело МКЭ | Δ, % | Qосн Ф | Qосн МКЭ | Δ, % | Qобщ Ф | Qобщ МКЭ | Δ, % | "
                       "hвых Ф, м | hвых МКЭ, м | Небаланс |"));
    page.Line(QStringLiteral("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"));
}

struct Bar {
    double closed, fem;
};

// How the check's iteration solved its steps: the solver on the check's own mesh and settings.
fem::SolverState SolverCounts(const DamParams &dam) {
    const fem::SectionModel model(dam, {});
    const fem::FemMesh mesh = fem::MeshSection(model.Plan());
    std::vector<double> k;
    for (fem::Zone z : mesh.zones) k.push_back(model.Permeability(z));
    fem::SeepageSolver solver(mesh, k, model.Conditions(mesh), fem::SolverSettingsFor(dam, {}));
    return solver.Solve();
}

// Each type is solved once for both tables: Table 4 rows go out at once, Table 5 rows wait in
// `timing` until Table 4 is closed. `bars` receives one entry per type in type order, which
// DefaultsChart places at x = 1…7.
void Defaults(Page &page, const QDir &out, std::vector<Bar> &bars) {
    CompareHeader(page, QStringLiteral("### Таблица 4. Семь плотин с исходными данными формы ввода (Ф — формулы, МКЭ — "
                                       "проверка; расходы в м³/сут на 1 м)"));
    std::vector<QString> timing;
    for (int type = 1; type <= kDamTypeCount; ++type) {
        const DamParams dam = Defaults(type);
        const Closed c = RunClosed(dam);
        const FemRun f = RunFem(dam);
        CompareRow(page, QString::number(type), c, f);
        bars.push_back({c.res.QTotal, f.r.QTotal});
        const fem::SolverState st = SolverCounts(dam);
        timing.push_back(QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 |")
                             .arg(type)
                             .arg(f.r.nodeCount)
                             .arg(f.r.elementCount)
                             .arg(f.r.iterations)
                             .arg(st.factorisations)
                             .arg(st.picardFactorisations)
                             .arg(st.krylovIterations)
                             .arg(Dec(f.r.transition, 3)));
        DrawSection(dam, &c, f,
                    {QStringLiteral("Тип %1. %2 (исходные данные формы)")
                         .arg(type)
                         .arg(QString::fromUtf8(kDamTypeCaptions[type - 1])),
                     out.filePath(QStringLiteral("default_type%1.png").arg(type)),
                     false,
                     {},
                     {}});
        if (type == 7) {
            SeepageResults extents;
            seepage::PictureExtents(dam, extents);
            const SectionGeometry g = SectionGeometryOf(dam);
            SectionView mesh{QStringLiteral("Тип 7: сетка у верхового откоса, экрана и зуба (исходные данные формы)"),
                             out.filePath(QStringLiteral("mesh_type7.png")),
                             true,
                             {},
                             {}};
            mesh.zoom = true;
            // Zoom from 4 m before screenToeX to 14 m past toeX, and from the bottom of the first
            // foundation layer to 1.12 times the dam's height.
            mesh.zoomX0 = g.screenToeX - 4, mesh.zoomX1 = g.toeX + 14;
            mesh.zoomY0 = -dam.Layer1Thick, mesh.zoomY1 = 1.12 * dam.DamHeight;
            DrawSection(dam, &c, f, mesh);
        }
    }
    page.Line();
    page.Line(QStringLiteral("### Таблица 5. Сетка и итерации для плотин таблицы 4"));
    page.Line();
    page.Line(
        QStringLiteral("| Тип | Узлов | Треугольников | Шагов (Пикар и Ньютон) | LU-разложений | Разложений Холецкого "
                       "| Итераций GMRES | Переходная зона, м |"));
    page.Line(QStringLiteral("|---:|---:|---:|---:|---:|---:|---:|---:|"));
    for (const QString &row : timing) page.Line(row);
    page.Line();
}

// `n` counts every case, failed ones included, so row numbers match picture names: case 3 draws
// spread_03.png. Only fem::FemError is caught, around the FEM run and its picture, and becomes a
// row carrying the message; RunClosed runs outside the try, so its exceptions reach main.
void Spread(Page &page, const QDir &out) {
    CompareHeader(
        page,
        QStringLiteral(
            "### Таблица 6. Разброс реалистичных плотин (первая цифра — тип; остальное — от исходных данных формы)"));
    int n = 0;
    for (const Case &c : SpreadCases()) {
        ++n;
        const Closed cl = RunClosed(c.dam);
        try {
            const FemRun f = RunFem(c.dam);
            CompareRow(page, QStringLiteral("%1. %2").arg(n).arg(c.name), cl, f);
            DrawSection(
                c.dam, &cl, f,
                {QStringLiteral("Случай %1 (тип %2): %3").arg(n).arg(DamTypeNumber(c.dam.DamType)).arg(c.name.mid(3)),
                 out.filePath(QStringLiteral("spread_%1.png").arg(n, 2, 10, QLatin1Char('0'))),
                 false,
                 {},
                 {}});
        } catch (const fem::FemError &e) {
            page.Line(
                QStringLiteral("| %1. %2 | МКЭ: %3 |||||||||||| ").arg(n).arg(c.name, QString::fromUtf8(e.what())));
        }
    }
    page.Line();
}

// Mesh convergence and mass balance of the seven default dams.
void Convergence(Page &page, const QDir &out) {
    // Element size is DamHeight/div, e.g. 2, 1, 0.5 and 0.25 m for a 10 m dam; each run's node
    // count and time go to stderr as progress.
    const double divisions[] = {5, 10, 20, 40};
    page.Line(
        QStringLiteral("### Таблица 9. Сгущение сетки: Qобщ МКЭ при размере элемента H/5 … H/40 (H — высота плотины)"));
    page.Line();
    page.Line(
        QStringLiteral("| Тип | H/5 | H/10 (по умолчанию) | H/20 | H/40 | Δ H/10→H/20, % | Δ H/20→H/40, % | Узлов при "
                       "H/40 | Наибольший небаланс |"));
    page.Line(QStringLiteral("|---:|---:|---:|---:|---:|---:|---:|---:|---:|"));
    std::vector<std::vector<double>> series;
    for (int type = 1; type <= kDamTypeCount; ++type) {
        const DamParams dam = Defaults(type);
        std::vector<double> q;
        int nodes = 0;
        double worstBalance = 0;
        for (double div : divisions) {
            fem::FemOptions o;
            o.elementSize = dam.DamHeight / div;
            const FemRun f = RunFem(dam, o);
            q.push_back(f.r.QTotal);
            // After the loop `nodes` holds the finest run's count, the H/40 column of the row.
            nodes = f.r.nodeCount;
            worstBalance = std::max(worstBalance, f.r.massBalanceError);
            std::fprintf(stderr, "convergence type %d H/%g: %d nodes, %.2f s\n", type, div, f.r.nodeCount, f.seconds);
        }
        // The Δ columns compare H/20 with H/10 and H/40 with H/20, the finer mesh as Pct's first
        // argument each time.
        page.Line(QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 |")
                      .arg(type)
                      .arg(Dec(q[0], 4), Dec(q[1], 4), Dec(q[2], 4), Dec(q[3], 4), Pct(q[2], q[1]), Pct(q[3], q[2]))
                      .arg(nodes)
                      .arg(QString::number(worstBalance, 'e', 1)));
        series.push_back(q);
    }
    page.Line();

    // The chart: each type's QTotal against its finest-mesh value.
    double lo = 0, hi = 0;
    for (const auto &q : series)
        for (double v : q) {
            lo = std::min(lo, 100 * (v / q.back() - 1));
            hi = std::max(hi, 100 * (v / q.back() - 1));
        }
    const double pad = 0.1 * (hi - lo);
    // x from 0.8 to 4.2 frames the four mesh positions 1…4; two legend rows hold the seven
    // entries.
    Chart plot(1000, 0.8, 4.2, lo - pad, hi + pad, 420, 2, 0);
    plot.Title(QStringLiteral("Сходимость по сетке: Qобщ МКЭ относительно самой мелкой сетки (H/40)"));
    plot.XLabel(QStringLiteral("размер элемента в теле плотины"));
    plot.YLabel(QStringLiteral("Qобщ / Qобщ(H/40) − 1, %"));
    plot.XTicks({{1, QStringLiteral("H/5")},
                 {2, QStringLiteral("H/10")},
                 {3, QStringLiteral("H/20")},
                 {4, QStringLiteral("H/40")}});
    plot.Grid();
    const QColor colours[] = {QColor(31, 119, 180),  QColor(255, 127, 14), QColor(44, 160, 44),  QColor(214, 39, 40),
                              QColor(148, 103, 189), QColor(140, 86, 75),  QColor(227, 119, 194)};
    std::vector<Chart::LegendEntry> legend;
    for (std::size_t t = 0; t < series.size(); ++t) {
        ChartPoints pts;
        // The i-th division, H/5, H/10, H/20 or H/40, sits at x = 1 + i under the matching tick.
        for (std::size_t i = 0; i < series[t].size(); ++i)
            pts.push_back({1.0 + i, 100 * (series[t][i] / series[t].back() - 1)});
        plot.Line(pts, Pen(colours[t], 2));
        for (const auto &[x, y] : pts) plot.Dot(x, y, colours[t], 3.5);
        legend.push_back({QStringLiteral("тип %1").arg(t + 1), Pen(colours[t], 2), QColor(), true});
    }
    // A black reference line at 0 across the whole x range, drawn after the series.
    plot.Line({{0.8, 0}, {4.2, 0}}, QPen(Qt::black, 1));
    plot.Axes();
    plot.Legend(legend);
    plot.Save(out.filePath(QStringLiteral("convergence.png")));
}

// Confined flow under a flat impervious base on a pervious layer of depth T: the exact solution by
// conformal mapping, q = k·H·K(λ')/(2·K(λ)) with λ = tanh(π·B/(4·T)), against the FEM with a body
// practically impervious and against the program's one-layer formula.
void FlatBase(Page &page) {
    page.Line(
        QStringLiteral("### Таблица 7. Напорный поток под плоским водонепроницаемым основанием шириной B = 27,5 м на "
                       "слое мощностью T (H = 4 м, k = 10 м/сут)"));
    page.Line();
    page.Line(
        QStringLiteral("| T, м | T/B | Точное (конформное отображение) | МКЭ (тело k = 10⁻⁶) | МКЭ − точное, % | "
                       "Формула программы | Формула − точное, % |"));
    page.Line(QStringLiteral("|---:|---:|---:|---:|---:|---:|---:|"));
    for (double t : {1.0, 2.5, 5.0, 10.0, 20.0}) {
        const DamParams dam = Defaults(3, [t](DamParams &d) {
            d.Layer1Thick = t;
            d.BodyK = 1e-6;
        });
        // Full base width of the trapezoid, (m1 + m2)·H plus the crest; with the body's k at 10⁻⁶
        // nearly all flow passes the foundation, so both the FEM's QFound and the program's
        // LayeredFoundation are set against the exact flat-base discharge for T from 1 to 20 m.
        const double base = (dam.UpSlope + dam.DownSlope) * dam.DamHeight + dam.CrestWidth;
        const double head = dam.UpLevel - dam.DownLevel;
        const double exact = seepage::exact::FlatBaseDischarge(dam.Layer1K, head, base, t);
        const FemRun f = RunFem(dam);
        const double formula = seepage::LayeredFoundation(dam);
        page.Line(QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 |")
                      .arg(Dec(t, 1), Dec(t / base, 3), Dec(exact, 3), Dec(f.r.QFound, 3), Pct(f.r.QFound, exact),
                           Dec(formula, 3), Pct(formula, exact)));
    }
    page.Line();
}

// The screen the check models (ScreenThick normal to the slope, as the formulas read it) against the
// picture's band (ScreenThick wide horizontally, √(m² + 1) times thinner): the FEM run both ways.
void ScreenGeometry(Page &page) {
    page.Line(QStringLiteral(
        "### Таблица 8. Экран: толщина по нормали к откосу (модель проверки) и по горизонтали (как на рисунке)"));
    page.Line();
    page.Line(QStringLiteral(
        "| Случай | Qобщ Ф | МКЭ, толщина по нормали (модель проверки) | Δ, % | МКЭ, экран как на рисунке | Δ, % |"));
    page.Line(QStringLiteral("|---|---:|---:|---:|---:|---:|"));
    struct ScreenCase {
        const char *name;
        int type;
        double screenK;
    };
    for (const ScreenCase &sc :
         {ScreenCase{"тип 2, kт/kэ = 143 (форма)", 2, 0.07}, ScreenCase{"тип 2, kт/kэ = 10", 2, 1.0},
          ScreenCase{"тип 2, kт/kэ = 1000", 2, 0.01}, ScreenCase{"тип 5 (форма)", 5, 0.07}}) {
        // Closed-form results come from `normal` only; `drawn` divides ScreenThick by √(1 + m²),
        // e.g. m = 3 turns 1 m into about 0.316 m, and both FEM totals are compared with the same
        // formula value.
        const DamParams normal = Defaults(sc.type, [&](DamParams &d) { d.ScreenK = sc.screenK; });
        const DamParams drawn = Defaults(sc.type, [&](DamParams &d) {
            d.ScreenK = sc.screenK;
            d.ScreenThick /= std::sqrt(1 + d.UpSlope * d.UpSlope);
        });
        const Closed c = RunClosed(normal);
        const double a = RunFem(normal).r.QTotal, b = RunFem(drawn).r.QTotal;
        page.Line(QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |")
                      .arg(QString::fromUtf8(sc.name), Dec(c.res.QTotal, 3), Dec(a, 3), Pct(c.res.QTotal, a), Dec(b, 3),
                           Pct(c.res.QTotal, b)));
    }
    page.Line();
}

// How much the model's own parameters move the answer: the transition width and the extent of
// the foundation.
void Sensitivity(Page &page) {
    page.Line(
        QStringLiteral("### Таблица 10. Ширина переходной зоны относительной проницаемости (доля высоты плотины)"));
    page.Line();
    page.Line(QStringLiteral("| Тип | 0,04·H | 0,02·H | 0,01·H (по умолчанию) | 0,005·H | Δ 0,01→0,005, % |"));
    page.Line(QStringLiteral("|---:|---:|---:|---:|---:|---:|"));
    // Transition width as a share of DamHeight, from 0.04 down to 0.005; the last column compares
    // the finest (q[3]) with the default 0.01 (q[2]).
    for (int type : {1, 2, 5}) {
        const DamParams dam = Defaults(type);
        std::vector<double> q;
        for (double share : {0.04, 0.02, 0.01, 0.005}) {
            fem::FemOptions o;
            o.transition = share * dam.DamHeight;
            q.push_back(RunFem(dam, o).r.QTotal);
        }
        page.Line(QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |")
                      .arg(type)
                      .arg(Dec(q[0], 4), Dec(q[1], 4), Dec(q[2], 4), Dec(q[3], 4), Pct(q[3], q[2])));
    }
    page.Line();
    page.Line(QStringLiteral("### Таблица 11. Протяженность основания за плотиной (в ширинах основания плотины B)"));
    page.Line();
    page.Line(QStringLiteral("| Тип | 1·B | 2·B (по умолчанию) | 4·B | 8·B | Δ 2B→8B, % |"));
    // (type 5 here with a 10 m foundation; the others as the form gives them)
    page.Line(QStringLiteral("|---:|---:|---:|---:|---:|---:|"));
    // Type 5 comes last and alone gets a 10 m first layer. Each extent is the larger of bases·B
    // and fem::kMinExtentDepths times the foundation's thickness, so for small multiples the
    // minimum can win and neighbouring columns can repeat; the last column compares 8B (q[3]) with
    // 2B (q[1]).
    for (int type : {3, 4, 6, 5}) {
        const DamParams dam = Defaults(type, [type](DamParams &d) {
            if (type == 5) d.Layer1Thick = 10;  // a thick foundation, where the far ends matter most
        });
        const double base = (dam.UpSlope + dam.DownSlope) * dam.DamHeight + dam.CrestWidth;
        std::vector<double> q;
        for (double bases : {1.0, 2.0, 4.0, 8.0}) {
            fem::FemOptions o;
            o.upstreamExtent = o.downstreamExtent =
                std::max(bases * base, fem::kMinExtentDepths * (dam.Layer1Thick + dam.Layer2Thick));
            q.push_back(RunFem(dam, o).r.QTotal);
        }
        page.Line(QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |")
                      .arg(type)
                      .arg(Dec(q[0], 4), Dec(q[1], 4), Dec(q[2], 4), Dec(q[3], 4), Pct(q[3], q[1])));
    }
    page.Line();
}

void DefaultsChart(const std::vector<Bar> &bars, const QDir &out) {
    double hi = 0;
    for (const Bar &b : bars) hi = std::max({hi, b.closed, b.fem});
    // The y range tops out at 1.15 times the tallest bar, leaving room for the labels above the
    // bars.
    Chart plot(1000, 0.4, 7.6, 0, hi * 1.15, 380, 1, 0);
    plot.Title(QStringLiteral("Общий фильтрационный расход семи плотин с исходными данными формы"));
    plot.XLabel(QStringLiteral("тип плотины"));
    plot.YLabel(QStringLiteral("Qобщ, м³/сут на 1 м"));
    std::vector<Chart::Tick> ticks;
    for (int t = 1; t <= 7; ++t) ticks.push_back({double(t), QString::number(t)});
    plot.XTicks(ticks);
    plot.Grid();
    const QColor closed(70, 110, 200), fem(220, 70, 60);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // Each type's pair sits around x = 1 + i: formulas from x − 0.36 to x − 0.02, FEM from x +
        // 0.02 to x + 0.36, with a 0.04 gap between them.
        const double x = 1.0 + i;
        plot.Fill({{x - 0.36, 0}, {x - 0.02, 0}, {x - 0.02, bars[i].closed}, {x - 0.36, bars[i].closed}}, closed,
                  QPen(Qt::black, 0.8));
        plot.Fill({{x + 0.02, 0}, {x + 0.36, 0}, {x + 0.36, bars[i].fem}, {x + 0.02, bars[i].fem}}, fem,
                  QPen(Qt::black, 0.8));
        // The labels go straight through the painter: Pct of formulas against FEM, centred in a
        // 120 × 16 pixel box whose top is 20 pixels above the taller bar of the pair.
        QPainter &p = plot.Painter();
        p.setFont(Chart::Font(12));
        p.setPen(Qt::black);
        const QPointF top = plot.Map(x, std::max(bars[i].closed, bars[i].fem));
        p.drawText(QRectF(top.x() - 60, top.y() - 20, 120, 16), Qt::AlignCenter,
                   Pct(bars[i].closed, bars[i].fem) + QStringLiteral(" %"));
    }
    // Axes after the bars so the frame lies over their bases; each legend entry has no pen, only a
    // fill swatch.
    plot.Axes();
    plot.Legend({{QStringLiteral("по формулам программы"), QPen(Qt::NoPen), closed},
                 {QStringLiteral("МКЭ"), QPen(Qt::NoPen), fem}});
    plot.Save(out.filePath(QStringLiteral("defaults_qtotal.png")));
}

}  // namespace

int main(int argc, char **argv) {
    // The offscreen platform is chosen unless QT_QPA_PLATFORM is already set, so the tool runs
    // without a display; QGuiApplication must exist before fonts and text are drawn on the charts'
    // images.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Output folder from the first argument, otherwise docs/validation relative to the working
    // directory, created with its parents when missing.
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/validation"));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(out.path()));
        return 1;
    }
    Page page;
    std::vector<Bar> bars;
    // Sections run in page order. Any std::exception stops the run with status 1 before tables.md
    // is written, though pictures already saved stay in the folder.
    try {
        Block(page);
        Rectangular(page, out);
        Defaults(page, out, bars);
        DefaultsChart(bars, out);
        Spread(page, out);
        FlatBase(page);
        ScreenGeometry(page);
        Convergence(page, out);
        Sensitivity(page);
        page.text += FlowNetTables(out);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // The Markdown goes both to stdout and to tables.md; "wb" keeps the bytes unchanged, and
    // encodeName gives the path in the file system's encoding.
    std::fputs(page.text.c_str(), stdout);
    const QString tables = out.filePath(QStringLiteral("tables.md"));
    if (FILE *f = std::fopen(QFile::encodeName(tables).constData(), "wb")) {
        std::fputs(page.text.c_str(), f);
        std::fclose(f);
    } else {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(tables));
        return 1;
    }
    return 0;
}
