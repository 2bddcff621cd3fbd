#pragma once

#include "core/ports/PowerServiceProtocol.h"

#include <QDBusConnection>
#include <QObject>

#include <functional>
#include <optional>

class QDBusMessage;
class SessionManagerLogout;

// Power actions through logind on the system bus (with interactive authorisation, so polkit may ask
// the user) and the session manager on the session bus; never through a shell. Every request is
// sent without waiting; a refusal is logged as "Power action failed: ..." and nothing else happens.
class PowerService : public QObject, public PowerServiceProtocol {
    Q_OBJECT
public:
    using BusConnector = std::function<QDBusConnection()>;
    struct Buses {
        BusConnector system;
        BusConnector session;
    };

    // `session` is logind's name of the session to lock or end; `loginctl` the program that locks
    // it when logind's own call fails.
    PowerService(
        Buses buses, QString session, QString loginctl = QStringLiteral("loginctl"), QObject* parent = nullptr);
    ~PowerService() override;

    // The session the desktop says Pellux runs in ($XDG_SESSION_ID), else "auto": logind's name for
    // the caller's session, or the user's graphical one.
    static QString sessionOfEnvironment();

    void perform(PowerAction action) override;

private:
    using Failed = std::function<void(const QString& error)>;

    void callLogind(const QString& method, const QVariantList& arguments, Failed failed);
    void lockScreen();
    void lockWithLoginctl(const QString& busError);
    void logOut();
    void fail(const QString& error) const;
    QDBusConnection& systemBus();

    Buses m_buses;
    QString m_session;
    QString m_loginctl;
    std::optional<QDBusConnection> m_systemBus;
    SessionManagerLogout* m_sessionManager;
};
