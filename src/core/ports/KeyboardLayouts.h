#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// One keyboard layout the user can switch to.
struct KeyboardLayout {
    // The window system's name for it, unique among the layouts offered.
    QString id;
    // What people call it; may be empty.
    QString name;
    // Languages written with it, most fitting first (e.g. "en"); may be empty.
    QStringList languages;

    bool operator==(const KeyboardLayout&) const = default;
};

// The keyboard layouts offered for switching and the current one; `changed` tells when either may
// have changed, whoever changed it.
class KeyboardLayouts : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void start() = 0;
    virtual void stop() = 0;
    // In the order the user configured them.
    virtual QList<KeyboardLayout> layouts() const = 0;
    // None while it is not known.
    virtual std::optional<KeyboardLayout> current() const = 0;
    // Asks to make the layout current; `changed` follows once it is.
    virtual void requestSelect(const QString& id) = 0;

signals:
    void changed();
};
