#pragma once

#include <QObject>
#include <QString>

// Hands a downloaded package to the system's package installer, which asks the user for
// permission where it needs it.
class PackageInstalling : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void install(const QString& path) = 0;

signals:
    // `message` says what went wrong when `ok` is false.
    void finished(bool ok, const QString& message);
};
