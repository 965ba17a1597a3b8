// The Russian texts of the file dialogs' type, size and date columns.
#include "FileListTexts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QDateTime>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeView>
#include <QLocale>
#include <algorithm>
#include <array>
#include <utility>

namespace {

// QFileSystemModel's columns.
enum Column { ColName, ColSize, ColType, ColDate };

constexpr qint64 kUnitStep = 1024;
// Wide enough for the name column beside the three made wide enough for their texts.
constexpr int kLeastDialogWidth = 820;

QString Type(const QFileInfo &info) {
    if (info.isDir()) return info.isRoot() ? QStringLiteral("Диск") : QStringLiteral("Папка");
    if (info.isFile()) {
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("Файл") : QStringLiteral("Файл ") + suffix.toUpper();
    }
    return info.isSymLink() ? QStringLiteral("Ярлык") : QStringLiteral("Неизвестный");
}

QString Size(qint64 bytes) {
    if (bytes < kUnitStep) {
        // 1 байт, 2 байта, 5 байт, 12 байт, 22 байта.
        const bool few = bytes % 10 >= 2 && bytes % 10 <= 4 && (bytes % 100 < 12 || bytes % 100 > 14);
        return QString::number(bytes) + (few ? QStringLiteral(" байта") : QStringLiteral(" байт"));
    }
    static const std::array<QString, 5> kUnits = {QStringLiteral("КБ"), QStringLiteral("МБ"), QStringLiteral("ГБ"),
                                                  QStringLiteral("ТБ"), QStringLiteral("ПБ")};
    auto size = static_cast<double>(bytes) / kUnitStep;
    std::size_t unit = 0;
    while (size >= kUnitStep && unit + 1 < kUnits.size()) {
        size /= kUnitStep;
        ++unit;
    }
    return QLocale(QLocale::Russian).toString(size, 'f', 1) + QLatin1Char(' ') + kUnits[unit];
}

}  // namespace

FileListTexts::FileListTexts(QObject *parent) : QIdentityProxyModel(parent) {}

QVariant FileListTexts::data(const QModelIndex &index, int role) const {
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid()) return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    switch (index.column()) {
    case ColSize: {
        const QFileInfo info = files->fileInfo(source);
        return info.isFile() ? Size(files->size(source)) : QIdentityProxyModel::data(index, role);
    }
    case ColType:
        return Type(files->fileInfo(source));
    case ColDate:
        return QLocale(QLocale::Russian).toString(files->lastModified(source), QLocale::ShortFormat);
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

void FileListTexts::Install(QFileDialog *dialog) {
    // A native dialog has no list of the toolkit's to put it under.
    if (!dialog->testOption(QFileDialog::DontUseNativeDialog)) return;
    dialog->setProxyModel(new FileListTexts(dialog));
    // The toolkit's columns are cut to "14.12.…" and "Фа…SV": each is made as wide as its longest
    // text can be, measured once rather than over every file of a large folder.
    auto *list = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!list) return;
    const QFontMetrics metrics(list->font());
    const int padding = 3 * metrics.averageCharWidth();
    const QDateTime sample(QDate(2026, 12, 28), QTime(23, 58));
    const std::array<std::pair<int, QString>, 3> widest = {
        std::pair{static_cast<int>(ColSize), QStringLiteral("1023,9 КБ")},
        std::pair{static_cast<int>(ColType), QStringLiteral("Файл XLSX")},
        std::pair{static_cast<int>(ColDate), QLocale(QLocale::Russian).toString(sample, QLocale::ShortFormat)}};
    for (const auto &[column, text] : widest)
        list->header()->resizeSection(column, std::max(list->header()->sectionSize(column),
                                                        metrics.horizontalAdvance(text) + padding));
    dialog->resize(std::max(dialog->width(), kLeastDialogWidth), dialog->height());
}
