// The list of the dam files last opened or saved, kept in the user's settings between runs.
#pragma once

#include <QString>
#include <QStringList>

// The program's only persisted setting. The list is read from the settings before every change
// and written back at once, so that two programs running side by side lose none of each other's
// files and a crash loses nothing.
class RecentFiles {
public:
    static constexpr int kMaxFiles = 8;

    // Newest first, at most kMaxFiles absolute paths.
    QStringList Files() const;
    // Puts the file first (once) and drops the oldest beyond kMaxFiles.
    void Add(const QString &path);
    void Remove(const QString &path);
};
