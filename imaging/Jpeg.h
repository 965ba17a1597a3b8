// Decoding a JPEG picture with libjpeg.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Returns a null image and the reason in `error` when the data are not a readable JPEG.
QImage DecodeJpeg(const QByteArray &data, QString *error = nullptr);
