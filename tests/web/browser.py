"""Serves the game's page folder on localhost and starts Debian's headless
Chromium on it, each in a fresh temporary folder; both end with the block."""

import contextlib
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

from cdp import DevTools


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_http(url, timeout=30):
    deadline = time.time() + timeout
    while True:
        try:
            with urllib.request.urlopen(url, timeout=5) as reply:
                return reply.read()
        except OSError:
            if time.time() > deadline:
                raise
            time.sleep(0.1)


def chromium_flags(profile, debug_port, extra=()):
    flags = ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--disable-extensions", "--mute-audio", "--no-default-browser-check",
             f"--user-data-dir={profile}", f"--remote-debugging-port={debug_port}",
             "--remote-allow-origins=*"]
    # The sandbox refuses to run as root; a normal user keeps it.
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    return flags + list(extra)


@contextlib.contextmanager
def served(folder):
    port = free_port()
    log = tempfile.TemporaryFile()
    server = subprocess.Popen([sys.executable, "-m", "http.server", "--bind", "127.0.0.1", str(port)],
                              cwd=folder, stdout=log, stderr=log)
    try:
        wait_http(f"http://127.0.0.1:{port}/index.html")
        yield f"http://127.0.0.1:{port}/"
    finally:
        server.terminate()
        server.wait(10)


class Browser:
    def __init__(self, profile, extra_flags=()):
        self.profile = profile
        self.port = free_port()
        self.log = open(os.path.join(profile, "chromium.log"), "wb")
        self.process = subprocess.Popen(["chromium"] + chromium_flags(os.path.join(profile, "user"), self.port,
                                                                      extra_flags),
                                        stdout=self.log, stderr=self.log, start_new_session=True)
        wait_http(f"http://127.0.0.1:{self.port}/json/version")

    def page(self, url="about:blank"):
        return DevTools(self.port, url)

    def desktop_page(self):
        """A page with its events on, sized as a 1280 x 900 desktop window."""
        page = self.page()
        page.call("Page.enable")
        page.call("Runtime.enable")
        page.call("Emulation.setDeviceMetricsOverride", width=1280, height=900, deviceScaleFactor=1, mobile=False)
        return page

    def pids(self, kind=None):
        """The browser's processes (Debian's chromium is a script that starts
        the real one in a session of its own): those of our profile, of
        this --type when given. Chromium rewrites its command lines as one
        string, so the flags are looked for in the whole of it."""
        marker = f"--user-data-dir={os.path.join(self.profile, 'user')}".encode()
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/cmdline", "rb") as f:
                    cmdline = f.read().replace(b"\0", b" ") + b" "
            except OSError:
                continue
            if marker + b" " in cmdline and (kind is None or f" --type={kind} ".encode() in cmdline):
                found.append(int(entry))
        return found

    def renderer_pids(self):
        return self.pids("renderer")

    def close(self):
        if self.process.poll() is None:
            try:
                os.killpg(self.process.pid, 15)
            except ProcessLookupError:
                pass
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, 9)
                self.process.wait(10)
        for pid in self.pids():
            try:
                os.kill(pid, 9)
            except ProcessLookupError:
                pass
        self.log.close()
