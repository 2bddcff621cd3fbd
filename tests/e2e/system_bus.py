"""A D-Bus daemon configured as a system bus, for the system services the tests stand in for
(UPower, logind, NetworkManager through python-dbusmock). Everything it starts is ended by PID."""

import os
import shutil
import subprocess
import tempfile
import time

CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
"""


class SystemBus:
    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="pellux-system-bus-")
        self.address = None
        self._daemon = None
        self._mocks = []
        self._connection = None

    def start(self):
        config = os.path.join(self.folder, "system.conf")
        with open(config, "w") as f:
            f.write(CONFIG.format(folder=self.folder))
        self._daemon = subprocess.Popen(["dbus-daemon", f"--config-file={config}", "--nofork", "--print-address=1"],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, start_new_session=True)
        self.address = self._daemon.stdout.readline().decode().strip()
        if not self.address:
            self.stop()
            raise RuntimeError("dbus-daemon printed no address")
        return self

    def stop(self):
        for process in reversed(self._mocks + ([self._daemon] if self._daemon else [])):
            if process.stdout:
                process.stdout.close()
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self._mocks.clear()
        self._daemon = None
        shutil.rmtree(self.folder, ignore_errors=True)

    def connection(self):
        import dbus
        if self._connection is None:
            self._connection = dbus.bus.BusConnection(self.address)
        return self._connection

    def start_mock(self, template, bus_name, parameters=None, timeout=10.0):
        """python-dbusmock with one of its templates; returns once it owns `bus_name`."""
        argv = ["/usr/bin/python3", "-m", "dbusmock", "--template", template, "--system"]
        if parameters:
            import json
            argv += ["--parameters", json.dumps(parameters)]
        env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=self.address)
        process = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   start_new_session=True)
        self._mocks.append(process)
        deadline = time.monotonic() + timeout
        while not self.connection().name_has_owner(bus_name):
            if process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError(f"dbusmock's {template} template did not come up")
            time.sleep(0.05)
        return process
