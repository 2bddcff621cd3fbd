#pragma once

#include "core/ports/PackageInstalling.h"

#include <QStringList>

// Records what it was handed; the test answers with `finished`.
class FakePackageInstaller : public PackageInstalling {
    Q_OBJECT
public:
    void install(const QString& path) override { installed.append(path); }

    QStringList installed;
};
