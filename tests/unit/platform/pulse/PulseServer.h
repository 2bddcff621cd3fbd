/*
 * Runs a pulseaudio daemon owned by a test. The constructor writes a default.pa into a temporary
 * folder; it opens an anonymous native socket and then runs the given script. The daemon starts
 * with that folder as HOME and its runtime subfolder as XDG_RUNTIME_DIR. Clients reach it through
 * address(), and pactl() runs the command-line client against it. stop() kills the daemon and
 * removes its socket; start() can then bring it up again on the same socket path, and the
 * destructor stops it.
 */
#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

// A PulseAudio daemon of the test's own, in its own runtime folder, with the sinks the script
// loads; started and ended by its pid, and started again on the same socket.
class PulseServer {
public:
    explicit PulseServer(const QByteArray& script)
    {
        // Without the binary or the folder, nothing starts and isRunning() stays false, which
        // tests use to skip.
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty() || !m_dir.isValid())
            return;
        QFile file(m_dir.filePath(QStringLiteral("default.pa")));
        if (!file.open(QIODevice::WriteOnly))
            return;
        // auth-anonymous=1 lets clients connect without a cookie; the script's own commands come
        // after the socket is loaded.
        file.write("load-module module-native-protocol-unix auth-anonymous=1\n" + script);
        file.close();
        start();
    }
    ~PulseServer() { stop(); }
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    // The socket file appears only some time after the process starts, so both conditions are
    // required.
    bool isRunning() const { return m_daemon.state() == QProcess::Running && QFileInfo::exists(socket()); }
    QString socket() const { return m_dir.filePath(QStringLiteral("runtime/pulse/native")); }
    // What PULSE_SERVER is set to for clients of this daemon.
    QByteArray address() const { return "unix:" + socket().toUtf8(); }

    bool start()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("HOME"), m_dir.path());
        // pulseaudio puts its socket under XDG_RUNTIME_DIR, so the folder must exist before launch
        // for socket() to point at runtime/pulse/native.
        QDir(m_dir.path()).mkpath(QStringLiteral("runtime"));
        m_daemon.setProcessEnvironment(environment);
        m_daemon.setStandardOutputFile(QProcess::nullDevice());
        m_daemon.setStandardErrorFile(QProcess::nullDevice());
        // -n skips the system default script and -F loads the file written here instead;
        // --daemonize=no keeps the daemon as the QProcess's own child; --exit-idle-time=-1 keeps
        // it running with no clients.
        m_daemon.start(QStringLiteral("pulseaudio"),
            { "-n", "--daemonize=no", "--exit-idle-time=-1", "--log-level=error", "-F",
                m_dir.filePath(QStringLiteral("default.pa")) });
        if (!m_daemon.waitForStarted(5'000))
            return false;
        const QDeadlineTimer deadline(10'000);
        // Polls every 20 ms for up to 10 s, and gives up early if the daemon has already exited.
        while (!isRunning() && !deadline.hasExpired() && m_daemon.state() != QProcess::NotRunning)
            QThread::msleep(20);
        return isRunning();
    }

    void stop()
    {
        if (m_daemon.state() == QProcess::NotRunning)
            return;
        // A killed daemon does not remove its own socket file; removing it here keeps isRunning()
        // from seeing a stale socket after a restart.
        m_daemon.kill();
        m_daemon.waitForFinished(5'000);
        QFile::remove(socket());
    }

    // pactl against this daemon; its standard output.
    QString pactl(const QStringList& arguments) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_SERVER"), QString::fromUtf8(address()));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("pactl"), arguments);
        // Whatever output exists is returned even if pactl has not finished within 10 s.
        process.waitForFinished(10'000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
};
