"""The services the tray's volume and Wi-Fi items talk to, started on a test's private desktop: a
PulseAudio daemon in the desktop's runtime folder, and NetworkManager from python-dbusmock's template
on a private bus standing in for the system bus. Everything is started with desktop.spawn, so the
desktop ends it by its pid."""

import os
import re
import subprocess

from pellux_desktop import DesktopError, wait_until

NM = "org.freedesktop.NetworkManager"
NM_PATH = "/org/freedesktop/NetworkManager"
DEVICE = NM_PATH + "/Devices/wlan0"
MOCK = "org.freedesktop.DBus.Mock"
WPA_PSK = 0x100

# Two sinks that stand for a machine's two outputs, and a plain null sink that is only plumbing.
PULSE_SCRIPT = """\
load-module module-native-protocol-unix auth-anonymous=1
load-module module-null-sink sink_name=speakers sink_properties="device.description=Speakers device.class=sound"
load-module module-null-sink sink_name=headphones sink_properties="device.description=Headphones device.class=sound"
load-module module-null-sink sink_name=plumbing
set-default-sink speakers
"""


class Pulse:
    def __init__(self, desktop):
        self.desktop = desktop
        self.script = os.path.join(desktop.workdir, "pulse.pa")
        with open(self.script, "w") as f:
            f.write(PULSE_SCRIPT)
        self.socket = desktop.xdg_path("runtime", "pulse", "native")
        self.process = None

    def start(self):
        self.process = self.desktop.spawn(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                                           "--log-level=error", "-F", self.script], name="pulseaudio")
        wait_until(lambda: self.process.poll() is None and self.pactl("info", check=False).returncode == 0,
                   what="pulseaudio")
        return self

    def kill(self):
        self.process.kill()
        self.desktop.end(self.process)
        if os.path.exists(self.socket):
            os.remove(self.socket)

    def pactl(self, *args, check=True):
        return self.desktop.run(["pactl", *args], check=check)

    def volume_percents(self, sink):
        line = self.pactl("get-sink-volume", sink).stdout.splitlines()[0]
        return [int(v) for v in re.findall(r"(\d+)%", line)]

    def default_sink(self):
        return self.pactl("get-default-sink").stdout.strip()

    def sink_index(self, name):
        for line in self.pactl("list", "short", "sinks").stdout.splitlines():
            index, sink_name = line.split("\t")[:2]
            if sink_name == name:
                return int(index)
        raise DesktopError(f"no sink {name}")

    def play(self, sink):
        """A stream playing silence into `sink` until the desktop stops."""
        zero = open("/dev/zero", "rb")
        process = self.desktop.spawn(["pacat", "--playback", f"--device={sink}"], stdin=zero, name="pacat")
        zero.close()
        return process

    def stream_sinks(self):
        return [int(line.split("\t")[1]) for line in self.pactl("list", "short", "sink-inputs").stdout.splitlines()]


class NetworkManagerMock:
    """A bus of its own as the system bus (DBUS_SYSTEM_BUS_ADDRESS for everything the desktop starts
    from now on) and, on demand, NetworkManager's mock on it."""

    def __init__(self, desktop):
        self.desktop = desktop
        bus = desktop.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"], name="system-bus",
                            stdout=subprocess.PIPE)
        self.address = bus.stdout.readline().decode().strip()
        if not self.address:
            raise DesktopError("the stand-in system bus did not start")
        desktop.env["DBUS_SYSTEM_BUS_ADDRESS"] = self.address

    def start(self):
        self.desktop.spawn(["/usr/bin/python3", "-m", "dbusmock", "--template", "networkmanager", "--system"],
                           name="networkmanager-mock")
        wait_until(lambda: NM in self.call("/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames",
                                           dest="org.freedesktop.DBus"), what="the NetworkManager mock")
        return self

    def call(self, path, method, *args, dest=NM):
        return self.desktop.run(["gdbus", "call", "--address", self.address, "--dest", dest, "--object-path", path,
                                 "--method", method, *[str(a) for a in args]]).stdout

    def add_wifi_device(self):
        self.call("/org/freedesktop", MOCK + ".AddWiFiDevice", "wlan0", "wlan0", 30)
        # The template's device has no Disconnect; this one leaves its network as NetworkManager's does.
        self.add_method(DEVICE, "org.freedesktop.NetworkManager.Device", "Disconnect", "", "",
                        "objects['/org/freedesktop'].SetDeviceDisconnected(self.__dbus_object_path__)")

    def add_access_point(self, name, ssid, strength, security):
        self.call("/org/freedesktop", MOCK + ".AddAccessPoint", DEVICE, name, ssid, f"11:22:33:44:55:{strength:02X}",
                  2, 2437, 54000, strength, security)

    def add_method(self, path, interface, name, in_sig, out_sig, code):
        self.call(path, MOCK + ".AddMethod", interface, name, in_sig, out_sig, code)

    def refuse_passwords(self):
        """Joins end as a wrong password ends them: the device fails for want of secrets."""
        self.add_method(NM_PATH, NM, "AddAndActivateConnection", "a{sa{sv}}oo", "oo",
                        "conn = objects['/org/freedesktop/NetworkManager/Settings'].SettingsAddConnection(args[0])\n"
                        "objects[args[1]].EmitSignal('org.freedesktop.NetworkManager.Device', 'StateChanged', 'uuu',"
                        " [dbus.UInt32(120), dbus.UInt32(60), dbus.UInt32(7)])\n"
                        "ret = (dbus.ObjectPath(conn), dbus.ObjectPath('/'))")

    def accept_passwords(self):
        self.add_method(NM_PATH, NM, "AddAndActivateConnection", "a{sa{sv}}oo", "oo",
                        "ret = self.add_and_activate_connection(self, args[0], args[1], args[2])")

    def calls(self, path, method):
        return self.call(path, MOCK + ".GetMethodCalls", method)

    def saved_connections(self):
        return re.findall(r"objectpath '([^']+)'", self.call(NM_PATH + "/Settings",
                                                             NM + ".Settings.ListConnections"))
