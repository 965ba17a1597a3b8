// Pen, brush and font state drawn through one kept-open painter.
#include "Canvas.h"

#include <QFont>
#include <QPainter>

TCanvas::TCanvas(QImage *picture) : picture_(picture) {}
TCanvas::~TCanvas() { Flush(); }

void TCanvas::SetPicture(QImage *picture) {
    Flush();
    picture_ = picture;
}

void TCanvas::Flush() {
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
    applied_.reset();
}

QPainter &TCanvas::Painter() {
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(picture_);
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setRenderHint(QPainter::TextAntialiasing, true);
    }
    return *painter_;
}

int TCanvas::PixelSize(int points) {
    // points * 96 / 72, rounded half up, as a font height request on a 96 dpi screen.
    return (points * 96 + 36) / 72;
}

QFont TCanvas::QtFont(const TFont &f) {
    QFont font(f.Name);
    font.setPixelSize(PixelSize(f.Size));
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    return font;
}

void TCanvas::FillRect(int left, int top, int right, int bottom) {
    if (!picture_ || picture_->isNull()) return;
    Painter().fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), Brush.Color);
    if (vector_) vector_->fillRect(QRectF(left, top, right - left, bottom - top), Brush.Color);
}

void TCanvas::Polyline(int x1, int y1, int x2, int y2) {
    // A polyline of length zero marks nothing, whatever the pen's width.
    if (!picture_ || picture_->isNull() || (x1 == x2 && y1 == y2)) return;
    QPainter &p = Painter();
    ApplyPen(p);
    p.drawLine(x1, y1, x2, y2);
    if (vector_) {
        vector_->setPen(p.pen());
        vector_->drawLine(QLineF(x1, y1, x2, y2));
    }
}

void TCanvas::ApplyPen(QPainter &p) {
    if (applied_ == Pen) return;
    QPen pen(Pen.Color);
    pen.setWidth(Pen.Width);
    pen.setStyle(Pen.Style == PenStyle::Dash ? Qt::DashLine : Qt::SolidLine);
    // Square caps close the joints of chained 2-pixel segments as round ones would, at a
    // fraction of the stroking cost.
    pen.setCapStyle(Pen.Width > 1 ? Qt::SquareCap : Qt::FlatCap);
    p.setPen(pen);
    applied_ = Pen;
}

void TCanvas::SetPixel(int x, int y, QColor color) {
    if (!picture_ || x < 0 || y < 0 || x >= picture_->width() || y >= picture_->height()) return;
    Painter().fillRect(x, y, 1, 1, color);
    if (vector_) vector_->fillRect(QRectF(x, y, 1, 1), color);
}

void TCanvas::TextOut(int x, int y, const QString &text) {
    if (!picture_ || picture_->isNull() || text.isEmpty()) return;
    QPainter &p = Painter();
    const QFont font = QtFont(Font);
    p.setFont(font);
    p.setPen(Qt::black);
    applied_.reset();
    const QFontMetrics metrics(font);
    const QRect box(x, y, metrics.horizontalAdvance(text), metrics.height());
    p.fillRect(box, Brush.Color);
    p.drawText(x, y + metrics.ascent(), text);
    if (vector_) {
        // A file's viewer knows nothing of this program's font substitutes and would set the old
        // names in a wider face, running the texts into one another; Arial has the metrics of the
        // face drawn here and is found, or aliased, everywhere.
        QFont named(font);
        named.setFamily(QString::fromLatin1(kVectorFontFamily));
        vector_->setFont(named);
        vector_->fillRect(box, Brush.Color);
        vector_->setPen(Qt::black);
        vector_->drawText(QPointF(x, y + metrics.ascent()), text);
    }
}

void InstallFontSubstitutes() {
    for (const char *name : {"Arial Cyr", "MS Sans Serif", "Arial"})
        QFont::insertSubstitution(QString::fromLatin1(name), QStringLiteral("Liberation Sans"));
}
