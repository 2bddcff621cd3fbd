#pragma once

#include "platform/x11/X11EventHub.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>

// A private X server for a whole suite: started once, ended by its pid. No connection when Xvfb is
// missing or does not start, and the suite skips.
class XvfbServer {
public:
    // `extraArguments` go to Xvfb, e.g. to leave out an extension.
    explicit XvfbServer(const QStringList& extraArguments = {})
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            return;
        // -displayfd 1: the server writes its display number to our pipe, so parallel runs never clash.
        m_process.start(QStringLiteral("Xvfb"),
            QStringList { "-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp" } + extraArguments);
        if (!m_process.waitForStarted(5'000))
            return;
        while (!m_process.canReadLine() && m_process.waitForReadyRead(10'000)) { }
        const QByteArray number = m_process.readLine().trimmed();
        if (number.isEmpty())
            return;
        m_display = ":" + number;
        m_connection = xcb_connect(m_display.constData(), nullptr);
    }
    ~XvfbServer()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished(5'000);
        }
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    xcb_connection_t* connection() const
    {
        return m_connection && !xcb_connection_has_error(m_connection) ? m_connection : nullptr;
    }

    QString display() const { return QString::fromLatin1(m_display); }

private:
    QProcess m_process;
    QByteArray m_display;
    xcb_connection_t* m_connection = nullptr;
};

// A suite on its own private X server; each test skips where none could start.
class XvfbTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_server = new XvfbServer; }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }

    void SetUp() override
    {
        if (!s_server || !s_server->connection())
            GTEST_SKIP() << "Xvfb is not installed or did not start";
        c = s_server->connection();
    }

    static QString display() { return s_server ? s_server->display() : QString(); }

    static bool setxkbmap(const QStringList& arguments)
    {
        return QProcess::execute("setxkbmap", QStringList { "-display", display() } + arguments) == 0;
    }

    // Hands the server's events to `hub`, as Qt's event loop does in Pellux, until `condition` holds.
    bool dispatchUntil(X11EventHub& hub, const std::function<bool()>& condition, int timeoutMs = 5'000)
    {
        return QTest::qWaitFor(
            [&] {
                while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
                    hub.dispatch(event);
                    std::free(event);
                }
                hub.takeWatchedEvents();
                return condition();
            },
            timeoutMs);
    }

    xcb_connection_t* c = nullptr;

private:
    static inline XvfbServer* s_server = nullptr;
};
