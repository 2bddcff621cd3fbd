"""A signed update feed served by python's http.server on the loopback interface, for the update stories."""

import base64
import hashlib
import json
import os
import re
import subprocess

TEST_KEY = os.environ.get("PELLUX_TEST_UPDATE_KEY", "")


def sign(data, workdir):
    """The Ed25519 signature of data with the test build's key, made by the openssl command."""
    message = os.path.join(workdir, "message.bin")
    signature = os.path.join(workdir, "signature.bin")
    with open(message, "wb") as f:
        f.write(data)
    subprocess.run(["openssl", "pkeyutl", "-sign", "-inkey", TEST_KEY, "-rawin", "-in", message, "-out", signature],
                   check=True)
    with open(signature, "rb") as f:
        return f.read()


def envelope(payload, signature):
    return json.dumps({"feed": base64.b64encode(payload).decode(),
                       "signature": base64.b64encode(signature).decode()}).encode()


def write_feeds(folder, version):
    """feed.json offering `version` with its package, and tampered.json: the same feed with another version
    put in after signing."""
    package = os.urandom(4096)
    name = f"pellux_{version}_all.deb"
    with open(os.path.join(folder, name), "wb") as f:
        f.write(package)
    digest = hashlib.sha256(package).digest()
    payload = json.dumps({
        "version": version,
        "notes": "## What's new\n- The bar learned a new trick",
        "package": {"url": name, "size": len(package), "sha256": digest.hex(),
                    "signature": base64.b64encode(sign(digest, folder)).decode()},
    }).encode()
    signature = sign(payload, folder)
    with open(os.path.join(folder, "feed.json"), "wb") as f:
        f.write(envelope(payload, signature))
    with open(os.path.join(folder, "tampered.json"), "wb") as f:
        f.write(envelope(payload.replace(version.encode(), b"999.0.0"), signature))


class FeedServer:
    """python3 -m http.server on a free port of 127.0.0.1; every request it answers is logged."""

    def __init__(self, folder):
        self.log_path = os.path.join(folder, "..", "http.log")
        self.log = open(self.log_path, "wb")
        self.process = subprocess.Popen(["/usr/bin/python3", "-u", "-m", "http.server", "--bind", "127.0.0.1",
                                         "--directory", folder, "0"], stdout=subprocess.PIPE, stderr=self.log)
        line = self.process.stdout.readline().decode()
        self.port = int(re.search(r"port (\d+)", line).group(1))

    def url(self, path):
        return f"http://127.0.0.1:{self.port}/{path}"

    def requests(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            return re.findall(r'"GET (\S+) HTTP', f.read())

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)
        self.process.stdout.close()
        self.log.close()
