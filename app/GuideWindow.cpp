// The guide's window: the Markdown read by Qt, anchors named, contents, links and the search.
#include "GuideWindow.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

const char *const GuideWindow::kSource = "qrc:/help/guide.md";

namespace {

// The guide is read for a long time: a larger letter than the windows' 11-pixel one.
constexpr int kGuideFontPixels = 14;
constexpr int kContentsWidth = 330;
const QSize kGuideWindowSize(1180, 760);
// The window takes at most this share of the screen, so that its find field stays in view.
constexpr double kScreenShare = 0.92;

// Qt's Markdown reader sets formulas and examples in a fixed font but without any frame, and
// headings with no space above them: shaded blocks and spaced headings read as a document.
void StyleGuideDocument(QTextDocument &doc) {
    QTextCursor cursor(&doc);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (format.hasProperty(QTextFormat::BlockCodeFence)) {
            format.setBackground(QColor(0xf2, 0xf2, 0xee));
            format.setLeftMargin(12);
            // A long example line wraps rather than widening the whole page.
            format.setNonBreakableLines(false);
        } else if (format.headingLevel() > 0) {
            format.setTopMargin(format.headingLevel() <= 2 ? 18 : 12);
            format.setBottomMargin(6);
        } else {
            continue;
        }
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
}

}  // namespace

GuideWindow::GuideWindow(QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName("GuideWindow");
    setWindowTitle(QStringLiteral("Руководство пользователя"));
    QSize size = kGuideWindowSize;
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * kScreenShare);
    resize(size);

    Contents = new QTreeWidget;
    Contents->setObjectName("GuideContents");
    Contents->setHeaderHidden(true);
    Contents->setColumnCount(1);
    Contents->setRootIsDecorated(false);
    Contents->setIndentation(14);
    Contents->header()->setStretchLastSection(true);

    Text = new QTextBrowser;
    Text->setObjectName("GuideText");
    QFont font = Text->font();
    font.setPixelSize(kGuideFontPixels);
    Text->setFont(font);
    Text->document()->setDefaultFont(font);
    // Links are followed here: inside the guide only, never out to a browser or a file.
    Text->setOpenLinks(false);
    Text->setOpenExternalLinks(false);
    Text->setSource(QUrl(QString::fromLatin1(kSource)), QTextDocument::MarkdownResource);
    headings_ = NameHeadingAnchors(*Text->document());
    StyleGuideDocument(*Text->document());
    connect(Text, &QTextBrowser::anchorClicked, this, &GuideWindow::FollowLink);

    FindBar = new QWidget;
    FindBar->setObjectName("FindBar");
    auto *findLayout = new QHBoxLayout(FindBar);
    findLayout->setContentsMargins(4, 2, 4, 2);
    auto *findLabel = new QLabel(QStringLiteral("Найти:"));
    FindEdit = new QLineEdit;
    FindEdit->setObjectName("FindEdit");
    FindEdit->setPlaceholderText(QStringLiteral("слово; Enter или F3 — следующее, Shift+F3 — предыдущее"));
    FindEdit->installEventFilter(this);
    findLabel->setBuddy(FindEdit);
    auto *next = new QToolButton;
    next->setText(QStringLiteral("Далее"));
    next->setAutoRaise(true);
    next->setFocusPolicy(Qt::NoFocus);
    FindStatus = new QLabel;
    FindStatus->setObjectName("FindStatus");
    FindStatus->setMinimumWidth(120);
    findLayout->addWidget(findLabel);
    findLayout->addWidget(FindEdit, 1);
    findLayout->addWidget(next);
    findLayout->addWidget(FindStatus);
    connect(FindEdit, &QLineEdit::returnPressed, this, [this] { FindNext(); });
    connect(FindEdit, &QLineEdit::textEdited, this, [this] { ShowFindResult(true, false, false); });
    connect(next, &QToolButton::clicked, this, [this] { FindNext(); });

    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    rightLayout->addWidget(Text, 1);
    rightLayout->addWidget(FindBar);
    auto *splitter = new QSplitter;
    splitter->addWidget(Contents);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({kContentsWidth, kGuideWindowSize.width() - kContentsWidth});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    BuildContents();
    connect(Contents, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { ShowSection(item->data(0, Qt::UserRole).toString()); });
    connect(Contents, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { ShowSection(item->data(0, Qt::UserRole).toString()); });

    auto addKey = [this](const QKeySequence &keys, auto slot) {
        auto *action = new QAction(this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
    };
    addKey(QKeySequence(Qt::CTRL | Qt::Key_F), [this] { StartFind(); });
    addKey(QKeySequence(Qt::Key_F3), [this] { FindNext(); });
    addKey(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { FindNext(true); });
    Text->setFocus();
}

// The contents list the chapters and their sections; the guide's title is the window's.
void GuideWindow::BuildContents() {
    std::vector<QTreeWidgetItem *> parents(7, nullptr);
    for (const GuideHeading &h : headings_) {
        QTreeWidgetItem *parent = nullptr;
        for (int level = h.level - 1; level >= 1 && !parent; --level) parent = parents[std::size_t(level)];
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(Contents);
        item->setText(0, h.text);
        item->setToolTip(0, h.text);
        item->setData(0, Qt::UserRole, h.anchor);
        parents[std::size_t(h.level)] = item;
        for (std::size_t deeper = std::size_t(h.level) + 1; deeper < parents.size(); ++deeper)
            parents[deeper] = nullptr;
        items_.push_back(item);
    }
    Contents->expandAll();
}

bool GuideWindow::ShowSection(const QString &anchor) {
    for (std::size_t i = 0; i < headings_.size(); ++i) {
        if (headings_[i].anchor != anchor) continue;
        Text->scrollToAnchor(anchor);
        Contents->setCurrentItem(items_[i]);
        return true;
    }
    return false;
}

QString GuideWindow::SectionShown() const {
    const int top = Text->cursorForPosition(QPoint(4, 4)).position();
    QString shown = headings_.empty() ? QString() : headings_.front().anchor;
    for (const GuideHeading &h : headings_)
        if (h.position <= top) shown = h.anchor;
    return shown;
}

void GuideWindow::FollowLink(const QUrl &url) {
    // A link within the guide names only its anchor, which the browser resolves against the
    // guide's own address; anything else would leave the program.
    const QUrl page = url.adjusted(QUrl::RemoveFragment);
    const bool here = page.isEmpty() || page == Text->source().adjusted(QUrl::RemoveFragment);
    if (here && url.hasFragment()) ShowSection(url.fragment(QUrl::FullyDecoded));
}

void GuideWindow::StartFind() {
    FindBar->show();
    FindEdit->setFocus(Qt::ShortcutFocusReason);
    FindEdit->selectAll();
}

bool GuideWindow::FindNext(bool backward) {
    const QString word = FindEdit->text();
    if (word.isEmpty()) {
        StartFind();
        return false;
    }
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    const QTextCursor before = Text->textCursor();
    const int scrolled = Text->verticalScrollBar()->value();
    bool wrapped = false;
    bool found = Text->find(word, flags);
    if (!found) {
        QTextCursor cursor = Text->textCursor();
        cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        Text->setTextCursor(cursor);
        found = Text->find(word, flags);
        wrapped = found;
    }
    if (!found) {
        // The reader keeps their place.
        Text->setTextCursor(before);
        Text->verticalScrollBar()->setValue(scrolled);
    }
    ShowFindResult(found, wrapped, backward);
    if (found) {
        // The place found stands in the upper third of the text, with what follows it in view,
        // not at the very edge where the text happened to scroll.
        QScrollBar *bar = Text->verticalScrollBar();
        bar->setValue(bar->value() + Text->cursorRect().top() - Text->viewport()->height() / 3);
    }
    return found;
}

void GuideWindow::ShowFindResult(bool found, bool wrapped, bool backward) {
    FindStatus->setText(!found    ? QStringLiteral("не найдено")
                        : wrapped ? (backward ? QStringLiteral("с конца") : QStringLiteral("с начала"))
                                  : QString());
    FindEdit->setStyleSheet(found ? QString() : QStringLiteral("QLineEdit { background: #ffd6d6; }"));
}

// Escape in the find field returns to the text.
bool GuideWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == FindEdit && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        Text->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
