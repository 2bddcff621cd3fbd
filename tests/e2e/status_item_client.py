#!/usr/bin/python3
"""An application with a status icon: exports org.kde.StatusNotifierItem at /StatusNotifierItem and
its menu (com.canonical.dbusmenu) at /Menu, and registers with org.kde.StatusNotifierWatcher as soon
as one is on the bus.

Prints one line per thing that happens to it, flushed at once:
    registered                    the watcher took the registration
    Activate X Y / SecondaryActivate X Y / Scroll DELTA ORIENTATION / ContextMenu X Y
    AboutToShow ID / Event ID EVENT
    GetLayout                     its menu was read
Choosing the menu entry "Quit" (id 1) makes it leave the bus and end.

Commands on standard input, one per line:
    status TEXT / title TEXT / icon NAME   change the property and emit its signal
    add-entry LABEL                        add an entry to the end of the menu, then emit LayoutUpdated
    relabel LABEL                          relabel the "Muted" entry (id 3), then emit ItemsPropertiesUpdated
    register                               register now (with --register-on-command); prints
                                           "registering T", T the monotonic clock just before
    quit                                   leave the bus (so does end of input)

Usage: status_item_client.py [--address BUS] [--icon-name NAME] [--theme-path DIR] [--pixmap N]
    [--huge-pixmap] [--menu-depth N] [--no-menu] [--bad-types] [--silent] [--title TEXT]
    [--status TEXT] [--register-path] [--register-on-command] [--color RRGGBB]
"""

import argparse
import os
import sys
import time

import dbus
import dbus.bus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

ITEM_INTERFACE = "org.kde.StatusNotifierItem"
MENU_INTERFACE = "com.canonical.dbusmenu"
WATCHER = "org.kde.StatusNotifierWatcher"
PROPERTIES = "org.freedesktop.DBus.Properties"


def say(line):
    print(line, flush=True)


def pixmap(side, argb=0xff2080f0):
    row = bytes([(argb >> 24) & 255, (argb >> 16) & 255, (argb >> 8) & 255, argb & 255]) * side
    return dbus.Struct((dbus.Int32(side), dbus.Int32(side), dbus.ByteArray(row * side)), signature="iiay")


def menu_node(node_id, properties, children=()):
    return dbus.Struct((dbus.Int32(node_id), dbus.Dictionary(properties, signature="sv"),
                        dbus.Array(children, signature="v")), signature="ia{sv}av")


def standard_menu(muted_label="Muted", added=()):
    more = menu_node(5, {"label": "More", "children-display": "submenu"}, [menu_node(6, {"label": "Inner"})])
    return menu_node(0, {"children-display": "submenu"}, [
        menu_node(1, {"label": "_Quit"}),
        menu_node(2, {"type": "separator"}),
        menu_node(3, {"label": muted_label, "toggle-type": "checkmark", "toggle-state": dbus.Int32(1)}),
        menu_node(4, {"label": "Unavailable", "enabled": False}),
        more,
    ] + [menu_node(100 + index, {"label": label}) for index, label in enumerate(added)])


def deep_menu(depth):
    node = menu_node(depth, {"label": f"level {depth}"})
    for level in range(depth - 1, 0, -1):
        node = menu_node(level, {"label": f"level {level}", "children-display": "submenu"}, [node])
    return menu_node(0, {}, [node])


class Item(dbus.service.Object):
    def __init__(self, bus, options, loop):
        super().__init__(bus, "/StatusNotifierItem")
        self.options = options
        self.loop = loop
        self.values = {"Title": options.title, "Status": options.status, "IconName": options.icon_name}

    def properties(self):
        o = self.options
        if o.bad_types:
            return {"Title": dbus.Int32(7), "Status": dbus.Array([1], signature="i"), "IconName": dbus.Int32(3),
                    "IconPixmap": dbus.String("not pixels"), "ToolTip": dbus.Int32(1),
                    "Menu": dbus.String("/Menu"), "ItemIsMenu": dbus.String("yes")}
        pixmaps = []
        if o.pixmap:
            pixmaps.append(pixmap(o.pixmap, 0xff000000 | int(o.color, 16)))
        if o.huge_pixmap:
            pixmaps.insert(0, pixmap(1620, 0xffff0000))
        return {
            "Category": "ApplicationStatus",
            "Id": "pellux-test",
            "Title": self.values["Title"],
            "Status": self.values["Status"],
            "IconName": self.values["IconName"],
            "IconThemePath": o.theme_path,
            "IconPixmap": dbus.Array(pixmaps, signature="(iiay)"),
            "AttentionIconName": "",
            "AttentionIconPixmap": dbus.Array([pixmap(22, 0xffff0000)], signature="(iiay)"),
            "OverlayIconName": "",
            "OverlayIconPixmap": dbus.Array([pixmap(8, 0xff00ff00)], signature="(iiay)"),
            "ToolTip": dbus.Struct(("", dbus.Array([], signature="(iiay)"), self.values["Title"], "<b>all</b> fine"),
                                   signature="sa(iiay)ss"),
            "ItemIsMenu": False,
            "Menu": dbus.ObjectPath("/" if o.no_menu else "/Menu"),
        }

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}", async_callbacks=("reply", "error"))
    def GetAll(self, interface, reply, error):
        if not self.options.silent:
            reply(self.properties())

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.properties()[name]

    @dbus.service.method(ITEM_INTERFACE, in_signature="ii")
    def Activate(self, x, y):
        say(f"Activate {x} {y}")

    @dbus.service.method(ITEM_INTERFACE, in_signature="ii")
    def SecondaryActivate(self, x, y):
        say(f"SecondaryActivate {x} {y}")

    @dbus.service.method(ITEM_INTERFACE, in_signature="is")
    def Scroll(self, delta, orientation):
        say(f"Scroll {delta} {orientation}")

    @dbus.service.method(ITEM_INTERFACE, in_signature="ii")
    def ContextMenu(self, x, y):
        say(f"ContextMenu {x} {y}")

    @dbus.service.signal(ITEM_INTERFACE, signature="s")
    def NewStatus(self, status):
        pass

    @dbus.service.signal(ITEM_INTERFACE)
    def NewTitle(self):
        pass

    @dbus.service.signal(ITEM_INTERFACE)
    def NewIcon(self):
        pass

    def change(self, name, value):
        self.values[name] = value
        {"Status": lambda: self.NewStatus(value), "Title": self.NewTitle, "IconName": self.NewIcon}[name]()


class Menu(dbus.service.Object):
    def __init__(self, bus, options, loop):
        super().__init__(bus, "/Menu")
        self.options = options
        self.loop = loop
        self.revision = 1
        self.muted_label = "Muted"
        self.added = []

    @dbus.service.method(MENU_INTERFACE, in_signature="iias", out_signature="u(ia{sv}av)")
    def GetLayout(self, parent, depth, names):
        say("GetLayout")
        if self.options.menu_depth:
            return dbus.UInt32(self.revision), deep_menu(self.options.menu_depth)
        return dbus.UInt32(self.revision), standard_menu(self.muted_label, self.added)

    @dbus.service.signal(MENU_INTERFACE, signature="ui")
    def LayoutUpdated(self, revision, parent):
        pass

    @dbus.service.signal(MENU_INTERFACE, signature="a(ia{sv})a(ias)")
    def ItemsPropertiesUpdated(self, updated, removed):
        pass

    def add_entry(self, label):
        self.added.append(label)
        self.revision += 1
        self.LayoutUpdated(dbus.UInt32(self.revision), dbus.Int32(0))

    def relabel(self, label):
        self.muted_label = label
        self.ItemsPropertiesUpdated(
            dbus.Array([dbus.Struct((dbus.Int32(3), dbus.Dictionary({"label": label}, signature="sv")),
                                    signature="ia{sv}")], signature="(ia{sv})"),
            dbus.Array([], signature="(ias)"))

    @dbus.service.method(MENU_INTERFACE, in_signature="isvu")
    def Event(self, node_id, event, data, timestamp):
        say(f"Event {node_id} {event}")
        if node_id == 1 and event == "clicked":
            GLib.idle_add(self.loop.quit)

    @dbus.service.method(MENU_INTERFACE, in_signature="i", out_signature="b")
    def AboutToShow(self, node_id):
        say(f"AboutToShow {node_id}")
        return False

    @dbus.service.method(MENU_INTERFACE, in_signature="aias", out_signature="a(ia{sv})")
    def GetGroupProperties(self, ids, names):
        return dbus.Array([], signature="(ia{sv})")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--address")
    parser.add_argument("--title", default="Pellux test item")
    parser.add_argument("--status", default="Active")
    parser.add_argument("--icon-name", default="")
    parser.add_argument("--theme-path", default="")
    parser.add_argument("--pixmap", type=int, default=0)
    parser.add_argument("--huge-pixmap", action="store_true")
    parser.add_argument("--menu-depth", type=int, default=0)
    parser.add_argument("--no-menu", action="store_true")
    parser.add_argument("--bad-types", action="store_true")
    parser.add_argument("--silent", action="store_true", help="never answer GetAll")
    parser.add_argument("--register-path", action="store_true", help="register by object path, not by name")
    parser.add_argument("--register-on-command", action="store_true", help="register only when told")
    parser.add_argument("--color", default="2080f0", help="of the pixmap, RRGGBB")
    options = parser.parse_args()

    DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(options.address) if options.address else dbus.SessionBus()
    loop = GLib.MainLoop()
    name = f"org.kde.StatusNotifierItem-{os.getpid()}-1"
    bus.request_name(name)
    item = Item(bus, options, loop)
    menu = Menu(bus, options, loop)

    def register(*_):
        if not bus.name_has_owner(WATCHER):
            return
        if options.register_on_command:
            say(f"registering {time.monotonic()}")
        watcher = bus.get_object(WATCHER, "/StatusNotifierWatcher")
        watcher.RegisterStatusNotifierItem("/StatusNotifierItem" if options.register_path else name,
                                           dbus_interface=WATCHER, reply_handler=lambda: say("registered"),
                                           error_handler=lambda e: say(f"error: {e}"))

    # Registers now, and again whenever a watcher (re)appears.
    if not options.register_on_command:
        bus.watch_name_owner(WATCHER, lambda owner: owner and register())

    def run(line):
        verb, _, value = line.strip().partition(" ")
        if verb == "quit":
            loop.quit()
        if verb == "register":
            register()
        names = {"status": "Status", "title": "Title", "icon": "IconName"}
        if verb in names:
            item.change(names[verb], value)
            say("ok")
        menu_changes = {"add-entry": menu.add_entry, "relabel": menu.relabel}
        if verb in menu_changes:
            menu_changes[verb](value)
            say("ok")

    # Read from the descriptor, not a buffered file: lines that come together are all run.
    pending = b""

    def command(fd, _condition):
        nonlocal pending
        chunk = os.read(fd, 4096)
        if not chunk:
            loop.quit()
            return False
        pending += chunk
        *lines, pending = pending.split(b"\n")
        for line in lines:
            run(line.decode())
        return True

    GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP, command)
    loop.run()
    bus.close()


if __name__ == "__main__":
    main()
