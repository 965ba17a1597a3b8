// Entry of tervin-calc: runs the command and passes its texts and status to the shell.
#include <QCoreApplication>
#include <QLocale>
#include <cstdio>

#include "TervinCalc.h"
#include "platform/NumText.h"

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    numtext::SetDecimalSeparator(QLocale::system().decimalPoint().toStdString());
    QStringList args = app.arguments();
    args.removeFirst();
    const CalcRun run = RunCalc(args);
    std::fwrite(run.out.data(), 1, run.out.size(), stdout);
    std::fwrite(run.err.data(), 1, run.err.size(), stderr);
    return run.status;
}
