#include "AppDelegate.h"
#include "AppDependencies.h"
#include "CommandLine.h"
#include "ControlInterface.h"
#include "Relauncher.h"
#include "UnixSignalQuitter.h"
#include "Version.h"
#include "core/services/WorkerPool.h"
#include "platform/posix/FreedMemory.h"
#include "platform/x11/XcbConnection.h"
#include "platform/xdg/CursorSearchPath.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDir>
#include <QThread>

#include <chrono>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::chrono::milliseconds workAtQuit { 1000 };

QStringList argumentsOf(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    return args;
}

// One Pellux per session: the bus name is the lock. A relaunched Pellux gives the bus a moment to
// see the old one gone.
bool claimSession(QDBusConnection& bus, bool relaunched)
{
    for (int attempt = 0; attempt < (relaunched ? 50 : 1); ++attempt) {
        const auto reply = bus.interface()->registerService(QString::fromLatin1(ControlInterface::serviceName),
            QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
        if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
            return true;
        QThread::msleep(100);
    }
    return false;
}

// Runs Pellux until it quits. Everything it made is gone when this returns, the settings saved.
int runUntilQuit(QApplication& app, QDBusConnection& bus, bool hasBus)
{
    UnixSignalQuitter quitter;
    AppDelegate delegate(AppDependencies::create());
    ControlInterface control(&delegate);
    qDBusRegisterMetaType<QDBusVariant>();
    if (hasBus)
        bus.registerObject(QString::fromLatin1(ControlInterface::objectPath), &control,
            QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportAllSlots);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::applicationWillTerminate);
    delegate.applicationDidFinishLaunching();
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    const QStringList args = argumentsOf(argc, argv);
    if (const auto status = runCommandLine(args))
        return *status;
    const auto relaunch = Relauncher::request(args);
    if (relaunch) {
        QThread::sleep(relaunch->delaySeconds);
        // Quitting may take its time (a slow window manager, a busy bus); until it is done, the old
        // Pellux still holds the session.
        Relauncher::waitForExit(relaunch->previousPid, std::chrono::seconds(30));
    }

    if (qEnvironmentVariable("DISPLAY").isEmpty()) {
        std::fputs("pellux: no X11 display; set DISPLAY (Wayland sessions are not supported yet)\n", stderr);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    // Before Qt loads the cursor library, which reads cursor themes with blocking opens.
    qputenv(
        "XCURSOR_PATH", CursorSearchPath::safe(qEnvironmentVariable("XCURSOR_PATH"), QDir::homePath()).toLocal8Bit());
    FreedMemory::limitArenas();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pellux"));
    QApplication::setApplicationVersion(QLatin1String(pelluxVersion));
    QApplication::setDesktopFileName(QStringLiteral("app.pellux.Pellux"));
    QApplication::setQuitOnLastWindowClosed(false);

    QDBusConnection bus = QDBusConnection::sessionBus();
    const bool hasBus = bus.isConnected();
    if (hasBus && !claimSession(bus, relaunch.has_value())) {
        std::fputs("pellux: Pellux is already running in this session\n", stderr);
        return 1;
    }
    if (!hasBus)
        std::fputs("pellux: no session bus; running without the control interface\n", stderr);

    const int status = runUntilQuit(app, bus, hasBus);
    // Pellux's worker threads (an icon being read, a scan for closed windows) may use what goes with
    // the application: Qt's globals, the display connection. Work under way gets a moment to finish;
    // then the process ends without tearing Qt down, so neither that work nor a worker thread on its
    // way out meets a global being destroyed. Everything of Pellux's own is gone and saved by now;
    // the servers clean up after a client that has left.
    WorkerPool::waitForAllWork(workAtQuit);
    if (const auto x = XcbConnection::fromApplication())
        x->flush();
    std::fflush(nullptr);
    std::_Exit(status);
}
