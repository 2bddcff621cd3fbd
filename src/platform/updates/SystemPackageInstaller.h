#pragma once

#include "core/ports/PackageInstalling.h"

#include <QPointer>
#include <QProcess>
#include <QStringList>

#include <functional>

// Installs a Debian package with the system's own tools: apt-get run through pkexec, which asks
// for the administrator's password, where both are present; otherwise the desktop's handler of
// the file (a software centre) opens it for the user to confirm. Run directly, never by a shell.
class SystemPackageInstaller : public PackageInstalling {
    Q_OBJECT
public:
    struct Command {
        QString program;
        QStringList arguments;
        bool operator==(const Command&) const = default;
    };

    // The command for `path`, given where programs are found (empty: not installed).
    static Command commandFor(const QString& path, const std::function<QString(const QString&)>& findProgram);

    using PackageInstalling::PackageInstalling;

    void install(const QString& path) override;

private:
    void onFinished(int exitCode, QProcess::ExitStatus status);

    QPointer<QProcess> m_process;
    Command m_command;
};
