/*
 * Asks the desktop's session manager to log out. The names on the bus are listed, the first known
 * manager among them is sent its logout call, and the outcome goes to a single callback. Managers
 * are looked for in the order of known(), and at most one is asked.
 */
#include "SessionManagerLogout.h"

#include "WhenAnswered.h"

#include <QDBusMessage>
#include <QSet>

namespace {

constexpr int callTimeoutMs = 10'000;

} // namespace

// Built once, on the first call, and shared by every instance; initialisation of a function-local
// static is thread-safe.
const QList<SessionManagerLogout::Manager>& SessionManagerLogout::known()
{
    // GNOME's and MATE's mode 1 and Xfce's first false skip their confirmation dialog.
    static const QList<Manager> managers {
        { QStringLiteral("org.gnome.SessionManager"), QStringLiteral("/org/gnome/SessionManager"),
            QStringLiteral("org.gnome.SessionManager"), QStringLiteral("Logout"), { QVariant::fromValue(1u) } },
        { QStringLiteral("org.kde.Shutdown"), QStringLiteral("/Shutdown"), QStringLiteral("org.kde.Shutdown"),
            QStringLiteral("logout"), {} },
        { QStringLiteral("org.xfce.SessionManager"), QStringLiteral("/org/xfce/SessionManager"),
            QStringLiteral("org.xfce.Session.Manager"), QStringLiteral("Logout"), { false, true } },
        { QStringLiteral("org.mate.SessionManager"), QStringLiteral("/org/mate/SessionManager"),
            QStringLiteral("org.mate.SessionManager"), QStringLiteral("Logout"), { QVariant::fromValue(1u) } },
        { QStringLiteral("org.lxqt.session"), QStringLiteral("/LXQtSession"), QStringLiteral("org.lxqt.session"),
            QStringLiteral("logout"), {} },
    };
    return managers;
}

SessionManagerLogout::SessionManagerLogout(QObject* parent)
    : QObject(parent)
{
}

void SessionManagerLogout::request(QDBusConnection bus, Done done)
{
    // A disconnected bus cannot host any manager, so this counts as NoManager and the caller may
    // take another route.
    if (!bus.isConnected()) {
        done(Outcome::NoManager, {});
        return;
    }
    const QDBusMessage listNames = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
    whenAnswered(this, bus.asyncCall(listNames, callTimeoutMs), [this, bus, done](const QDBusMessage& reply) {
        // A failed or malformed listing is reported as Failed, not as the absence of a manager, so
        // the caller does not fall back.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            done(Outcome::Failed, errorTextOf(reply));
            return;
        }
        const QStringList names = reply.arguments().constFirst().toStringList();
        const QSet<QString> present(names.begin(), names.end());
        // When two managers are on the bus, the one earlier in known() wins and the later one is
        // never tried.
        for (const Manager& manager : known()) {
            if (!present.contains(manager.service))
                continue;
            QDBusMessage logout
                = QDBusMessage::createMethodCall(manager.service, manager.path, manager.interface, manager.method);
            logout.setArguments(manager.arguments);
            // Any reply that is not an error counts as Requested.
            whenAnswered(this, bus.asyncCall(logout, callTimeoutMs), [done](const QDBusMessage& answer) {
                if (answer.type() == QDBusMessage::ErrorMessage)
                    done(Outcome::Failed, errorTextOf(answer));
                else
                    done(Outcome::Requested, {});
            });
            // Returning here ensures that only one manager is asked and that done runs only once.
            return;
        }
        // Reached only when none of the known services appears among the listed names.
        done(Outcome::NoManager, {});
    });
}
