// The recent dam files in the settings: newest first, no repeats, at most eight.
#include "RecentFiles.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const char *const kKey = "RecentFiles";

// A list edited elsewhere (another program, the user's editor) may hold anything: it is taken
// as the paths it names, without blanks and repeats, cut to the limit.
QStringList Cleaned(const QStringList &stored) {
    QStringList files;
    for (const QString &f : stored)
        if (!f.isEmpty() && !files.contains(f) && files.size() < RecentFiles::kMaxFiles) files << f;
    return files;
}

void Store(QSettings &settings, const QStringList &files) {
    settings.setValue(kKey, files);
    settings.sync();
}

}  // namespace

QStringList RecentFiles::Files() const {
    QSettings settings;
    return Cleaned(settings.value(kKey).toStringList());
}

void RecentFiles::Add(const QString &path) {
    const QString file = QFileInfo(path).absoluteFilePath();
    QSettings settings;
    QStringList files = settings.value(kKey).toStringList();
    files.removeAll(file);
    files.prepend(file);
    Store(settings, Cleaned(files));
}

void RecentFiles::Remove(const QString &path) {
    QSettings settings;
    QStringList files = settings.value(kKey).toStringList();
    files.removeAll(path);
    Store(settings, Cleaned(files));
}
