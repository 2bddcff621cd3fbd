#include "HelperProgram.h"

#include <QCoreApplication>
#include <QFileInfo>

QString helperProgramPath(const QString& name, const QString& installedFolder)
{
    const QString beside = QCoreApplication::applicationDirPath() + u'/' + name;
    return QFileInfo(beside).isExecutable() ? beside : installedFolder + u'/' + name;
}
