/*
 * Installs a downloaded package by running an outside program and reporting through finished().
 * commandFor() chooses pkexec with apt-get for a .deb when both are found, else xdg-open, else
 * nothing. install() runs that command, one at a time, with its output forwarded. onFinished()
 * maps the exit code, including pkexec's own 126 and 127, to a message for the user.
 */
#include "SystemPackageInstaller.h"

#include <QStandardPaths>

namespace {

// pkexec's own exit codes: the user declined, or no agent could ask.
constexpr int pkexecDismissed = 126;
constexpr int pkexecNotAuthorized = 127;

} // namespace

SystemPackageInstaller::Command SystemPackageInstaller::commandFor(
    const QString& path, const std::function<QString(const QString&)>& findProgram)
{
    const QString pkexec = findProgram(QStringLiteral("pkexec"));
    const QString aptGet = findProgram(QStringLiteral("apt-get"));
    // Example: "/tmp/p.deb" with both found gives pkexec running "apt-get install --yes
    // /tmp/p.deb"; any other extension, or either program missing, falls through to xdg-open.
    if (path.endsWith(QLatin1String(".deb")) && !pkexec.isEmpty() && !aptGet.isEmpty())
        return { pkexec, { aptGet, QStringLiteral("install"), QStringLiteral("--yes"), path } };
    const QString opener = findProgram(QStringLiteral("xdg-open"));
    if (!opener.isEmpty())
        return { opener, { path } };
    // An empty Command, which install() reports as no installer found.
    return {};
}

void SystemPackageInstaller::install(const QString& path)
{
    // A call while an install is running is ignored.
    if (m_process)
        return;
    m_command = commandFor(path, [](const QString& name) { return QStandardPaths::findExecutable(name); });
    if (m_command.program.isEmpty()) {
        emit finished(false,
            QStringLiteral("No package installer was found. The update was saved as %1; install it with your package "
                           "manager.")
                .arg(path));
        return;
    }
    m_process = new QProcess(this);
    // The installer's output goes straight to Pellux's own standard output and error.
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(m_process, &QProcess::finished, this, &SystemPackageInstaller::onFinished);
    // Only a failure to start is handled here; a started installer that fails ends in onFinished.
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart || !m_process)
            return;
        m_process->deleteLater();
        emit finished(false, QStringLiteral("The package installer %1 could not be started.").arg(m_command.program));
    });
    m_process->start(m_command.program, m_command.arguments);
}

void SystemPackageInstaller::onFinished(int exitCode, QProcess::ExitStatus status)
{
    // deleteLater lets the QPointer clear once the process is gone, which opens the way for the
    // next install.
    if (m_process)
        m_process->deleteLater();
    if (status == QProcess::NormalExit && exitCode == 0) {
        emit finished(true, {});
        return;
    }
    // pkexec is recognised by its path, since findExecutable returns an absolute path.
    const bool usedPkexec = m_command.program.endsWith(QLatin1String("/pkexec"));
    if (usedPkexec && exitCode == pkexecDismissed)
        emit finished(false, QStringLiteral("The installation was cancelled."));
    else if (usedPkexec && exitCode == pkexecNotAuthorized)
        emit finished(false, QStringLiteral("Pellux was not allowed to install the update."));
    else
        emit finished(false, QStringLiteral("The package installer failed (exit status %1).").arg(exitCode));
}
