// Entry of tervin-calc: the arguments to the engine, its texts to the shell, and the module for
// pictures and the check loaded only by a run that asks for them.
#include <cstdio>

#include "CalcModuleLoader.h"
#include "calc/TervinCalc.h"
#include "platform/Console.h"
#include "platform/Heap.h"
#include "platform/NumText.h"
#include "platform/SystemLocale.h"
#include "platform/TempFileGuard.h"

int main(int argc, char **argv) {
    // Ctrl+C, a closed pipe or a kill in the middle of a run leaves no half-made file behind.
    tempguard::RemoveOnSignals();
    heap::KeepFreedMemory();
    const std::string separator = systemlocale::DecimalSeparator();
    numtext::SetDecimalSeparator(separator);
    StreamSink out(stdout), err(stderr);
    CalcModuleLoader heavy(separator);
    // A long batch on a terminal shows how far it has come; redirected output stays clean.
    const bool terminal = IsTerminal(stderr);
    CalcIo io{out,
              err,
              [terminal](std::size_t done, std::size_t total) {
                  if (!terminal) return;
                  if (total == 0 && done > 0 && done % 1000 == 0) std::fprintf(stderr, "\rРасчет вариантов: %zu", done);
                  if (total >= 500 && (done % (total / 100) == 0 || done == total))
                      std::fprintf(stderr, "\rРасчет вариантов: %zu из %zu%s", done, total, done == total ? "\n" : "");
              },
              [&heavy](const DamParams &dam, const SeepageResults &res, int width, int height,
                       const std::string &path) { return heavy.Module().picture(dam, res, width, height, path); },
              [&heavy](const PlotData &plot) { return heavy.Module().plot(plot); },
              [&heavy](const DamParams &dam, const SeepageResults &res, const ReportRequest &request) {
                  return heavy.Module().report(dam, res, request);
              }};
    io.stdoutFd = fileno(stdout);
    io.fem = [&heavy](const DamParams &dam, const FemSettings &settings) { return heavy.Module().fem(dam, settings); };
    io.load = [&heavy] { return heavy.Load(); };
    io.flowNet = [&heavy](const DamParams &dam, const FemSettings &settings, const std::string &path) {
        return heavy.Module().flowNet(dam, settings, path);
    };
    const int status = RunCalc(ArgumentsUtf8(argc, argv), io);
    heavy.Finish();
    err.Finish();
    return status;
}
