// Speed buttons, panels, group frames and fitted read-only fields built from Qt widgets.
#include "Controls.h"

#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleFactory>
#include <QToolButton>

namespace {

// Smallest pixel height a fitted text is shrunk to; below it digits stop being legible.
constexpr int kMinFittedPixels = 7;
// The gap Qt's line edit keeps on each side between its contents rectangle and the text.
constexpr int kLineEditTextGap = 2;

// The width in pixels that a line edit has for its text.
int TextRoom(const QLineEdit *edit) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    return contents.marginsRemoved(edit->textMargins()).width() - 2 * kLineEditTextGap;
}

}  // namespace

QToolButton *NewSpeedButton(QWidget *parent, const char *name, const QString &caption, const char *icon, QSize iconSize,
                            QRect geometry, Qt::ToolButtonStyle style) {
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setIconSize(iconSize);
    button->setToolButtonStyle(style);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(geometry);
    return button;
}

QFrame *NewPanel(QWidget *parent, const char *name, int bevel) {
    auto *panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(bevel);
    return panel;
}

QGroupBox *NewGroupFrame(QWidget *parent, const char *name, const QString &caption) {
    auto *group = new QGroupBox(caption, parent);
    group->setObjectName(QString::fromLatin1(name));
    // The Fusion style puts the caption above the frame and starts the frame below it; Qt's
    // Windows style draws a group box with the caption in the border.
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Windows"))) {
        style->setParent(group);
        group->setStyle(style);
    }
    return group;
}

void SetFittedText(QLineEdit *edit, const QString &text) {
    qsizetype blanks = 0;
    while (blanks < text.size() && text.at(blanks) == QLatin1Char(' ')) ++blanks;
    const QString visible = text.mid(blanks);
    const int room = TextRoom(edit);
    const QFont inherited = edit->parentWidget() ? edit->parentWidget()->font() : edit->font();
    const int normal = QFontInfo(inherited).pixelSize();
    QFont font = inherited;
    int pixels = normal;
    while (pixels > kMinFittedPixels && QFontMetrics(font).horizontalAdvance(visible) > room) {
        font.setPixelSize(--pixels);
    }
    // A default font takes the window's again, should a later text fit at full size.
    edit->setFont(pixels == normal ? QFont() : font);
    edit->setText(text);
    // At the end the text shows right up to its last character; a text too long even for the
    // smallest font shows its first digits instead.
    if (QFontMetrics(edit->font()).horizontalAdvance(visible) > room) edit->setCursorPosition(int(blanks));
    edit->setToolTip(visible);
}
