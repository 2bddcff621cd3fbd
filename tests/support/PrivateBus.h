#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <list>
#include <memory>

// A D-Bus daemon of the test's own, so nothing on the desktop's buses is seen or disturbed. The
// system kind is a daemon configured as a system bus, for backends and mocks that expect one.
// Everything it starts is ended by its pid when it goes.
class PrivateBus {
public:
    enum class Kind { Session, System };

    explicit PrivateBus(Kind kind = Kind::Session);
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }
    Kind kind() const { return m_kind; }
    // For programs a test starts: both bus addresses point here.
    QProcessEnvironment environment() const;

    // A connection of its own, as a separate program would have; closed when the bus goes.
    QDBusConnection connect(const QString& role);
    // Closes a connection, as a program leaving the bus does, and returns once the bus has seen it
    // go. Qt closes it only once no copy of it is left, so the caller's copy is emptied.
    void disconnect(QDBusConnection& connection);

    // Starts python-dbusmock with one of its templates (e.g. "upower", "networkmanager", "logind")
    // and waits until it owns `busName`. False when dbusmock is missing or the mock never came up.
    bool startMockTemplate(const QString& templateName, const QString& busName, const QString& parametersJson = {});

    // The unique name of the connection that owns `name` on this bus; empty when none does.
    QString owner(const QString& name);

private:
    QStringList daemonArguments();

    Kind m_kind;
    QTemporaryDir m_configDir;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connectionNames;
    QDBusConnection m_probe { QString() };
    std::list<std::unique_ptr<QProcess>> m_mocks;
};

// A test on a fresh private session bus; skips where dbus-daemon cannot start.
class PrivateBusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bus = std::make_unique<PrivateBus>(busKind());
        if (!m_bus->isRunning())
            GTEST_SKIP() << "dbus-daemon is not installed or did not start";
    }
    void TearDown() override { m_bus.reset(); }

    virtual PrivateBus::Kind busKind() const { return PrivateBus::Kind::Session; }
    PrivateBus& bus() { return *m_bus; }

private:
    std::unique_ptr<PrivateBus> m_bus;
};

// The same on a private daemon configured as a system bus (UPower, NetworkManager, logind).
class PrivateSystemBusTest : public PrivateBusTest {
protected:
    PrivateBus::Kind busKind() const override { return PrivateBus::Kind::System; }
};
