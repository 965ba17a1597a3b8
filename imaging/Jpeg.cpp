// libjpeg decoding with an error manager that returns instead of ending the process.
#include "Jpeg.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

struct JpegError {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr cinfo) {
    auto *err = reinterpret_cast<JpegError *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void Quiet(j_common_ptr, int) {}

// Only plain C data live in this frame, so the long jump of an error skips no destructor;
// the image it fills belongs to the caller.
bool Decode(jpeg_decompress_struct *cinfo, JpegError *err, const QByteArray *data, QImage *out) {
    if (setjmp(err->jump)) return false;
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char *>(data->constData()),
                 static_cast<unsigned long>(data->size()));
    jpeg_read_header(cinfo, TRUE);
    cinfo->out_color_space = JCS_RGB;
    jpeg_start_decompress(cinfo);
    *out = QImage(static_cast<int>(cinfo->output_width), static_cast<int>(cinfo->output_height), QImage::Format_RGB888);
    if (out->isNull() || cinfo->output_components != 3) return false;
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = out->scanLine(static_cast<int>(cinfo->output_scanline));
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

}  // namespace

QImage DecodeJpeg(const QByteArray &data, QString *error) {
    jpeg_decompress_struct cinfo{};
    JpegError err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnJpegError;
    err.pub.emit_message = Quiet;
    QImage image;
    const bool ok = !data.isEmpty() && Decode(&cinfo, &err, &data, &image);
    jpeg_destroy_decompress(&cinfo);
    if (!ok) {
        if (error) *error = data.isEmpty() ? QStringLiteral("empty data") : QString::fromLocal8Bit(err.message);
        return {};
    }
    return image;
}
