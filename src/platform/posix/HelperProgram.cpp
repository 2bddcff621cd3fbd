/*
 * Locates helper binaries and stops helper processes without a long wait.
 */
#include "HelperProgram.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

QString helperProgramPath(const QString& name, const QString& installedFolder)
{
    const QString beside = QCoreApplication::applicationDirPath() + u'/' + name;
    return QFileInfo(beside).isExecutable() ? beside : installedFolder + u'/' + name;
}

void endHelperProcess(QProcess* process)
{
    process->kill();
    // Reaps the killed process, waiting at most one second.
    process->waitForFinished(1000);
    process->deleteLater();
}
