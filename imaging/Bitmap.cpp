// Atomic BMP writing through QSaveFile.
#include "Bitmap.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

// QSaveFile writes into a temporary file beside the target. The target is replaced only by the
// commit below, so every early return leaves the old file as it was.
bool SaveBitmap(const QImage &picture, const QString &path, QString *error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    QImageWriter writer(&file, "BMP");
    // RGB32 is written as 24 bits per pixel with rows bottom-up and no colour table.
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB32))) {
        if (error) *error = writer.errorString();
        // Drops the partly written temporary file, so the later destruction of `file` has nothing
        // left to commit.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

QString BitmapFileName(const QString &path) {
    // Only the file name part is tested, in any case: "Ris.BMP" is kept, while "Ris.png" becomes
    // "Ris.png.bmp".
    if (QFileInfo(path).fileName().endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive)) return path;
    return path + QStringLiteral(".bmp");
}

QByteArray EncodeBitmap(const QImage &picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "BMP");
    // A failed encoding gives an empty array rather than the bytes written so far.
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB32))) return {};
    return bytes;
}
