/*
 * Runs a command synchronously with no input or output, reporting whether it ended in a normal
 * exit within the timeout.
 */
#include "ProcessRun.h"

#include <QProcess>

bool runViaProcess(const ShellCommand& command, std::chrono::milliseconds timeout)
{
    QProcess process;
    process.setProgram(command.launchPath);
    process.setArguments(command.arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted())
        return false;
    // Past the timeout the process is killed and reaped, and the run counts as failed. A normal
    // exit counts as success whatever its exit code.
    if (!process.waitForFinished(int(timeout.count()))) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit;
}
