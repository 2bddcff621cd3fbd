/*
 * Answers `pellux` subcommands without starting a bar. Help and version are printed directly,
 * `defaults` edits the settings file in place, and every other command is sent over the session
 * bus to the running instance. runCommandLine picks a command by the first argument and checks how
 * many arguments it has. callRunningInstance makes a short-lived QCoreApplication for the bus call
 * and turns the reply into an exit status: 0 for success, 1 when no instance answers or the call
 * fails, and 3 when the method answers false, which only `set` turns into 1. Usage errors give 2.
 */
#include "CommandLine.h"

#include "ControlInterface.h"
#include "DefaultsCommand.h"
#include "Relauncher.h"
#include "Version.h"
#include "core/models/PreferenceSettings.h"
#include "platform/xdg/DefaultsDomainFile.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>

#include <cstdio>

namespace {

// Printed to stdout when asked for, and to stderr after an unknown command.
constexpr char help[] = "Pellux, a desktop taskbar for Linux.\n"
                        "\n"
                        "usage: pellux                 start the taskbar on $DISPLAY\n"
                        "       pellux state           print what the running taskbar shows, as JSON\n"
                        "       pellux quit            quit the running taskbar\n"
                        "       pellux restart         quit the running taskbar and start it again\n"
                        "       pellux windows PID     the windows of the application that owns PID, as JSON\n"
                        "       pellux show-desktop    show the desktop, or bring its windows back\n"
                        "       pellux menu            open the Start menu, or close it\n"
                        "       pellux settings        open the settings window\n"
                        "       pellux check-for-updates\n"
                        "                              check for updates; the update window shows the result\n"
                        "       pellux set KEY -bool|-float|-string|-array|-data VALUE...\n"
                        "                              change a setting of the running taskbar\n"
                        "       pellux defaults read [KEY]\n"
                        "       pellux defaults write KEY -bool|-float|-string|-array|-data VALUE...\n"
                        "       pellux defaults delete KEY\n"
                        "       pellux --help | --version\n"
                        "\n"
                        "Settings live in $XDG_CONFIG_HOME/pellux/app.pellux.Pellux.json.\n";

// The running Pellux answered no.
constexpr int refused = 3;

int callRunningInstance(const QString& method, const QVariantList& arguments = {})
{
    // argc and argv must outlive the application object, since QCoreApplication keeps references
    // to them; the real arguments are not passed on.
    int argc = 1;
    char name[] = "pellux";
    char* argv[] = { name, nullptr };
    // Bus calls need an application object, so each call makes its own.
    QCoreApplication app(argc, argv);
    QDBusInterface pellux(QString::fromLatin1(ControlInterface::serviceName),
        QString::fromLatin1(ControlInterface::objectPath), QString::fromLatin1(ControlInterface::serviceName),
        QDBusConnection::sessionBus());
    // Invalid when nothing owns the service name on the session bus.
    if (!pellux.isValid()) {
        std::fputs("pellux: Pellux is not running in this session\n", stderr);
        return 1;
    }
    // Blocks until the reply or an error comes back.
    const QDBusMessage reply = pellux.callWithArgumentList(QDBus::Block, method, arguments);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        std::fprintf(stderr, "pellux: %s\n", qPrintable(reply.errorMessage()));
        return 1;
    }
    // Methods that return nothing have no argument, so value(0) is an invalid QVariant: nothing is
    // printed and the status is 0.
    const QVariant result = reply.arguments().value(0);
    // A Boolean answer gives 0 for true and 3 for false.
    if (result.typeId() == QMetaType::Bool)
        return result.toBool() ? 0 : refused;
    // Text answers, such as the JSON from State, are printed with a newline.
    if (result.isValid())
        std::printf("%s\n", result.toString().toUtf8().constData());
    return 0;
}

// The value is checked here against the setting's kind, for a message that says what it takes; the
// running Pellux checks it again, as for any other caller of its bus interface.
int setPreference(const QStringList& args)
{
    // args holds the key, the kind and the values: `pellux set K -bool yes` gives
    // parseDefaultsValue("-bool", ["yes"]), which is true.
    QString problem;
    // With fewer than two arguments nothing is parsed and the problem stays empty, which picks the
    // "needs a key and a value" message.
    const auto value = args.size() >= 2 ? parseDefaultsValue(args[1], args.mid(2), problem) : std::nullopt;
    if (!value) {
        std::fprintf(stderr, "pellux: %s\nusage: pellux set KEY -bool|-float|-string|-array|-data VALUE...\n",
            qPrintable(problem.isEmpty() ? QStringLiteral("set needs a key and a value") : problem));
        return 2;
    }
    // The value is parsed before the key is looked up, so a bad value on an unknown key reports
    // the value.
    const PreferenceSetting* setting = PreferenceSettings::find(args[0]);
    if (!setting) {
        std::fprintf(stderr, "pellux: %s is not a setting\n", qPrintable(args[0]));
        return 1;
    }
    // The parsed result is used only as a check; the raw value is what gets sent.
    if (!setting->parse(*value, problem)) {
        std::fprintf(stderr, "pellux: %s; the setting is unchanged\n", qPrintable(problem));
        return 2;
    }
    const int status
        = callRunningInstance(QStringLiteral("SetPreference"), { args[0], QVariant::fromValue(QDBusVariant(*value)) });
    if (status == refused)
        std::fprintf(stderr, "pellux: the running Pellux refused %s\n", qPrintable(args[0]));
    return status == refused ? 1 : status;
}

} // namespace

std::optional<int> runCommandLine(const QStringList& args)
{
    // No arguments, or the relauncher's delay option as the first one, means the bar itself starts
    // instead of a command running.
    if (args.isEmpty() || args.first() == QLatin1String(Relauncher::delayOption))
        return std::nullopt;
    const QString& command = args.first();
    if (command == u"--help" || command == u"-h" || command == u"help") {
        std::fputs(help, stdout);
        return 0;
    }
    if (command == u"--version") {
        std::printf("Pellux %s (build %s)\n", pelluxVersion, pelluxBuildNumber);
        return 0;
    }
    if (command == u"windows") {
        bool ok = false;
        const int pid = args.value(1).toInt(&ok);
        // Exactly one integer must follow: `pellux windows abc` fails the toInt check and gives 2.
        if (args.size() != 2 || !ok) {
            std::fputs("pellux: usage: pellux windows PID\n", stderr);
            return 2;
        }
        return callRunningInstance(QStringLiteral("Windows"), { pid });
    }
    // These commands take no arguments; any extra one gives status 2.
    if (command == u"show-desktop")
        return args.size() == 1 ? callRunningInstance(QStringLiteral("ShowDesktop")) : 2;
    if (command == u"menu")
        return args.size() == 1 ? callRunningInstance(QStringLiteral("ToggleStartMenu")) : 2;
    if (command == u"settings")
        return args.size() == 1 ? callRunningInstance(QStringLiteral("Settings")) : 2;
    if (command == u"check-for-updates")
        return args.size() == 1 ? callRunningInstance(QStringLiteral("CheckForUpdates")) : 2;
    if (command == u"state" || command == u"quit" || command == u"restart") {
        if (args.size() != 1) {
            std::fprintf(stderr, "pellux: %s takes no arguments\n", qPrintable(command));
            return 2;
        }
        QString method = command;
        // The slot name comes from the command with its first letter made capital: "state" becomes
        // "State", "restart" becomes "Restart".
        method[0] = method[0].toUpper();
        return callRunningInstance(method);
    }
    if (command == u"set")
        return setPreference(args.mid(1));
    if (command == u"defaults") {
        // Works on the settings file directly, whether or not Pellux is running, with no bus
        // involved.
        DefaultsDomainFile defaults(DefaultsDomainFile::standardPath());
        return runDefaultsCommand(args.mid(1), defaults, stdout, stderr);
    }
    // Unknown commands get the help text on stderr and status 2.
    std::fprintf(stderr, "pellux: unknown command '%s'\n\n", qPrintable(command));
    std::fputs(help, stderr);
    return 2;
}
