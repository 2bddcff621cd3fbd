/*
 * Carries out power actions: sleep, restart and shut down go straight to logind's manager, locking
 * tries logind's LockSession and then the loginctl program, and logging out asks the desktop's
 * session manager, falling back to logind's TerminateSession when no manager is present. Every
 * failure ends in fail(), which only logs. The system bus is connected on first use and then kept,
 * so later actions reuse that connection.
 */
#include "PowerService.h"

#include "SessionManagerLogout.h"
#include "WhenAnswered.h"
#include "core/LogCategories.h"

#include <QDBusMessage>
#include <QProcess>

namespace {

const QString logind = QStringLiteral("org.freedesktop.login1");
const QString managerPath = QStringLiteral("/org/freedesktop/login1");
const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");

// Interactive authorisation keeps the call open while the user answers polkit's prompt.
constexpr int callTimeoutMs = 120'000;

} // namespace

PowerService::PowerService(Buses buses, QString session, QString loginctl, QObject* parent)
    : QObject(parent)
    , m_buses(std::move(buses))
    , m_session(std::move(session))
    , m_loginctl(std::move(loginctl))
    , m_sessionManager(new SessionManagerLogout(this))
{
}

PowerService::~PowerService() = default;

QString PowerService::sessionOfEnvironment()
{
    const QString session = qEnvironmentVariable("XDG_SESSION_ID");
    return session.isEmpty() ? QStringLiteral("auto") : session;
}

void PowerService::perform(PowerAction action)
{
    // Suspend, Reboot and PowerOff share this failure path, which only logs the error.
    const Failed log = [this](const QString& error) { fail(error); };
    switch (action) {
    case PowerAction::Sleep:
        // The true argument is logind's interactive flag, which lets polkit ask the user instead
        // of refusing.
        callLogind(QStringLiteral("Suspend"), { true }, log);
        return;
    case PowerAction::Restart:
        callLogind(QStringLiteral("Reboot"), { true }, log);
        return;
    case PowerAction::ShutDown:
        callLogind(QStringLiteral("PowerOff"), { true }, log);
        return;
    case PowerAction::LockScreen:
        lockScreen();
        return;
    case PowerAction::LogOut:
        logOut();
        return;
    }
}

void PowerService::callLogind(const QString& method, const QVariantList& arguments, Failed failed)
{
    QDBusConnection& bus = systemBus();
    // A missing connector or a failed connection leaves an unconnected bus: failed gets its last
    // error, or a fixed text when that error is empty, and nothing is sent.
    if (!bus.isConnected()) {
        failed(bus.lastError().message().isEmpty() ? QStringLiteral("The system bus is not available.")
                                                   : bus.lastError().message());
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(logind, managerPath, managerInterface, method);
    call.setArguments(arguments);
    // Without this flag polkit refuses at once instead of prompting; the long timeout exists
    // because of the prompt.
    call.setInteractiveAuthorizationAllowed(true);
    // Only an error reply calls failed; a normal reply means logind accepted, and nothing more is
    // done.
    whenAnswered(this, bus.asyncCall(call, callTimeoutMs), [failed = std::move(failed)](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ErrorMessage)
            failed(errorTextOf(reply));
    });
}

void PowerService::lockScreen()
{
    // A refusal from logind is not reported here: it goes to the loginctl fallback, which reports
    // it only if that also fails.
    callLogind(QStringLiteral("LockSession"), { m_session }, [this](const QString& error) { lockWithLoginctl(error); });
}

// loginctl finds the session its own way; when it cannot lock either, logind's answer is the one told.
void PowerService::lockWithLoginctl(const QString& busError)
{
    // Parented to this service, so it is freed with the service even if neither signal ever
    // arrives; its output is thrown away.
    auto* loginctl = new QProcess(this);
    loginctl->setProgram(m_loginctl);
    loginctl->setArguments({ QStringLiteral("lock-session") });
    loginctl->setStandardOutputFile(QProcess::nullDevice());
    loginctl->setStandardErrorFile(QProcess::nullDevice());
    connect(loginctl, &QProcess::finished, this, [this, loginctl, busError](int code, QProcess::ExitStatus status) {
        // finished also fires for a crashed process, whose non-normal exit status reports logind's
        // error.
        loginctl->deleteLater();
        if (status != QProcess::NormalExit || code != 0)
            fail(busError);
    });
    connect(loginctl, &QProcess::errorOccurred, this, [this, loginctl, busError](QProcess::ProcessError error) {
        // A process that never started emits no finished signal, so this is the only place where
        // such a process is freed and reported.
        if (error != QProcess::FailedToStart)
            return;
        loginctl->deleteLater();
        fail(busError);
    });
    loginctl->start();
}

void PowerService::logOut()
{
    // Without a session connector the connection is unconnected, which the session manager treats
    // as no manager present.
    const QDBusConnection sessionBus = m_buses.session ? m_buses.session() : QDBusConnection(QString());
    m_sessionManager->request(sessionBus, [this](SessionManagerLogout::Outcome outcome, const QString& error) {
        // Requested needs nothing more; NoManager falls back to ending the session through logind.
        if (outcome == SessionManagerLogout::Outcome::Failed)
            fail(error);
        else if (outcome == SessionManagerLogout::Outcome::NoManager)
            callLogind(QStringLiteral("TerminateSession"), { m_session }, [this](const QString& e) { fail(e); });
    });
}

void PowerService::fail(const QString& error) const
{
    qCCritical(lcPower, "Power action failed: %s", qUtf8Printable(error));
}

QDBusConnection& PowerService::systemBus()
{
    // Connected once, on first use, and kept whether or not that succeeded, so a failed connection
    // is not tried again.
    if (!m_systemBus)
        m_systemBus = m_buses.system ? m_buses.system() : QDBusConnection(QString());
    return *m_systemBus;
}
