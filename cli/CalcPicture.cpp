// Starting the toolkit for one picture and encoding it as BMP.
#include "CalcPicture.h"

#include <new>

#include "CalcFem.h"
#include "imaging/Bitmap.h"
#include "imaging/Canvas.h"
#include "render/FlowNet.h"
#include "render/PictureFile.h"
#include "render/Section.h"
#include "report/DamReport.h"

// Every toolkit message, whatever its type, goes to a handler that does nothing.
void SilenceToolkit() {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}

void CalcPicture::Start() {
    // The application is made once; later calls return at once, so Draw, Report and FlowNet can
    // each call this.
    if (!app_) {
        // The picture needs fonts but no display, and must not change with the user's scaling.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The toolkit reads these when the application is built, so they are set first; unset, the
        // picture does not depend on the user's scaling, style or plugin folder.
        for (const char *name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_STYLE_OVERRIDE",
                                 "QT_QPA_PLATFORMTHEME", "QT_QPA_PLATFORM_PLUGIN_PATH"})
            qunsetenv(name);
        // argc_ and argv_ are members because the application keeps referring to them while it
        // lives.
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
        InstallFontSubstitutes();
    }
}

std::string CalcPicture::Draw(const DamParams &dam, const SeepageResults &res, int width, int height,
                              const std::string &path) {
    Start();
    const QImage picture = DrawSectionPicture(dam, res, PictureAreaOf(QSize(width, height)));
    if (picture.isNull()) throw std::bad_alloc();
    // "out.PNG" gives PNG; "out.txt" or a name without extension gives BMP.
    const PictureFormat format = PictureFormatOfName(QString::fromStdString(path)).value_or(PictureFormat::Bmp);
    const QByteArray bytes = EncodeSectionPicture(picture, dam, res, format);
    if (bytes.isEmpty()) throw std::bad_alloc();
    return bytes.toStdString();
}

DrawnFile CalcPicture::Report(const DamParams &dam, const SeepageResults &res, const ReportRequest &request) {
    Start();
    ReportOptions options;
    options.object = QString::fromStdString(request.object);
    options.author = QString::fromStdString(request.author);
    options.fileName = QString::fromStdString(request.fileName);
    DrawnFile file;
    // A refused or failed check ends the report here: the file carries only the error, no bytes.
    if (request.fem) {
        // The thread's kept check is reused, so the same dam and settings are not solved again for
        // the flow net or figures.
        const FemDrawing check = RunFemDrawing(dam, request.femSettings, file.error);
        if (!file.error.empty()) return file;
        options.fem = check.overlay;
        options.strength = CheckStrength(dam, check.gradients, request.strength);
    }
    const QByteArray bytes = DamReportPdf(dam, res, QDate::currentDate(), options);
    if (bytes.isEmpty()) throw std::bad_alloc();
    file.bytes = bytes.toStdString();
    return file;
}

DrawnFile CalcPicture::FlowNet(const DamParams &dam, const FemSettings &settings, const std::string &path) {
    Start();
    DrawnFile file;
    const FemDrawing check = RunFemDrawing(dam, settings, file.error);
    if (!file.error.empty()) return file;
    const QByteArray bytes = EncodeFlowNet(
        dam, check.overlay, FlowNetFormatOfName(QString::fromStdString(path)).value_or(FlowNetFormat::Png));
    if (bytes.isEmpty()) throw std::bad_alloc();
    file.bytes = bytes.toStdString();
    return file;
}
