#pragma once

#include <QString>
#include <QStringList>

// One program to run with its arguments, never through a shell.
struct ShellCommand {
    // The executable: an absolute path, or a name looked up on PATH.
    QString launchPath;
    QStringList arguments;

    bool operator==(const ShellCommand&) const = default;

    // The program and its arguments joined by single spaces, for the log.
    QString commandLine() const;
};
