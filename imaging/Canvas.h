// A drawing surface with pen, brush and font state over a picture, as the windows expect of it.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <memory>
#include <optional>

class QPainter;

enum class PenStyle { Solid, Dash };

struct TPen {
    QColor Color = Qt::black;
    int Width = 1;
    PenStyle Style = PenStyle::Solid;
    bool operator==(const TPen &) const = default;
};

struct TBrush {
    QColor Color = Qt::white;
};

struct TFont {
    QString Name = QStringLiteral("MS Sans Serif");
    bool Bold = false;
    bool Italic = false;
    int Size = 8;  // points at 96 dots per inch
};

// Draws on a picture that it does not own. Pen, brush and font are plain state read at each
// operation. A painter is kept open between operations for speed; Flush() closes it before the
// picture is shown, saved or replaced.
class TCanvas {
public:
    explicit TCanvas(QImage *picture = nullptr);
    ~TCanvas();
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    void SetPicture(QImage *picture);
    // A second painter (an SVG or PDF page) that receives every operation as vectors as well;
    // it stays across SetPicture. Null to stop.
    void SetVectorCopy(QPainter *painter) { vector_ = painter; }
    void Flush();

    TPen Pen;
    TBrush Brush;
    TFont Font;

    void FillRect(int left, int top, int right, int bottom);
    // A line from the first point to the second; nothing when the two are one point.
    void Polyline(int x1, int y1, int x2, int y2);
    void SetPixel(int x, int y, QColor color);
    void TextOut(int x, int y, const QString &text);

    // Pixel height of a font of `points` at 96 dots per inch, rounded half up, so that 8 points are
    // 11 pixels and 7 points 9 pixels on every machine and the texts keep their places in the frame.
    static int PixelSize(int points);
    // The font that texts are written in for `font`.
    static QFont QtFont(const TFont &font);

private:
    QPainter &Painter();
    void ApplyPen(QPainter &p);
    QImage *picture_ = nullptr;
    QPainter *vector_ = nullptr;
    std::unique_ptr<QPainter> painter_;
    // The pen last handed to the painter, so that a run of segments in one pen sets it once.
    std::optional<TPen> applied_;
};

// Makes the Windows font names that the windows ask for resolve to a metric-compatible font with Cyrillic.
void InstallFontSubstitutes();

// The family written into SVG and PDF pages for every text: the one the substitutes resolve to has
// Arial's metrics, and Arial is what other programs find under this name.
inline constexpr const char *kVectorFontFamily = "Arial";
