#pragma once

#include <QString>

class QProcess;

// Where one of Pellux's helper programs is: beside Pellux's own binary (a build folder, a relocated
// install), else in `installedFolder`.
QString helperProgramPath(const QString& name, const QString& installedFolder);

// Ends a helper's run at once: killed, reaped (briefly waited for), and deleted later.
void endHelperProcess(QProcess* process);
