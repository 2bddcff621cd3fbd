// An application that shows a status icon the way most Qt programs do, through QSystemTrayIcon.
// Its menu holds one entry, "Write marker", which appends a line to the marker file. It quits after
// --quit-after seconds, on SIGTERM or on SIGINT.
//
// Usage: tray_icon_client --marker PATH [--label TEXT] [--quit-after SECONDS]
// The label is the icon's title and tooltip; Qt itself takes --title and --name.

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QMenu>
#include <QPixmap>
#include <QSocketNotifier>
#include <QSystemTrayIcon>
#include <QTimer>

#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

// Blocked in every thread and read as a file: a quit request then runs on the event loop.
int quitSignals()
{
    sigset_t quitting;
    sigemptyset(&quitting);
    sigaddset(&quitting, SIGTERM);
    sigaddset(&quitting, SIGINT);
    pthread_sigmask(SIG_BLOCK, &quitting, nullptr);
    return signalfd(-1, &quitting, SFD_CLOEXEC | SFD_NONBLOCK);
}

bool appendMarker(const QString& path)
{
    QFile marker(path);
    return marker.open(QIODevice::Append | QIODevice::Text) && marker.write("triggered\n") > 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Before any thread starts, so none of them takes the signals.
    const int quitSignalFile = quitSignals();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    const QCommandLineOption marker(
        QStringLiteral("marker"), QStringLiteral("File to append to."), QStringLiteral("path"));
    const QCommandLineOption label(QStringLiteral("label"), QStringLiteral("The icon's title and tooltip."),
        QStringLiteral("text"), QStringLiteral("Marker"));
    const QCommandLineOption quitAfter(QStringLiteral("quit-after"), QStringLiteral("Seconds to live."),
        QStringLiteral("seconds"), QStringLiteral("60"));
    parser.addOptions({ marker, label, quitAfter });
    parser.process(app);
    if (!parser.isSet(marker) || quitSignalFile < 0)
        return 2;
    // Qt sends the application's name as the icon's title.
    QApplication::setApplicationName(parser.value(label));

    QSocketNotifier quitRequest(quitSignalFile, QSocketNotifier::Read);
    QObject::connect(&quitRequest, &QSocketNotifier::activated, &app, &QApplication::quit);
    QTimer::singleShot(parser.value(quitAfter).toInt() * 1000, &app, &QApplication::quit);

    QMenu menu;
    QObject::connect(
        menu.addAction(QStringLiteral("Write marker")), &QAction::triggered, &app, [path = parser.value(marker)] {
            if (!appendMarker(path))
                qWarning("tray_icon_client: cannot write %s", qPrintable(path));
        });
    QPixmap picture(22, 22);
    picture.fill(QColor(0x20, 0x80, 0xf0));
    QSystemTrayIcon icon { QIcon(picture) };
    icon.setToolTip(parser.value(label));
    icon.setContextMenu(&menu);
    icon.show();

    const int result = app.exec();
    close(quitSignalFile);
    return result;
}
