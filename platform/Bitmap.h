// Saving a picture as an uncompressed 24-bit Windows bitmap, without harming an existing file.
#pragma once

#include <QImage>
#include <QString>

// Writes the picture to `path` through a temporary file that replaces the target only once it
// is complete. On failure returns false with the reason in `error`; the old file stays intact.
bool SaveBitmap(const QImage &picture, const QString &path, QString *error);
