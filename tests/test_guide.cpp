// The user guide: its links and pictures, its sketches against the drawing, and its window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>
#include <set>

#include "app/GuideAnchors.h"
#include "app/GuideWindow.h"
#include "app/Unit1.h"

namespace {

QString GuideFolder() { return QStringLiteral(TERVIN_SOURCE_DIR "/docs"); }

QString ReadText(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A link of the guide as written: its text, its target, and whether it shows a picture.
struct GuideLink {
    QString text, target;
    bool picture = false;
};

// Failures name the link as written, not its bytes.
void PrintTo(const GuideLink &link, std::ostream *out) {
    *out << (link.picture ? "![" : "[") << link.text.toStdString() << "](" << link.target.toStdString() << ")";
}

std::vector<GuideLink> GuideLinks() {
    std::vector<GuideLink> links;
    // Outside code blocks, which show text such as [ПАРАМЕТРЫ] that is no link.
    QString text;
    bool code = false;
    for (const QString &line : ReadText(GuideFolder() + QStringLiteral("/guide.md")).split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("```")))
            code = !code;
        else if (!code)
            text += line + QLatin1Char('\n');
    }
    static const QRegularExpression link(QStringLiteral(R"((!?)\[([^\]]*)\]\(([^)\s]+)\))"));
    for (auto it = link.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        links.push_back({m.captured(2).simplified(), m.captured(3), !m.captured(1).isEmpty()});
    }
    return links;
}

// The anchors of the guide's headings as the window names them on Qt's reading of the file.
std::set<QString> HeadingAnchors() {
    QTextDocument doc;
    doc.setMarkdown(ReadText(GuideFolder() + QStringLiteral("/guide.md")));
    std::set<QString> anchors;
    for (const GuideHeading &h : NameHeadingAnchors(doc)) anchors.insert(h.anchor);
    return anchors;
}

class GuideLinkTest : public testing::TestWithParam<GuideLink> {};

}  // namespace

TEST(GuideFile, HasLinksPicturesAndOneSketchPerType) {
    const std::vector<GuideLink> links = GuideLinks();
    int pictures = 0, anchors = 0;
    for (const GuideLink &l : links) (l.picture ? pictures : anchors) += 1;
    EXPECT_GE(anchors, 9);  // the contents at the top
    for (int type = 1; type <= 7; ++type) {
        const QString sketch = QStringLiteral("guide/type%1.png").arg(type);
        EXPECT_TRUE(std::any_of(links.begin(), links.end(), [&](const GuideLink &l) {
            return l.picture && l.target == sketch;
        })) << sketch.toStdString();
    }
    // The window shows the file as it is in the source tree.
    EXPECT_EQ(ReadText(QStringLiteral(":/help/guide.md")), ReadText(GuideFolder() + QStringLiteral("/guide.md")));
}

// Every internal link names a heading, every picture is in the source tree and in the program.
TEST_P(GuideLinkTest, Resolves) {
    const GuideLink &link = GetParam();
    if (link.picture) {
        EXPECT_TRUE(QFile::exists(GuideFolder() + QLatin1Char('/') + link.target)) << link.target.toStdString();
        EXPECT_FALSE(QImage(QStringLiteral(":/help/") + link.target).isNull()) << link.target.toStdString();
        return;
    }
    ASSERT_TRUE(link.target.startsWith(QLatin1Char('#'))) << "a link out of the guide: " << link.target.toStdString();
    static const std::set<QString> anchors = HeadingAnchors();
    EXPECT_TRUE(anchors.count(link.target.mid(1))) << link.target.toStdString();
    // A link to a heading is written with that heading's words.
    EXPECT_EQ(HeadingAnchor(link.text), link.target.mid(1)) << link.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(GuideLinks, GuideLinkTest, testing::ValuesIn(GuideLinks()),
                         [](const testing::TestParamInfo<GuideLink> &info) {
                             return std::string(info.param.picture ? "picture" : "link") + std::to_string(info.index);
                         });

// The command line's help names the guide where installing puts it, with its sketches beside it.
TEST(GuideFile, CommandLineHelpNamesWhereItIsInstalled) {
    QProcess run;
    run.start(QStringLiteral(TERVIN_CALC_EXE), {QStringLiteral("--help")});
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitCode(), 0);
    const QRegularExpressionMatch named = QRegularExpression(QStringLiteral("Руководство пользователя[^:]*: (/[^ ,]+)"))
                                              .match(QString::fromUtf8(run.readAllStandardOutput()));
    ASSERT_TRUE(named.hasMatch());
    const QString guide = named.captured(1);

    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QProcess install;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESTDIR"), root.path());
    install.setProcessEnvironment(env);
    install.start(QStringLiteral(TERVIN_CMAKE), {QStringLiteral("--install"), QStringLiteral(TERVIN_BINARY_DIR)});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    EXPECT_EQ(ReadText(root.path() + guide), ReadText(GuideFolder() + QStringLiteral("/guide.md")));
    const QString folder = QFileInfo(root.path() + guide).path();
    for (const GuideLink &link : GuideLinks()) {
        if (link.picture) {
            EXPECT_TRUE(QFile::exists(folder + QLatin1Char('/') + link.target)) << link.target.toStdString();
        }
    }
}

TEST(GuideAnchors, NamedAsTheLinksAreWritten) {
    const struct {
        const char *heading, *anchor;
    } cases[] = {
        {"Типы плотин", "типы-плотин"},
        {"Тип 3. Плотина на водопроницаемом основании", "тип-3-плотина-на-водопроницаемом-основании"},
        {"Командная строка tervin-calc", "командная-строка-tervin-calc"},
        {"Файлы, варианты и отчеты", "файлы-варианты-и-отчеты"},
        {"  Ёмкость «бьефа» (м³/сут)  ", "ёмкость-бьефа-м³сут"},
        {"Snake_case и A & B", "snake_case-и-a--b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HeadingAnchor(QString::fromUtf8(c.heading)), QString::fromUtf8(c.anchor)) << c.heading;

    QTextDocument doc;
    doc.setMarkdown(QStringLiteral("# Итог\n\nтекст\n\n## Итог\n\n### Итог\n\nабзац\n"));
    const std::vector<GuideHeading> headings = NameHeadingAnchors(doc);
    ASSERT_EQ(headings.size(), 3u);
    EXPECT_EQ(headings[0].anchor, QStringLiteral("итог"));
    EXPECT_EQ(headings[1].anchor, QStringLiteral("итог-1"));
    EXPECT_EQ(headings[2].anchor, QStringLiteral("итог-2"));
    EXPECT_EQ(headings[2].level, 3);
}

// The committed sketches are what the render core draws now.
TEST(GuideFile, SketchesFollowTheDrawing) {
    QTemporaryDir dir;
    QProcess run;
    run.start(QStringLiteral(TERVIN_GUIDE_PICTURES), {dir.path()});
    ASSERT_TRUE(run.waitForFinished(60000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    for (int type = 1; type <= 7; ++type) {
        const QString name = QStringLiteral("guide/type%1.png").arg(type);
        const QImage drawn(dir.filePath(QStringLiteral("type%1.png").arg(type)));
        const QImage committed(GuideFolder() + QLatin1Char('/') + name);
        ASSERT_FALSE(drawn.isNull());
        EXPECT_TRUE(drawn.convertToFormat(QImage::Format_RGB32) == committed.convertToFormat(QImage::Format_RGB32))
            << name.toStdString() << " is out of date: cmake --build build --target guide-pictures";
    }
}

namespace {

struct MainWindow {
    MainWindow() : form1(dam, res, state, 0) {}
    DamParams dam;
    SeepageResults res;
    AppState state;
    TForm1 form1;

    // F1 as a user presses it in the active main window.
    GuideWindow *PressF1() {
        form1.show();
        QApplication::setActiveWindow(&form1);
        QTest::keyClick(form1.Edits[0], Qt::Key_F1);
        return form1.Guide;
    }
};

QTreeWidgetItem *ContentsItem(GuideWindow *guide, const QString &text) {
    const auto found = guide->Contents->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// The place of the first link to `anchor` in the text, scrolled into view, in the viewport's pixels.
QPoint LinkPoint(GuideWindow *guide, const QString &anchor) {
    QTextDocument *doc = guide->Text->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorHref() != QLatin1Char('#') + anchor) continue;
            QTextCursor cursor(doc);
            cursor.setPosition(it.fragment().position() + 1);
            guide->Text->setTextCursor(cursor);
            guide->Text->ensureCursorVisible();
            return guide->Text->cursorRect(cursor).center();
        }
    }
    return {-1, -1};
}

// Types a word into the focused find field key by key, Cyrillic letters too.
void TypeWord(QWidget *w, const QString &word) {
    for (const QChar c : word)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

}  // namespace

TEST(GuideWindow, F1OpensItAtItsTopAndTheContentsJumpToASection) {
    MainWindow app;
    GuideWindow *guide = app.PressF1();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    EXPECT_EQ(guide->windowTitle(), QStringLiteral("Руководство пользователя"));
    EXPECT_EQ(guide->Text->source(), QUrl(QString::fromLatin1(GuideWindow::kSource)));
    EXPECT_EQ(guide->SectionShown(), QStringLiteral("руководство-пользователя-tervin"));
    // The pictures are in the document, from the program's resources.
    EXPECT_FALSE(guide->Text->document()
                     ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("qrc:/help/guide/type6.png")))
                     .isNull());

    QTreeWidgetItem *item = ContentsItem(guide, QStringLiteral("Понур"));
    ASSERT_NE(item, nullptr);
    guide->Contents->scrollToItem(item);
    QTest::mouseClick(guide->Contents->viewport(), Qt::LeftButton, {}, guide->Contents->visualItemRect(item).center());
    EXPECT_EQ(guide->SectionShown(), QStringLiteral("понур"));
    EXPECT_GT(guide->Text->verticalScrollBar()->value(), 0);

    // F1 again brings the same window back, where it was.
    QApplication::setActiveWindow(&app.form1);
    EXPECT_EQ(app.PressF1(), guide);
    EXPECT_EQ(guide->SectionShown(), QStringLiteral("понур"));
}

TEST(GuideWindow, AnInternalLinkJumpsToItsHeading) {
    MainWindow app;
    GuideWindow *guide = app.PressF1();
    ASSERT_NE(guide, nullptr);
    guide->resize(1100, 700);
    QApplication::processEvents();
    const QPoint at = LinkPoint(guide, QStringLiteral("пределы-применимости-формул"));
    ASSERT_GE(at.y(), 0);
    ASSERT_EQ(guide->Text->anchorAt(at), QStringLiteral("#пределы-применимости-формул"));
    QTest::mouseClick(guide->Text->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(guide->SectionShown(), QStringLiteral("пределы-применимости-формул"));
    // A link is no way out of the program: the guide stays the guide.
    EXPECT_EQ(guide->Text->source(), QUrl(QString::fromLatin1(GuideWindow::kSource)));
}

TEST(GuideWindow, FindsAWordAndSaysWhenItIsNotThere) {
    MainWindow app;
    GuideWindow *guide = app.PressF1();
    ASSERT_NE(guide, nullptr);
    QApplication::setActiveWindow(guide);
    QTest::keyClick(guide->Text, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(guide->FindEdit->hasFocus() || QApplication::focusWidget() == nullptr);
    TypeWord(guide->FindEdit, QStringLiteral("понур"));
    EXPECT_EQ(guide->FindEdit->text(), QStringLiteral("понур"));
    QTest::keyClick(guide->FindEdit, Qt::Key_Return);
    const QTextCursor first = guide->Text->textCursor();
    EXPECT_EQ(first.selectedText().toLower(), QStringLiteral("понур"));
    EXPECT_TRUE(guide->FindStatus->text().isEmpty());
    QTest::keyClick(guide->FindEdit, Qt::Key_F3);
    EXPECT_GT(guide->Text->textCursor().position(), first.position());
    QTest::keyClick(guide->FindEdit, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(guide->Text->textCursor().position(), first.position());

    // A word the guide does not hold is reported, and the reader keeps their place.
    ASSERT_TRUE(guide->ShowSection(QStringLiteral("понур")));
    const int place = guide->Text->textCursor().position();
    const int scrolled = guide->Text->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    guide->FindEdit->clear();
    TypeWord(guide->FindEdit, QStringLiteral("щзщзщ"));
    QTest::keyClick(guide->FindEdit, Qt::Key_Return);
    EXPECT_EQ(guide->FindStatus->text(), QStringLiteral("не найдено"));
    EXPECT_EQ(guide->Text->textCursor().position(), place);
    EXPECT_EQ(guide->Text->verticalScrollBar()->value(), scrolled);

    // After the last place the search starts from the top again, and says so.
    guide->FindEdit->clear();
    TypeWord(guide->FindEdit, QStringLiteral("Монте-Карло"));
    int found = 0;
    for (int i = 0; i < 20 && guide->FindStatus->text().isEmpty(); ++i, ++found)
        QTest::keyClick(guide->FindEdit, Qt::Key_Return);
    EXPECT_EQ(guide->FindStatus->text(), QStringLiteral("с начала"));
    EXPECT_GE(found, 2);
}
