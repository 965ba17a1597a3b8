// The frame and the full cross-section at 1920 x 1080 beside the same drawing done straight
// with QPainter on a QImage.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <cmath>
#include <cstdlib>

#include "graph/Grfunc.h"
#include "seepage/DamInput.h"
#include "picture/Section.h"
#include "imaging/Canvas.h"

namespace {

// Every benchmark draws at this size: the TGrFunction is resized to it and each QImage is made at
// it, so the wrapped and the direct drawing cover the same pixels.
constexpr int kW = 1920, kH = 1080;

// The same amount of work as the grFunction frame: a fill, two axes, the dots, twelve labels
// and four captions.
void DirectFrame(QImage &img) {
    QPainter p(&img);
    p.fillRect(img.rect(), Qt::white);
    p.setPen(Qt::black);
    p.drawLine(364, 864, 1670, 864);
    p.drawLine(384, 88, 384, 883);
    for (int i = 1; i <= 5; ++i) {
        // Five grid columns at x = 384 + 230·i (614 … 1534) and five rows at y = 864 − 153·i (711
        // … 99), each drawn as 60 single-pixel dots 10 px apart; for i = 1 the column's dots run
        // from y = 854 up to y = 264.
        for (int j = 1; j <= 60; ++j) p.fillRect(384 + i * 230, 864 - 10 * j, 1, 1, Qt::black);
        for (int k = 1; k <= 60; ++k) p.fillRect(384 + 10 * k, 864 - i * 153, 1, 1, Qt::black);
    }
    QFont f("Arial Cyr");
    f.setPixelSize(23);
    f.setBold(true);
    p.setFont(f);
    // n runs from 0 to 15: each 80 × 25 box starts at x = 100 + 100·n, is cleared white, then gets
    // its number with the baseline 20 px below the box top; n = 3 writes 37.5.
    for (int n = 0; n < 16; ++n) {
        const QRect box(100 + n * 100, 900, 80, 25);
        p.fillRect(box, Qt::white);
        p.drawText(box.left(), box.top() + 20, QString::number(n * 12.5));
    }
}

// CompleteAndValidate runs last, after the type and screen are set, so Compute receives completed
// parameters.
DamParams ScreenedDam() {
    DamParams d;
    SetDefaultInputs(d);
    d.DamType = DamType::PerviousScreenCutoff;
    d.ScreenK = 25;  // a screen more pervious than the body: the trace runs all 5000 chords
    CompleteAndValidate(d);
    return d;
}

// The resize stays outside the timed loop, so only DrawFrame is measured; DoNotOptimize on the
// picture's bits keeps the drawing from being dropped.
void BM_DrawFrame(benchmark::State &state) {
    TGrFunction g;
    g.resize(kW, kH);
    for (auto _ : state) {
        g.DrawFrame();
        benchmark::DoNotOptimize(g.Picture().constBits());
    }
}

void BM_DirectFrame(benchmark::State &state) {
    for (auto _ : state) {
        // The image is made inside the loop, so its allocation is timed too.
        QImage img(kW, kH, QImage::Format_RGB32);
        DirectFrame(img);
        benchmark::DoNotOptimize(img.constBits());
    }
}

void BM_SectionPicture(benchmark::State &state) {
    DamParams d = ScreenedDam();
    SeepageResults r;
    // The seepage computation runs once before the loop; each iteration times only
    // PrepareSectionFrame followed by DrawSection on the same results.
    Compute(d, r);
    TGrFunction g;
    g.resize(kW, kH);
    for (auto _ : state) {
        PrepareSectionFrame(g, r);
        DrawSection(g, d, r);
        benchmark::DoNotOptimize(g.Picture().constBits());
    }
}

void BM_DirectSection(benchmark::State &state) {
    for (auto _ : state) {
        QImage img(kW, kH, QImage::Format_RGB32);
        DirectFrame(img);
        QPainter p(&img);
        QPen pen(Qt::blue, 2);
        p.setPen(pen);
        // 5000 chords, each 0.2 px to the left, with y = 300 + √(40·i): i = 10 gives 320 and i =
        // 4999 about 747, while x ends near 500.
        double x = 1500, y = 300;
        for (int i = 0; i < 5000; ++i) {
            const double xn = x - 0.2, yn = 300 + std::sqrt(i * 40.0);
            p.drawLine(QPointF(x, y), QPointF(xn, yn));
            x = xn;
            y = yn;
        }
        for (int i = 0; i < 20; ++i) p.drawLine(400 + i * 50, 200, 500 + i * 50, 700);
        benchmark::DoNotOptimize(img.constBits());
    }
}

BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SectionPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectSection)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    // Qt reads the platform when the QApplication is built, so this must come first; a value
    // already set in the environment is kept, and otherwise the offscreen platform lets the
    // benchmarks run without a display.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // Runs once the application exists and before any benchmark draws text.
    InstallFontSubstitutes();
    // Initialize takes the benchmark's own flags from argc/argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
