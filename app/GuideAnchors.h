// The anchors of the user guide's headings, named as the guide's own links name them.
#pragma once

#include <QString>
#include <vector>

class QTextDocument;

// The anchor a Markdown link names a heading by: the heading's text in lower case, without
// punctuation, each space a hyphen ("Тип 3. Основание" → "тип-3-основание"), as the guide's
// links are written and as a repository's page names them, so that one file serves both.
QString HeadingAnchor(const QString &heading);

struct GuideHeading {
    int level = 0;
    QString text;
    QString anchor;
    int position = 0;  // of the heading's block in the document
};

// Qt's Markdown reader names no anchors: this gives every heading of `doc` its anchor (a
// repeated one gets "-1", "-2", …) so that links to it and QTextBrowser::scrollToAnchor find it,
// and returns the headings in order.
std::vector<GuideHeading> NameHeadingAnchors(QTextDocument &doc);
