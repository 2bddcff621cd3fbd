#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>

// The user's settings domain: a persistent map from key to a typed value. Value kinds are
// bool, number (double), string, list, dictionary (QVariantMap) and data (QByteArray);
// an absent key reads as an invalid QVariant.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    virtual QVariant value(const QString& key) const = 0;
    virtual QStringList keys() const = 0;
    // False when the change could not be made durable; the value still reads back until restart.
    // A store that paces its writes answers true for a change it writes a moment later.
    virtual bool setValue(const QString& key, const QVariant& value) = 0;
    virtual bool remove(const QString& key) = 0;
    // Runs `done` once the changes made so far have been written (or tried to be): at once when no
    // write waits. Nothing runs once `context` is gone.
    virtual void afterWrites(QObject* context, std::function<void()> done)
    {
        if (context)
            done();
    }
};
