/*
 * Turns SIGINT and SIGTERM into an ordinary Qt quit through a pipe: the handler only writes one
 * byte, and a notifier on the read end drains the pipe and calls QCoreApplication::quit() from the
 * event loop.
 */
#include "UnixSignalQuitter.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

// Static because the signal handler has no instance to reach; -1 until the pipe is made.
int UnixSignalQuitter::s_pipe[2] = { -1, -1 };

UnixSignalQuitter::UnixSignalQuitter(QObject* parent)
    : QObject(parent)
{
    // If the pipe cannot be made no handler is installed, and both signals keep their default
    // action.
    if (::pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [] {
        char byte;
        // The read end is non-blocking, so this drains every queued byte and stops when empty;
        // several signals in a row still give one quit.
        while (::read(s_pipe[0], &byte, 1) > 0) { }
        QCoreApplication::quit();
    });
    struct sigaction action { };
    action.sa_handler = &UnixSignalQuitter::handle;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls the signal interrupted instead of failing them with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void UnixSignalQuitter::handle(int)
{
    const char byte = 1;
    // Only write() is used, as it may be called from a signal handler; with a full non-blocking
    // pipe the byte is dropped, which is harmless since a quit is already pending.
    [[maybe_unused]] const auto written = ::write(s_pipe[1], &byte, 1);
}
