// Entry of tervin-calc: the arguments to the engine, its texts to the shell, and pictures on demand.
#include <QLocale>
#include <cstdio>

#include "CalcPicture.h"
#include "CalcPlot.h"
#include "TervinCalc.h"
#include "platform/Console.h"
#include "platform/Heap.h"
#include "platform/NumText.h"
#include "platform/TempFileGuard.h"

int main(int argc, char **argv) {
    // Ctrl+C, a closed pipe or a kill in the middle of a run leaves no half-made file behind.
    tempguard::RemoveOnSignals();
    heap::KeepFreedMemory();
    SilenceToolkit();
    numtext::SetDecimalSeparator(QLocale::system().decimalPoint().toStdString());
    StreamSink out(stdout), err(stderr);
    CalcPicture picture;
    // A long batch on a terminal shows how far it has come; redirected output stays clean.
    const bool terminal = IsTerminal(stderr);
    CalcIo io{out, err,
              [terminal](std::size_t done, std::size_t total) {
                  if (!terminal) return;
                  if (total == 0 && done > 0 && done % 1000 == 0) std::fprintf(stderr, "\rРасчет вариантов: %zu", done);
                  if (total >= 500 && (done % (total / 100) == 0 || done == total))
                      std::fprintf(stderr, "\rРасчет вариантов: %zu из %zu%s", done, total, done == total ? "\n" : "");
              },
              [&picture](const DamParams &dam, const SeepageResults &res, int width, int height, const std::string &path) {
                  return picture.Draw(dam, res, width, height, path);
              },
              [&picture](const PlotData &plot) {
                  picture.Start();
                  return DrawCalcPlot(plot);
              },
              [&picture](const DamParams &dam, const SeepageResults &res) { return picture.Report(dam, res); }};
    io.stdoutFd = fileno(stdout);
    const int status = RunCalc(ArgumentsUtf8(argc, argv), io);
    err.Finish();
    return status;
}
