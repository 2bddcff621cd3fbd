#include "DockCommands.h"

#include <QHash>

namespace {

using Commands = QList<ShellCommand>;

// xfce4-panel follows its xfconf channel live. Xfce's default layout has two panels; a property
// created for a panel that does not exist is ignored by the panel. Reset goes back to the default.
constexpr const char* xfcePanels[] = { "/panels/panel-1", "/panels/panel-2" };
constexpr int xfceAlwaysHide = 2;

DockCommands xfce()
{
    DockCommands lists;
    for (const char* panel : xfcePanels) {
        const QString property = QStringLiteral("%1/autohide-behavior").arg(QLatin1String(panel));
        const QStringList channel { QStringLiteral("-c"), QStringLiteral("xfce4-panel"), QStringLiteral("-p"),
            property };
        lists.hideCommands.append({ QStringLiteral("xfconf-query"),
            channel
                + QStringList { QStringLiteral("-n"), QStringLiteral("-t"), QStringLiteral("uint"),
                    QStringLiteral("-s"), QString::number(xfceAlwaysHide) } });
        lists.restoreCommands.append(
            { QStringLiteral("xfconf-query"), channel + QStringList { QStringLiteral("-r") } });
    }
    return lists;
}

ShellCommand sessionBusCall(
    const QString& destination, const QString& path, const QString& method, const QString& argument)
{
    // --print-reply waits for the call to finish, so the next command starts after it.
    return { QStringLiteral("dbus-send"),
        { QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=") + destination, path,
            method, QStringLiteral("string:") + argument } };
}

// lxqt-panel is a module of the LXQt session, which restarts it only when it ends unasked.
DockCommands lxqt()
{
    const auto call = [](const char* method) {
        return sessionBusCall(QStringLiteral("org.lxqt.session"), QStringLiteral("/LXQtSession"),
            QStringLiteral("org.lxqt.session.") + QLatin1String(method), QStringLiteral("lxqt-panel.desktop"));
    };
    return { { call("stopModule") }, { call("startModule") }, {} };
}

// Dash to Dock and Ubuntu Dock share one schema; without either, gsettings refuses and nothing changes.
constexpr char dashToDock[] = "org.gnome.shell.extensions.dash-to-dock";
constexpr const char* dashToDockHidden[][2]
    = { { "dock-fixed", "false" }, { "autohide", "true" }, { "intellihide", "false" } };

ShellCommand gsettings(const QString& verb, const QString& schema, const char* key, const QString& value = {})
{
    QStringList arguments { verb, schema, QLatin1String(key) };
    if (!value.isEmpty())
        arguments.append(value);
    return { QStringLiteral("gsettings"), arguments };
}

DockCommands gnome()
{
    const QString schema = QLatin1String(dashToDock);
    DockCommands lists;
    for (const auto& [key, value] : dashToDockHidden) {
        lists.hideCommands.append(gsettings(QStringLiteral("set"), schema, key, QLatin1String(value)));
        lists.restoreCommands.append(gsettings(QStringLiteral("reset"), schema, key));
    }
    lists.restoreCommands.append(gsettings(QStringLiteral("reset"), schema, "dock-position"));
    lists.sync = [schema](const QString& orientation) {
        return Commands { gsettings(
            QStringLiteral("set"), schema, "dock-position", QStringLiteral("'%1'").arg(orientation.toUpper())) };
    };
    return lists;
}

// mate-panel's default layout: a panel at the top and one at the bottom, each a relocatable schema.
// A reveal delay of 100 s keeps an auto-hidden panel from coming back under the pointer.
constexpr const char* matePanels[] = { "top", "bottom" };
constexpr const char* matePanelHidden[][2] = { { "auto-hide", "true" }, { "unhide-delay", "100000" } };

DockCommands mate()
{
    DockCommands lists;
    for (const char* panel : matePanels) {
        const QString schema
            = QStringLiteral("org.mate.panel.toplevel:/org/mate/panel/toplevels/%1/").arg(QLatin1String(panel));
        for (const auto& [key, value] : matePanelHidden) {
            lists.hideCommands.append(gsettings(QStringLiteral("set"), schema, key, QLatin1String(value)));
            lists.restoreCommands.append(gsettings(QStringLiteral("reset"), schema, key));
        }
    }
    return lists;
}

// plasmashell runs a script over every panel it has.
DockCommands plasma()
{
    const auto everyPanel = [](const char* hiding) {
        return sessionBusCall(QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
            QStringLiteral("org.kde.PlasmaShell.evaluateScript"),
            QStringLiteral("panels().forEach(function (panel) { panel.hiding = \"%1\"; });")
                .arg(QLatin1String(hiding)));
    };
    return { { everyPanel("autohide") }, { everyPanel("none") }, {} };
}

using Maker = DockCommands (*)();

// Lower-cased desktop names as sessions set them.
const QHash<QString, Maker>& knownDesktops()
{
    static const QHash<QString, Maker> desktops {
        { QStringLiteral("xfce"), &xfce },
        { QStringLiteral("lxqt"), &lxqt },
        { QStringLiteral("gnome"), &gnome },
        { QStringLiteral("mate"), &mate },
        { QStringLiteral("kde"), &plasma },
    };
    return desktops;
}

} // namespace

QList<ShellCommand> DockCommands::syncCommands(const QString& orientation) const
{
    return sync ? sync(orientation) : Commands {};
}

DockCommands DockCommands::forDesktop(const QString& currentDesktop)
{
    for (const QString& name : currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (const Maker make = knownDesktops().value(name.trimmed().toLower()))
            return make();
    return {};
}
