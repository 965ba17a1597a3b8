// The order of start-up and the guard that always destroys the splash.
#include "Startup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QThreadPool>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "StartOptions.h"
#include "Unit1.h"
#include "Unit4.h"
#include "Unit_Zastav.h"
#include "input/Vvod.h"
#include "picture/Unit3.h"
#include "imaging/Canvas.h"
#include "platform/Console.h"
#include "platform/Heap.h"
#include "platform/RuntimeDir.h"
#include "platform/TempFileGuard.h"
#include "platform/NumText.h"

namespace {

// As tervin-calc, a help that could not be written (a full disk behind standard output) fails.
constexpr int kStdoutFailed = 4;

}  // namespace

void SetApplicationNames() {
    QApplication::setApplicationName(QStringLiteral("Tervin"));
    // With the application's name, where the settings are kept: ~/.config/Tervin/Tervin.conf.
    QApplication::setOrganizationName(QStringLiteral("Tervin"));
}

void InitialiseFramework(QApplication &app) {
    // The name stands in the message boxes' titles and, through the window class, in the task
    // bar. No display name is set: one of its own would also be appended to every window's
    // caption.
    SetApplicationNames();
    QGuiApplication::setDesktopFileName(QStringLiteral("tervin"));
    InstallFontSubstitutes();
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    QApplication::setFont(font);
    numtext::SetDecimalSeparator(QLocale::system().decimalPoint().toStdString());
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/tervin.png")));
}

TForm1 *CreateWindows(unsigned pauseSeconds, const std::function<void(const char *)> &step) {
    auto report = [&](const char *name) {
        if (step) step(name);
    };
    std::unique_ptr<TZastav> splash = std::make_unique<TZastav>();
    splash->ShowNow();
    report("Zastav");
    auto *form1 = new TForm1(Dam, Results, State, pauseSeconds);
    report("Form1");
    form1->Form2 = new TForm2(Dam, State, form1);
    report("Form2");
    form1->Form3 = new TForm3(Dam, Results, State, form1);
    report("Form3");
    form1->Form4 = new TForm4(form1);
    report("Form4");
    splash->hide();
    report("hide");
    splash.reset();
    report("destroy");
    return form1;
}

namespace {

// How long a finite element check abandoned by the closing windows is given to see its cancel flag
// and end by itself, ms: the program still ends within a second of "Выход".
constexpr int kAbandonedCheckMs = 300;

}  // namespace

int LeaveTervin(int status) {
    // The windows' checks have their cancel flags set, and each stage looks at its flag; only
    // Gmsh's meshing and a sparse factorisation run on without looking, for seconds. The
    // application's destructor would wait for them (QCoreApplication waits for its global thread
    // pool), and std::exit would destroy statics they still use (the mesher's session). So when a
    // check is still running after a short grace, the process ends through std::quick_exit, the
    // standard way to end with threads still running: no static destructors, no waiting. Nothing of
    // the user's is lost by it: the windows are gone and every file is written when it is saved;
    // the standard streams are flushed first.
    if (QThreadPool::globalInstance()->waitForDone(kAbandonedCheckMs)) return status;
    std::fflush(nullptr);
    std::quick_exit(status);
}

int RunTervin(int argc, char **argv) {
    // Answered before the toolkit starts: --help and --version need no display.
    std::string out, err;
    if (const auto status = AnswerStartOptions(ArgumentsUtf8(argc, argv), out, err)) {
        std::fputs(out.c_str(), stdout);
        std::fputs(err.c_str(), stderr);
        const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
        return written || *status != 0 ? *status : kStdoutFailed;
    }
    // A save interrupted by a signal leaves no temporary file beside the user's file.
    tempguard::RemoveOnSignals();
    // The dam file's name as the system's bytes: the toolkit's decoding loses those that are not UTF-8.
    const std::string damFile = argc > 1 && argv[1] ? argv[1] : "";
    heap::KeepFreedMemory();
    runtimedir::Prepare();
    QApplication app(argc, argv);
    InitialiseFramework(app);
    std::unique_ptr<TForm1> form1(CreateWindows(3));
    form1->show();
    // `tervin FILE.csv` opens the dam file as "Открыть данные…" would, once the window shows.
    if (!damFile.empty()) form1->OpenDamFile(QString::fromLocal8Bit(damFile.c_str()), damFile);
    const int status = app.exec();
    form1.reset();
    return LeaveTervin(status);
}
