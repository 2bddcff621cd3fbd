"""Holds the CLIPBOARD selection with the text of a file, as a program the user copied from would,
until it is terminated. Prints "ready" once it owns the selection.

    clipboard_owner.py FILE
"""

import sys

from Xlib import X, Xatom, display
from Xlib.protocol import event


def main():
    with open(sys.argv[1], "rb") as f:
        text = f.read()
    d = display.Display()
    window = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    clipboard = d.intern_atom("CLIPBOARD")
    targets = d.intern_atom("TARGETS")
    utf8 = d.intern_atom("UTF8_STRING")
    window.set_selection_owner(clipboard, X.CurrentTime)
    d.sync()
    print("ready", flush=True)
    while True:
        request = d.next_event()
        if request.type != X.SelectionRequest:
            continue
        prop = request.property or request.target
        if request.target == targets:
            request.requestor.change_property(prop, Xatom.ATOM, 32, [targets, utf8, Xatom.STRING])
        elif request.target in (utf8, Xatom.STRING):
            request.requestor.change_property(prop, request.target, 8, text)
        else:
            prop = X.NONE
        request.requestor.send_event(event.SelectionNotify(time=request.time, requestor=request.requestor,
                                                           selection=request.selection, target=request.target,
                                                           property=prop), event_mask=0)
        d.flush()


if __name__ == "__main__":
    main()
