// The picture's file formats: BMP (the design's), PNG and SVG, chosen by the file's extension.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

#include "seepage/DamParams.h"
#include "seepage/Seepage.h"
#include "render/Section.h"

enum class PictureFormat { Bmp, Png, Svg };

// The format that the name's extension (in any case of letters) says; none for another one.
std::optional<PictureFormat> PictureFormatOfName(const QString &path);
// The name a picture is saved under: the name chosen when its extension names a format, else
// the name with the extension of `selected` appended, so that the file is what its name says.
QString PictureFileName(const QString &path, PictureFormat selected);
const char *PictureExtension(PictureFormat format);

// The bytes of the file: BMP and PNG of `picture`; SVG of the same section drawn anew as
// vectors for `picture`'s size. Empty when the picture cannot be encoded.
// `layers` are what was drawn under and over the section in `picture`, drawn again into the SVG.
QByteArray EncodeSectionPicture(const QImage &picture, const DamParams &dam, const SeepageResults &res,
                                PictureFormat format, const SectionLayers &layers = {});
