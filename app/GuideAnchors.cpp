// Naming the guide's heading anchors the way its links are written.
#include "GuideAnchors.h"

#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

// The text is trimmed and lower-cased. Letters, digits, marks, "-" and "_" are kept, each space
// becomes "-", and everything else is dropped, tabs included. For example, "Ввод (данные)" gives
// "ввод-данные".
QString HeadingAnchor(const QString &heading) {
    QString anchor;
    for (const QChar c : heading.trimmed().toLower()) {
        if (c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            anchor += c;
        else if (c == QLatin1Char(' '))
            anchor += QLatin1Char('-');
    }
    return anchor;
}

// Blocks at heading level 0 are skipped. A repeated anchor takes the first free suffix, so three
// headings "Итог" become "итог", "итог-1" and "итог-2". The cursor selects the whole block and
// merges in only the anchor properties, which keeps the heading's own formatting.
std::vector<GuideHeading> NameHeadingAnchors(QTextDocument &doc) {
    std::vector<GuideHeading> headings;
    QSet<QString> taken;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level == 0) continue;
        const QString base = HeadingAnchor(block.text());
        QString anchor = base;
        for (int n = 1; taken.contains(anchor); ++n) anchor = base + QLatin1Char('-') + QString::number(n);
        taken.insert(anchor);
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setAnchor(true);
        format.setAnchorNames({anchor});
        cursor.mergeCharFormat(format);
        headings.push_back({level, block.text(), anchor, block.position()});
    }
    return headings;
}
