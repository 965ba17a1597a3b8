// Saving a picture as an uncompressed 24-bit Windows bitmap, without harming an existing file.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The picture as the bytes of a BMP file; empty if it cannot be encoded.
QByteArray EncodeBitmap(const QImage &picture);

// Writes the picture to `path` through a temporary file that replaces the target only once it
// is complete. On failure returns false with the reason in `error`; the old file stays intact.
bool SaveBitmap(const QImage &picture, const QString &path, QString *error);

// The name a bitmap is saved under: the name chosen, with ".bmp" appended when its extension is
// another one or none (in any case of letters, ".bmp" is kept), so that the file is what its
// name says.
QString BitmapFileName(const QString &path);
