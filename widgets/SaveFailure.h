// The message the windows show for a file that could not be saved.
#pragma once

#include <QString>

class FileOut;

// `failure` ("Не удалось … в файл «…»: …!"), or, for an existing file that the user has no right
// to write, the refusal a shell would give, since no write was tried and there is no reason to add.
QString SaveFailureText(const FileOut &out, const QString &path, const QString &failure);

// The refusal of a pipe, a device or a socket where the windows open or save a document.
QString NotRegularFileText(const QString &path);
