// Draws the user guide's sketches of the seven dam types into docs/guide/ (the target
// guide-pictures); the results are committed, so that the guide shows what the program draws.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "imaging/Canvas.h"
#include "render/Section.h"
#include "seepage/DamInput.h"
#include "seepage/Seepage.h"

namespace {

// As wide as the guide's window shows a picture whole beside its contents.
const QSize kSketchSize(720, 440);

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fputs("Использование: make-guide-pictures ПАПКА\n", stderr);
        return 1;
    }
    // Drawn the same on every machine: no display, no user's scaling.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (const char *name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"}) qunsetenv(name);
    QGuiApplication app(argc, argv);
    InstallFontSubstitutes();
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "Не удалось создать папку %s\n", argv[1]);
        return 1;
    }
    for (int type = 1; type <= kDamTypeCount; ++type) {
        // The input form's default dam of the type, completed and computed as "Выход" does.
        DamParams dam;
        SetDefaultInputs(dam);
        dam.DamType = DamTypeFromNumber(type);
        SeepageResults res;
        if (CompleteAndValidate(dam) != InputCheck::Ok) return 2;
        Compute(dam, res);
        const QString path = folder.filePath(QStringLiteral("type%1.png").arg(type));
        if (!DrawSectionPicture(dam, res, kSketchSize).save(path, "PNG")) {
            std::fprintf(stderr, "Не удалось записать %s\n", qPrintable(path));
            return 3;
        }
    }
    return 0;
}
