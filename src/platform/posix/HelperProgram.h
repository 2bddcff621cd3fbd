#pragma once

#include <QString>

// Where one of Pellux's helper programs is: beside Pellux's own binary (a build folder, a relocated
// install), else in `installedFolder`.
QString helperProgramPath(const QString& name, const QString& installedFolder);
