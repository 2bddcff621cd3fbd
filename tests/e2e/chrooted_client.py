"""An X client that shuts itself into a folder before its window appears, so that /proc/PID/root
is that folder, as a sandboxed (flatpak) program's is. Run it in a user namespace, where an
unprivileged user may chroot:

    unshare -Urm /usr/bin/python3 chrooted_client.py FOLDER Instance,Class

Prints the window id once mapped, then waits until stdin closes.
"""

import os
import sys

from Xlib import X, Xatom, display


def main():
    folder, wm_class = sys.argv[1], sys.argv[2]
    d = display.Display()
    screen = d.screen()
    window = screen.root.create_window(40, 40, 320, 200, 0, screen.root_depth, X.InputOutput, X.CopyFromParent,
                                       background_pixel=screen.white_pixel, event_mask=X.StructureNotifyMask)
    instance, cls = wm_class.split(",")
    window.set_wm_class(instance, cls)
    window.set_wm_name("sandboxed")
    window.change_property(d.intern_atom("_NET_WM_PID"), Xatom.CARDINAL, 32, [os.getpid()])
    # Before the window shows, so that the first look at the process already sees the new root.
    os.chroot(folder)
    os.chdir("/")
    window.map()
    d.flush()
    while d.next_event().type != X.MapNotify:
        pass
    print(hex(window.id), flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main()
