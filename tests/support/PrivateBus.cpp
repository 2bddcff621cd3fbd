/*
 * Starts a private dbus-daemon, reads its address from the daemon's first output line and checks
 * it with a probe connection; an empty address marks any failure, which isRunning reports. Named
 * connections and dbusmock processes are tracked so the destructor can end the mocks, drop every
 * connection, then stop the daemon. owner asks the bus through the probe, and disconnect and
 * startMockTemplate poll it until a name goes or appears.
 */
#include "PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

namespace {

// Bounds each wait: daemon start, its address line, mock start, a name appearing and a name going.
constexpr int startTimeoutMs = 10'000;

// What the stock system configuration needs root for (a fixed socket, a policy per service) is
// left out: any local program may own any name and call anything, as on a session bus.
QByteArray systemBusConfig(const QString& socketDir)
{
    // The socket is placed in the per-test temporary folder through unix:dir, and the daemon
    // reports the resulting address on stdout.
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>system</type>\n"
           "  <listen>unix:dir="
        + socketDir.toUtf8()
        + "</listen>\n"
          "  <auth>EXTERNAL</auth>\n"
          "  <policy context=\"default\">\n"
          "    <allow user=\"*\"/>\n"
          "    <allow own=\"*\"/>\n"
          "    <allow send_destination=\"*\"/>\n"
          "    <allow receive_sender=\"*\"/>\n"
          "  </policy>\n"
          "</busconfig>\n";
}

// Sends SIGTERM and waits up to five seconds, then SIGKILL with another five; a process that is
// not running is left alone.
void endProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5'000)) {
        process.kill();
        process.waitForFinished(5'000);
    }
}

} // namespace

PrivateBus::PrivateBus(Kind kind)
    : m_kind(kind)
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        return;
    const QStringList arguments = daemonArguments();
    if (arguments.isEmpty())
        return;
    m_daemon.setStandardErrorFile(QProcess::nullDevice());
    m_daemon.start(QStringLiteral("dbus-daemon"), arguments);
    if (!m_daemon.waitForStarted(startTimeoutMs))
        return;
    // --print-address=1 writes the address once the daemon listens; if nothing arrives in time,
    // the address below is empty and the bus stays not running.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(startTimeoutMs)) { }
    const QString address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (address.isEmpty())
        return;
    m_address = address;
    // A probe that cannot connect clears the address, so isRunning reports false instead of
    // handing out an unusable bus.
    m_probe = connect(QStringLiteral("probe"));
    if (!m_probe.isConnected())
        m_address.clear();
}

PrivateBus::~PrivateBus()
{
    for (const auto& mock : m_mocks)
        endProcess(*mock);
    // The probe's name is among m_connectionNames, and Qt closes a connection only once no copy is
    // left, so the probe is emptied first.
    m_probe = QDBusConnection(QString());
    for (const QString& name : std::as_const(m_connectionNames))
        QDBusConnection::disconnectFromBus(name);
    endProcess(m_daemon);
}

QStringList PrivateBus::daemonArguments()
{
    const QStringList common { QStringLiteral("--nofork"), QStringLiteral("--print-address=1") };
    if (m_kind == Kind::Session)
        return QStringList { QStringLiteral("--session") } + common;
    if (!m_configDir.isValid())
        return {};
    const QString configPath = m_configDir.filePath(QStringLiteral("system.conf"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly) || config.write(systemBusConfig(m_configDir.path())) < 0)
        return {};
    return QStringList { QStringLiteral("--config-file=") + configPath } + common;
}

QProcessEnvironment PrivateBus::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
    return environment;
}

QDBusConnection PrivateBus::connect(const QString& role)
{
    // Shared by every bus in the process, so names stay distinct, e.g. the second "probe"
    // connection becomes private-bus-probe-2.
    static int serial = 0;
    const QString name = QStringLiteral("private-bus-%1-%2").arg(role).arg(++serial);
    m_connectionNames.append(name);
    return QDBusConnection::connectToBus(m_address, name);
}

void PrivateBus::disconnect(QDBusConnection& connection)
{
    const QString name = connection.name();
    const QString uniqueName = connection.baseService();
    // The caller's copy is emptied before disconnectFromBus so the connection can actually close.
    connection = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(name);
    const QDeadlineTimer deadline(startTimeoutMs);
    // Polls every 5 ms until the bus no longer lists the unique name, or ten seconds pass; an
    // empty unique name skips the wait.
    while (!uniqueName.isEmpty() && !owner(uniqueName).isEmpty() && !deadline.hasExpired())
        QThread::msleep(5);
}

QString PrivateBus::owner(const QString& name)
{
    return m_probe.isConnected() ? m_probe.interface()->serviceOwner(name).value() : QString();
}

bool PrivateBus::startMockTemplate(const QString& templateName, const QString& busName, const QString& parametersJson)
{
    if (!isRunning())
        return false;
    // Stored before starting, so the destructor ends it whatever happens below.
    auto& mock = *m_mocks.emplace_back(std::make_unique<QProcess>());
    QStringList arguments { QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
        templateName, m_kind == Kind::System ? QStringLiteral("--system") : QStringLiteral("--session") };
    if (!parametersJson.isEmpty())
        arguments << QStringLiteral("--parameters") << parametersJson;
    mock.setProcessEnvironment(environment());
    mock.setStandardOutputFile(QProcess::nullDevice());
    mock.setStandardErrorFile(QProcess::nullDevice());
    // Debian's python3-dbusmock is seen only by the system's interpreter.
    mock.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!mock.waitForStarted(startTimeoutMs))
        return false;
    const QDeadlineTimer deadline(startTimeoutMs);
    // Polls every 20 ms; a mock that exits or a deadline that passes ends the process and yields
    // false.
    while (owner(busName).isEmpty()) {
        if (mock.state() == QProcess::NotRunning || deadline.hasExpired()) {
            endProcess(mock);
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}
