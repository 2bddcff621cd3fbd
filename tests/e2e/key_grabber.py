"""Another program that takes a global shortcut before Pellux does.

    key_grabber.py KEYSYM MODIFIER...   (modifiers: shift control mod1 mod4 ...)

Grabs the key on the root window with exactly those modifiers, prints "grabbed" or "refused" once the
X server has answered, and keeps the grab until stdin closes.
"""

import sys

from Xlib import X, XK, display, error

MASKS = {"shift": X.ShiftMask, "lock": X.LockMask, "control": X.ControlMask, "mod1": X.Mod1Mask,
         "mod2": X.Mod2Mask, "mod3": X.Mod3Mask, "mod4": X.Mod4Mask, "mod5": X.Mod5Mask}


def main():
    keysym, *modifiers = sys.argv[1:]
    d = display.Display()
    keycode = d.keysym_to_keycode(XK.string_to_keysym(keysym))
    mask = 0
    for name in modifiers:
        mask |= MASKS[name]
    refused = error.CatchError(error.BadAccess)
    d.screen().root.grab_key(keycode, mask, True, X.GrabModeAsync, X.GrabModeAsync, onerror=refused)
    d.sync()
    print("refused" if refused.get_error() else "grabbed", flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main()
