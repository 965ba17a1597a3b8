// Entry of tervin-calc: runs the command and passes its texts and status to the shell.
#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <cstdio>
#include <cstring>
#include <memory>

#include "TervinCalc.h"
#include "platform/Canvas.h"
#include "platform/Console.h"
#include "platform/NumText.h"

int main(int argc, char **argv) {
    // Pictures are drawn with the windows' own component, which needs fonts but no display.
    bool picture = false;
    for (int i = 1; i < argc; ++i) picture |= std::strncmp(argv[i], "--picture", 9) == 0;
    std::unique_ptr<QCoreApplication> owner;
    if (picture) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        owner = std::make_unique<QApplication>(argc, argv);
        InstallFontSubstitutes();
    } else {
        owner = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication &app = *owner;
    numtext::SetDecimalSeparator(QLocale::system().decimalPoint().toStdString());
    QStringList args = app.arguments();
    args.removeFirst();
    // A long batch on a terminal shows how far it has come; redirected output stays clean.
    const bool terminal = IsTerminal(stderr);
    const CalcRun run = RunCalc(args, [terminal](std::size_t done, std::size_t total) {
        if (!terminal || total < 500) return;
        if (done % (total / 100) == 0 || done == total)
            std::fprintf(stderr, "\rРасчет вариантов: %zu из %zu%s", done, total, done == total ? "\n" : "");
    });
    std::fwrite(run.out.data(), 1, run.out.size(), stdout);
    std::fwrite(run.err.data(), 1, run.err.size(), stderr);
    return run.status;
}
