// The five frames of the graph component, drawn from the plot's layout.
#include "Frame.h"

#include "platform/NumText.h"

namespace {

// Every tick label in every style goes through numtext::TickLabel, so all frames format their
// numbers the same way.
QString Label(double value) { return QString::fromStdString(numtext::TickLabel(value)); }

// Built afresh for each DrawPlotFrame call and holds references to the canvas, layout, window and
// texts, so it must not outlive them. Most positions are multiples of the layout's cell width and
// height, so a frame scales with the picture.
class FramePainter {
public:
    FramePainter(TCanvas &canvas, const PlotMap &map, const PlotTexts &texts, QSize size)
        : c_(canvas), l_(map.layout), w_(map.window), t_(texts), size_(size) {}

    // Function style draws both axes, then a dotted grid of five columns and five rows with dots
    // 10 pixels apart. Each run stops after 60 dots or at its cell limit. When the window is valid
    // it also writes six labels per axis.
    void Function() {
        const double cw = l_.CellWidth, ch = l_.CellHeight;
        Line(TruncInt(1.9 * cw), TruncInt(8.8 * ch), TruncInt(8.7 * cw), TruncInt(8.8 * ch));
        Line(TruncInt(2 * cw), TruncInt(ch - 10), TruncInt(2 * cw), TruncInt(9 * ch));
        // The i loop draws column i's dots upwards from AreaBottom and row i's dots rightwards
        // from AreaLeft.
        for (int i = 1; i <= 5; ++i) {
            for (int j = 1; j <= 60 && ch + 10 * j <= 8.8 * ch; ++j)
                c_.SetPixel(l_.AreaLeft + i * l_.StepX, l_.AreaBottom - 10 * j, Qt::black);
            for (int k = 1; k <= 60 && 2 * cw + 10 * k <= 8 * cw; ++k)
                c_.SetPixel(l_.AreaLeft + 10 * k, l_.AreaBottom - i * l_.StepY, Qt::black);
        }
        if (w_.Valid()) {
            static constexpr double kColumns[] = {0, 1.2, 2.4, 3.6, 4.8, 6};
            static constexpr double kRows[] = {0.8, 2.4, 3.9, 5.4, 7.0, 8.5};
            const int x0 = TruncInt(2 * cw - 18);
            for (int n = 0; n <= 5; ++n) {
                // The last label takes xmax itself instead of the interpolated value, so rounding
                // cannot alter the end label. For example, xmin 0 and xmax 10 give 0, 2, 4, 6, 8
                // and 10.
                const double value = n == 5 ? w_.xmax : w_.xmin + (w_.xmax - w_.xmin) * n / 5;
                Text(x0 + TruncInt(kColumns[n] * cw), TruncInt(9 * ch), Label(value));
            }
            for (int n = 0; n <= 5; ++n) {
                // Rows are listed top to bottom, so the y labels start at ymax and end at ymin
                // exactly.
                const double value = n == 5 ? w_.ymin : w_.ymax - (w_.ymax - w_.ymin) * n / 5;
                Text(TruncInt(2 * cw - 48), TruncInt(kRows[n] * ch), Label(value));
            }
        }
        Text(TruncInt(2 * cw), TruncInt(9.6 * ch), t_.text1);
        Text(TruncInt(2 * cw), TruncInt(10.1 * ch), t_.text2);
        // ystroca sits above the y axis and xstroca to the right of the last x label.
        Text(TruncInt(2 * cw - 48), TruncInt(0.3 * ch), t_.ystroca);
        Text(TruncInt(2 * cw - 18 + 7.2 * cw), TruncInt(9 * ch), t_.xstroca);
    }

    // Frame and Space only place the four texts, each style in its own positions, and draw no
    // lines.
    void Frame() {
        const double cw = l_.CellWidth, ch = l_.CellHeight;
        Text(TruncInt(3.5 * cw), TruncInt(0.1 * ch), t_.text1);
        Text(TruncInt(0.1 * cw), TruncInt(9.3 * ch), t_.text2);
        Text(TruncInt(5 * cw), TruncInt(9.3 * ch), t_.xstroca);
        Text(TruncInt(7.9 * cw), TruncInt(9.3 * ch), t_.ystroca);
    }

    void Space() {
        const double cw = l_.CellWidth, ch = l_.CellHeight;
        Text(TruncInt(6 * cw), TruncInt(0.3 * ch), t_.text1);
        Text(TruncInt(2 * cw), TruncInt(9.3 * ch), t_.text2);
        Text(TruncInt(0.2 * cw), TruncInt(0.3 * ch), t_.ystroca);
        Text(TruncInt(7.5 * cw), TruncInt(9.3 * ch), t_.xstroca);
    }

    void Lines() {
        const double cw = l_.CellWidth, ch = l_.CellHeight;
        // Eight horizontal lines, StepY apart, going up from AreaBottom.
        for (int j = 0; j <= 7; ++j)
            Line(l_.AreaLeft, l_.AreaBottom - j * l_.StepY, l_.AreaRight, l_.AreaBottom - j * l_.StepY);
        Text(TruncInt(0.2 * cw), TruncInt(9.1 * ch), t_.text1);
        Text(TruncInt(0.2 * cw), TruncInt(9.4 * ch), t_.text2);
        Text(TruncInt(3.5 * cw), TruncInt(0.2 * ch), t_.ystroca);
        Text(TruncInt(8.5 * cw), TruncInt(9.3 * ch), t_.xstroca);
    }

    // Font sizes follow the picture height. At a height of 600, s is 8, the title is 15, the scale
    // texts are 11 and the notes are 9. The method ends with bold at h/75+3.
    void Map() {
        const double cw = l_.CellWidth, ch = l_.CellHeight;
        const int h = size_.height();
        TFont &font = c_.Font;
        if (w_.Valid()) {
            font.Bold = false;
            font.Italic = true;
            const int s = h / 120 + 3;
            font.Size = s;
            // Moving the column left by 8*s keeps the longer labels of a larger font clear of the
            // area.
            const int column = TruncInt(0.8 * cw - 8 * s);
            // The y labels sit 8 pixels above four grid rows, from 3*StepY down to AreaBottom, and
            // divide the window's range into thirds.
            Text(column, l_.AreaBottom - 3 * l_.StepY - 8, Label(w_.ymax));
            Text(column, l_.AreaBottom - 2 * l_.StepY - 8, Label(w_.ymax - (w_.ymax - w_.ymin) / 3));
            Text(column, l_.AreaBottom - l_.StepY - 8, Label(w_.ymax - (w_.ymax - w_.ymin) * 2 / 3));
            Text(column, l_.AreaBottom - 8, Label(w_.ymin));
            const int a = TruncInt(0.5 * cw - 3 * s);
            const int row = TruncInt(8.9 * ch);
            Text(l_.AreaLeft - a, row, Label(w_.xmin));
            Text(l_.AreaLeft + l_.StepX - a, row, Label(w_.xmin + (w_.ymax - w_.ymin) * 1 / 3));
            static constexpr double kFactors[] = {2.05, 3.15, 4.2};
            for (int n = 2; n <= 4; ++n)
                Text(TruncInt(kFactors[n - 2] * l_.StepX + l_.AreaLeft - a), row,
                     Label(w_.xmin + (w_.ymax - w_.ymin) * n / 3));
        }
        // Each j draws one horizontal and one vertical line, six of each.
        for (int j = 0; j <= 5; ++j) {
            Line(l_.AreaLeft, l_.AreaBottom - j * l_.StepY, l_.AreaRight, l_.AreaBottom - j * l_.StepY);
            const int c = TruncInt(l_.AreaLeft + j * l_.StepX * 1.06);
            Line(c, l_.AreaBottom, c, l_.AreaTop);
        }
        font.Italic = false;
        font.Bold = true;
        font.Size = h / 75 + 7;
        Text(TruncInt(3.5 * cw), TruncInt(0.15 * ch), t_.text1);
        font.Size = h / 75 + 3;
        Text(TruncInt(4 * cw), TruncInt(9.3 * ch), QStringLiteral("Масштаб:"));
        Text(TruncInt(5 * cw), TruncInt(9.3 * ch), t_.xstroca);
        font.Bold = false;
        font.Italic = true;
        font.Size = h / 100 + 3;
        Text(TruncInt(0.1 * cw), TruncInt(9.3 * ch), t_.text2);
        Text(TruncInt(7.5 * cw), TruncInt(9.3 * ch), QStringLiteral("Выполнил:"));
        Text(TruncInt(8.5 * cw), TruncInt(9.3 * ch), t_.ystroca);
        font.Italic = false;
        font.Bold = true;
        font.Size = h / 75 + 3;
    }

private:
    void Text(int x, int y, const QString &text) { c_.TextOut(x, y, text); }
    void Line(int x1, int y1, int x2, int y2) { c_.Polyline(x1, y1, x2, y2); }

    TCanvas &c_;
    const GrLayout &l_;
    const PlotWindow &w_;
    const PlotTexts &t_;
    QSize size_;
};

}  // namespace

// Any style value not matched in the switch draws nothing.
void DrawPlotFrame(TCanvas &canvas, const PlotMap &map, TGrStyle style, const PlotTexts &texts, QSize size) {
    FramePainter p(canvas, map, texts, size);
    switch (style) {
    case grFunction: p.Function(); break;
    case grFrame: p.Frame(); break;
    case grMap: p.Map(); break;
    case grSpace: p.Space(); break;
    case grline: p.Lines(); break;
    }
}
