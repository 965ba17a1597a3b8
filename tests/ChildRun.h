// Running a test of this binary again in a child process, under an environment of its own.
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// Starts this test binary, offscreen, with `name`=`value` added to its environment and only the
// tests of `filter` run: for what is fixed when the application starts (a scale factor) or ends
// the process (leaving the program).
inline void StartThisBinary(QProcess &child, const QString &name, const QString &value, const QString &filter) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(name, value);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
}
