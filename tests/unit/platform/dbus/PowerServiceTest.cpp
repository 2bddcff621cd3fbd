/*
 * Checks that PowerService turns each PowerAction into the right D-Bus request. It runs against a
 * python-dbusmock logind on a private system bus, with a second private daemon as the session bus.
 * Every test builds the service through service(), which hands it the fixture's two connections
 * and the session id "c7", then calls perform(). It then polls callsOf() until the mock has
 * recorded the expected method. refuse() swaps a logind Manager method for one that raises
 * AccessDenied, and PowerLog collects what the power logging category prints, so a failure shows
 * up as one "error ..." line.
 */
#include "platform/dbus/PowerService.h"
#include "platform/dbus/SessionManagerLogout.h"
#include "support/PrivateBus.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusVariant>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// logind's well-known name and object path, its Manager interface, and the interface
// python-dbusmock adds for steering a mock (AddMethod, GetMethodCalls).
const QString logind = QStringLiteral("org.freedesktop.login1");
const QString logindPath = QStringLiteral("/org/freedesktop/login1");
const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString mockInterface = QStringLiteral("org.freedesktop.DBus.Mock");

// The power category's lines while it lives, "error <message>" for errors.
class PowerLog {
public:
    // A Qt message handler is a plain function, so lines land in static storage shared by every
    // PowerLog; the previous handler is kept so the destructor can put it back.
    PowerLog() { s_previous = qInstallMessageHandler(&PowerLog::handle); }
    ~PowerLog()
    {
        qInstallMessageHandler(s_previous);
        // Clearing here is what lets a second PowerLog, as in the test without logind, start empty
        // after the first one goes out of scope.
        s_lines.clear();
    }
    QStringList lines() const { return s_lines; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // Other categories are dropped and not passed on; critical messages become "error" and any
        // other type "other", so an unexpected warning still breaks an exact comparison.
        if (QLatin1String(context.category) == QLatin1String("app.pellux.Pellux.power"))
            s_lines.append(QStringLiteral("%1 %2").arg(type == QtCriticalMsg ? "error" : "other", message));
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_lines;
};

// GNOME's session manager as far as logging out goes: it remembers the modes it was asked for.
class FakeGnomeSessionManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager")
public:
    QList<uint> logouts;

public slots:
    void Logout(uint mode) { logouts.append(mode); }
};

// GetMethodCalls hands each argument back inside a QDBusVariant; unwrapping lets a recorded call
// compare equal to plain values such as true or "c7".
QVariant unwrapped(const QVariant& value)
{
    return value.canConvert<QDBusVariant>() ? value.value<QDBusVariant>().variant() : value;
}

class PowerServiceTest : public PrivateSystemBusTest {
protected:
    void SetUp() override
    {
        PrivateSystemBusTest::SetUp();
        // When the base fixture skipped, the session bus and connections stay unset, and TearDown
        // then only resets empty pointers.
        if (IsSkipped())
            return;
        m_sessionBus = std::make_unique<PrivateBus>(PrivateBus::Kind::Session);
        ASSERT_TRUE(m_sessionBus->isRunning());
        m_system = bus().connect("pellux-system");
        m_session = m_sessionBus->connect("pellux-session");
    }

    void TearDown() override
    {
        // The service goes first, while both buses it was built over still exist, then the session
        // daemon, then the base fixture's system bus.
        m_service.reset();
        m_sessionBus.reset();
        PrivateSystemBusTest::TearDown();
    }

    void startLogind()
    {
        if (!bus().startMockTemplate("logind", logind))
            GTEST_SKIP() << "python3-dbusmock is not installed";
    }

    // Each call replaces the previous service. The default loginctl path names no file, so the
    // lock fallback can't succeed unless a test passes a program.
    PowerService& service(const QString& loginctl = QStringLiteral("/nonexistent/loginctl"))
    {
        m_service = std::make_unique<PowerService>(
            PowerService::Buses { [this] { return m_system; }, [this] { return m_session; } }, "c7", loginctl);
        return *m_service;
    }

    QDBusMessage mockCall(const QString& method, const QVariantList& arguments)
    {
        // A fresh connection per call; the call blocks until the mock answers.
        QDBusInterface mock(logind, logindPath, mockInterface, bus().connect("logind-control"));
        return mock.callWithArgumentList(QDBus::Block, method, arguments);
    }

    // The arguments of every call logind's mock received of `method`.
    QList<QVariantList> callsOf(const QString& method)
    {
        const QDBusMessage reply = mockCall("GetMethodCalls", { method });
        QList<QVariantList> calls;
        // An error reply yields no calls, which the waits below read as "not called yet".
        if (reply.type() != QDBusMessage::ReplyMessage)
            return calls;
        // The single reply argument is an array of (timestamp, argument list) structures; the
        // timestamp is read only to get past it.
        const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            quint64 time = 0;
            QVariantList arguments;
            list.beginStructure();
            list >> time >> arguments;
            list.endStructure();
            for (QVariant& argument : arguments)
                argument = unwrapped(argument);
            calls.append(arguments);
        }
        list.endArray();
        return calls;
    }

    void refuse(const QString& method, const QString& signature)
    {
        // The empty output signature makes the method return nothing; the Python body raises
        // AccessDenied with "Permission denied", the text the service is expected to log.
        const QDBusMessage reply = mockCall("AddMethod",
            { managerInterface, method, signature, QString(),
                "raise dbus.exceptions.DBusException('Permission denied', "
                "name='org.freedesktop.DBus.Error.AccessDenied')" });
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    // Not connected until SetUp replaces them with connections to the two private buses.
    QDBusConnection m_system { QString() };
    QDBusConnection m_session { QString() };
    std::unique_ptr<PrivateBus> m_sessionBus;
    std::unique_ptr<PowerService> m_service;
};

TEST_F(PowerServiceTest, EachActionAsksLogindWithInteractiveAuthorisation)
{
    startLogind();
    // The three power actions pass true for interactive authorisation; lock and log out name the
    // session "c7" that was given to the service.
    const struct {
        PowerAction action;
        const char* method;
        QVariantList arguments;
    } cases[] = {
        { PowerAction::Sleep, "Suspend", { true } },
        { PowerAction::Restart, "Reboot", { true } },
        { PowerAction::ShutDown, "PowerOff", { true } },
        { PowerAction::LockScreen, "LockSession", { "c7" } },
        // No session manager on the session bus: logind ends the session.
        { PowerAction::LogOut, "TerminateSession", { "c7" } },
    };
    PowerLog log;
    PowerService& power = service();
    for (const auto& c : cases) {
        power.perform(c.action);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !callsOf(c.method).isEmpty(); }, 5'000)) << c.method;
        // Exactly one call with these arguments: a repeated request would make the list longer.
        EXPECT_EQ(callsOf(c.method), QList<QVariantList> { c.arguments }) << c.method;
    }
    // None of logind's other ways to sleep or end a session was used.
    for (const char* other : { "Hibernate", "HybridSleep", "KillSession", "TerminateUser" })
        EXPECT_TRUE(callsOf(other).isEmpty()) << other;
    // An empty log means none of the five actions failed.
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
}

TEST_F(PowerServiceTest, LoggingOutGoesThroughTheSessionManagerWithoutItsConfirmation)
{
    startLogind();
    FakeGnomeSessionManager manager;
    QDBusConnection managerBus = m_sessionBus->connect("gnome-session");
    // Exporting the slots makes Logout callable over the session bus; registering the name makes
    // the manager present there.
    ASSERT_TRUE(managerBus.registerObject("/org/gnome/SessionManager", &manager, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(managerBus.registerService("org.gnome.SessionManager"));

    service().perform(PowerAction::LogOut);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager.logouts.isEmpty(); }, 5'000));
    // Exactly one request, with mode 1 as its argument.
    EXPECT_EQ(manager.logouts, QList<uint> { 1 });
    // Gives a TerminateSession sent after the Logout time to reach the mock before checking that
    // there was none.
    QTest::qWait(200);
    EXPECT_TRUE(callsOf("TerminateSession").isEmpty()) << "the session was ended behind the session manager's back";
}

TEST_F(PowerServiceTest, ARefusalIsLoggedAndTheNextActionStillGoesOut)
{
    startLogind();
    refuse("Suspend", "b");
    PowerLog log;
    PowerService& power = service();
    power.perform(PowerAction::Sleep);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.lines().isEmpty(); }, 5'000));
    // The logged text carries the message raised by the refused method.
    EXPECT_EQ(log.lines(), QStringList { "error Power action failed: Permission denied" });

    power.perform(PowerAction::Restart);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !callsOf("Reboot").isEmpty(); }, 5'000));
    // Restart reached logind and added no line to the log.
    EXPECT_EQ(log.lines().size(), 1);
}

TEST_F(PowerServiceTest, WithoutLogindOrASystemBusTheFailureIsLogged)
{
    {
        PowerLog log;
        service().perform(PowerAction::ShutDown);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !log.lines().isEmpty(); }, 5'000));
        EXPECT_TRUE(log.lines().constFirst().startsWith("error Power action failed: "))
            << log.lines().join('\n').toStdString();
    }
    PowerLog log;
    // A system bus supplier that yields an unconnected connection, a value-initialised session bus
    // supplier, and no loginctl argument.
    PowerService disconnected({ [] { return QDBusConnection(QString()); }, {} }, "c7");
    disconnected.perform(PowerAction::Sleep);
    disconnected.perform(PowerAction::LogOut);
    // Sleep, a logind call, and LogOut each log one failure.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.lines().size() == 2; }, 5'000))
        << log.lines().join('\n').toStdString();
    for (const QString& line : log.lines())
        EXPECT_TRUE(line.startsWith("error Power action failed: ")) << line.toStdString();
}

TEST_F(PowerServiceTest, ALockLogindRefusesFallsBackToLoginctlAndIsLoggedOnlyWhenThatFailsToo)
{
    startLogind();
    // Every case meets a LockSession that raises AccessDenied.
    refuse("LockSession", "s");
    const struct {
        const char* name;
        QString loginctl;
        bool logged;
    } cases[] = {
        { "loginctl locks", "/bin/true", false },
        { "loginctl fails", "/bin/false", true },
        { "loginctl is missing", "/nonexistent/loginctl", true },
    };
    for (const auto& c : cases) {
        PowerLog log;
        // A fresh service per case, each with its own loginctl program.
        service(c.loginctl).perform(PowerAction::LockScreen);
        if (c.logged) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !log.lines().isEmpty(); }, 5'000)) << c.name;
            // The logged line is logind's refusal, not a message about loginctl.
            EXPECT_EQ(log.lines(), QStringList { "error Power action failed: Permission denied" }) << c.name;
        } else {
            // Half a second for a failure line that should not come.
            QTest::qWait(500);
            EXPECT_TRUE(log.lines().isEmpty()) << c.name;
        }
    }
}

} // namespace

#include "PowerServiceTest.moc"
