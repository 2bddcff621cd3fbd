#!/usr/bin/python3
"""A careless script on the session bus: sends COUNT SetPreference calls to Pellux at once, without
waiting between them, alternating the setting between the VALUES given, then waits for every reply.

Prints "sent" once every call is out, then "replies TRUE_COUNT OF COUNT" when all have come back
(or after 120 s).

Usage: setting_flood.py KEY COUNT (string|double) VALUE...
"""

import sys
import time

import dbus
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib


def main():
    key, count, kind, values = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
    wrap = dbus.String if kind == "string" else lambda text: dbus.Double(float(text))
    DBusGMainLoop(set_as_default=True)
    pellux = dbus.Interface(dbus.SessionBus().get_object("app.pellux.Pellux", "/app/pellux/Pellux"),
                            "app.pellux.Pellux")
    replies = []
    for i in range(count):
        pellux.SetPreference(key, wrap(values[i % len(values)]), timeout=120,
                             reply_handler=replies.append, error_handler=lambda error: replies.append(None))
    print("sent", flush=True)
    context = GLib.MainContext.default()
    deadline = time.monotonic() + 120
    while len(replies) < count and time.monotonic() < deadline:
        context.iteration(True)
    print("replies", sum(1 for reply in replies if reply is not None and bool(reply)), "of", count, flush=True)


if __name__ == "__main__":
    main()
