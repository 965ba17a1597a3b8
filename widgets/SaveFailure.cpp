// The windows' words for a save that failed or was refused.
#include "SaveFailure.h"

#include "platform/FileOut.h"

QString SaveFailureText(const FileOut &out, const QString &path, const QString &failure) {
    return out.NoWriteRight() ? QStringLiteral("Нет прав на запись в файл «%1»!").arg(path) : failure;
}

QString NotRegularFileText(const QString &path) { return QStringLiteral("«%1» — не обычный файл!").arg(path); }
