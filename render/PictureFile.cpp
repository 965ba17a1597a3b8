// Encoding the section picture as BMP, PNG or SVG.
#include "PictureFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QSvgGenerator>

#include "imaging/Bitmap.h"
#include "render/Section.h"

// A name that is only a dot and an extension, such as ".png", names no format. PictureFileName
// then appends an extension to it.
std::optional<PictureFormat> PictureFormatOfName(const QString &path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (QFileInfo(path).fileName().startsWith(QLatin1Char('.')) && QFileInfo(path).completeBaseName().isEmpty())
        return std::nullopt;
    if (suffix == QLatin1String("bmp")) return PictureFormat::Bmp;
    if (suffix == QLatin1String("png")) return PictureFormat::Png;
    if (suffix == QLatin1String("svg")) return PictureFormat::Svg;
    return std::nullopt;
}

// Bmp falls out of the switch into the default "bmp".
const char *PictureExtension(PictureFormat format) {
    switch (format) {
    case PictureFormat::Png: return "png";
    case PictureFormat::Svg: return "svg";
    case PictureFormat::Bmp: break;
    }
    return "bmp";
}

// For example, "dam" with Png becomes "dam.png", while "dam.SVG" is kept as it is.
QString PictureFileName(const QString &path, PictureFormat selected) {
    if (PictureFormatOfName(path)) return path;
    return path + QLatin1Char('.') + QLatin1String(PictureExtension(selected));
}

QByteArray EncodeSectionPicture(const QImage &picture, const DamParams &dam, const SeepageResults &res,
                                PictureFormat format, const SectionLayers &layers) {
    // BMP goes to EncodeBitmap, and PNG is saved through QImage into the in-memory buffer.
    if (picture.isNull()) return {};
    if (format == PictureFormat::Bmp) return EncodeBitmap(picture);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (format == PictureFormat::Png) {
        if (!picture.save(&buffer, "PNG")) return {};
        return bytes;
    }
    // Vectors in the pixels the picture was drawn in, whatever the screen's pixel density.
    const QSize size = picture.devicePixelRatio() == 1 ? picture.size() : picture.deviceIndependentSize().toSize();
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(96);
    svg.setTitle(QStringLiteral("Фильтрация через тело грунтовой плотины"));
    // Without one the file says it was made by the toolkit, in English.
    svg.setDescription(QStringLiteral("Поперечное сечение плотины с кривой депрессии"));
    QPainter painter;
    if (!painter.begin(&svg)) return {};
    const bool drawn = DrawSectionVectors(painter, dam, res, size, layers);
    // end() runs even after a failed draw so the generator closes. A failure of either makes the
    // result empty.
    if (!painter.end() || !drawn) return {};
    return bytes;
}
