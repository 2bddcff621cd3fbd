#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>

// Ends the session through the desktop's session manager on the session bus, which lets the
// applications save and quit first, without the manager's own confirmation.
class SessionManagerLogout : public QObject {
    Q_OBJECT
public:
    struct Manager {
        QString service;
        QString path;
        QString interface;
        QString method;
        QVariantList arguments;
    };
    enum class Outcome { Requested, Failed, NoManager };
    using Done = std::function<void(Outcome, const QString& error)>;

    // The session managers Pellux knows, in the order they are looked for.
    static const QList<Manager>& known();

    explicit SessionManagerLogout(QObject* parent = nullptr);

    // Asks the first known manager that is on `bus`; `done` runs on this object's thread.
    void request(QDBusConnection bus, Done done);
};
