// The Russian texts of the file dialogs' type, size and date columns.
#include "FileListTexts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>
#include <array>

namespace {

// QFileSystemModel's columns.
enum Column { ColName, ColSize, ColType, ColDate };

constexpr qint64 kUnitStep = 1024;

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
}
