#pragma once

// What the power cells of the Start menu ask of the machine and the session.
enum class PowerAction { Sleep, Restart, ShutDown, LockScreen, LogOut };
