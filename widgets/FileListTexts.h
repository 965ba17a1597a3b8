// FileListTexts: the file dialogs' list of files in Russian where the toolkit leaves it English.
#pragma once

#include <QIdentityProxyModel>

class QFileDialog;

// The toolkit's file list takes its dates and sizes from the system's locale ("14 Dec 2026" under
// the C locale) and names a folder's type in a context that Qt's Russian translation lacks
// ("Folder"); file types come from the MIME database in the system's language. This model stands
// between a non-native file dialog and its list and gives those columns Russian texts; sorting,
// selection and the other columns stay the toolkit's.
class FileListTexts : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit FileListTexts(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;

    // Puts one, owned by the dialog, under a dialog that does not use the native one.
    static void Install(QFileDialog *dialog);
};
