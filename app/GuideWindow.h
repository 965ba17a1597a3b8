// The user guide's window: the guide with its pictures, its contents at the side, and a search.
#pragma once

#include <QWidget>
#include <vector>

#include "app/GuideAnchors.h"

class QLabel;
class QLineEdit;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

// Shows docs/guide.md as compiled into the program: no file, network or browser is needed.
class GuideWindow : public QWidget {
    Q_OBJECT
public:
    explicit GuideWindow(QWidget *parent = nullptr);

    // The guide's source in the program's resources.
    static const char *const kSource;

    QTreeWidget *Contents = nullptr;
    QTextBrowser *Text = nullptr;
    QWidget *FindBar = nullptr;
    QLineEdit *FindEdit = nullptr;
    QLabel *FindStatus = nullptr;

    const std::vector<GuideHeading> &Headings() const { return headings_; }
    // Scrolls to the heading with this anchor; false when there is none.
    bool ShowSection(const QString &anchor);
    // The anchor of the heading at the top of the text, or above it.
    QString SectionShown() const;
    // Shows the find field with its text selected, ready for a word.
    void StartFind();
    // The next (or previous) place of the find field's text, from the top again after the last;
    // false, with "не найдено" beside the field, when the guide does not hold it.
    bool FindNext(bool backward = false);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildContents();
    void FollowLink(const QUrl &url);
    void ShowFindResult(bool found, bool wrapped, bool backward);
    std::vector<GuideHeading> headings_;
    std::vector<QTreeWidgetItem *> items_;
};
