# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The web edition served from 127.0.0.1 and opened in Debian's Chromium,
headless, through chromium-driver: shared by the page's test and the figures."""

import functools
import http.server
import json
import os
import pathlib
import shutil
import socket
import subprocess
import tempfile
import threading
import time


class Server:
    """A static server of one folder on a free port of 127.0.0.1, which keeps
    a log of every request and can be stopped and started again on the same
    port (the page then finds no network at all)."""

    def __init__(self, folder):
        self.folder = folder
        self.requests = []
        # Paths answered by an endless body of this many bytes, sent without
        # a length; how many of them went out is kept in `sent`.
        self.streams = {}
        self.sent = {}
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            self.port = probe.getsockname()[1]
        self._httpd = None
        self._thread = None

    @property
    def url(self):
        return f"http://127.0.0.1:{self.port}/"

    def start(self):
        log = self.requests
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def do_GET(self):
                path = self.path.split("?")[0]
                if path not in server.streams:
                    return super().do_GET()
                self.log_request(200)
                self.send_response_only(200)
                self.send_header("Content-Type", "application/octet-stream")
                self.send_header("Connection", "close")
                self.end_headers()
                chunk = b"{" * 65536
                server.sent[path] = 0
                try:
                    while server.sent[path] < server.streams[path]:
                        self.wfile.write(chunk)
                        server.sent[path] += len(chunk)
                except OSError:
                    pass  # the page stopped reading
                self.close_connection = True

            def log_request(self, code="-", size="-"):
                log.append((self.path, int(code) if str(code).isdigit() else code))

            def log_message(self, *args):
                pass

            def end_headers(self):
                # As a plain web server would answer: the browser may keep files.
                self.send_header("Cache-Control", "no-cache")
                super().end_headers()

        Handler.extensions_map = dict(Handler.extensions_map)
        Handler.extensions_map.update({".wasm": "application/wasm", ".js": "text/javascript"})
        Handler.extensions_map[".webmanifest"] = "application/manifest+json"
        handler = functools.partial(Handler, directory=self.folder)
        http.server.ThreadingHTTPServer.allow_reuse_address = True
        self._httpd = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), handler)
        self._thread = threading.Thread(target=self._httpd.serve_forever, daemon=True)
        self._thread.start()
        return self

    def stop(self):
        if self._httpd:
            self._httpd.shutdown()
            self._httpd.server_close()
            self._thread.join()
            self._httpd = None


def find_program(variable, *names):
    given = os.environ.get(variable)
    if given:
        return given
    for name in names:
        found = shutil.which(name)
        if found:
            return found
    return None


def chromium_paths():
    chromium = find_program("STRATIVA_CHROMIUM", "chromium", "chromium-browser")
    driver = find_program("STRATIVA_CHROMEDRIVER", "chromedriver")
    return chromium, driver


class Browser:
    """Headless Chromium with an empty profile of its own."""

    def __init__(self, width=900, height=700):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service

        chromium, driver = chromium_paths()
        if not chromium or not driver:
            raise SystemExit(
                "Chromium and chromium-driver are needed (Debian: chromium chromium-driver; "
                "or set STRATIVA_CHROMIUM and STRATIVA_CHROMEDRIVER)"
            )
        self.profile = tempfile.mkdtemp(prefix="strativa-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = chromium
        for flag in (
            "--headless",
            "--disable-gpu",
            "--disable-quic",
            "--no-first-run",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            f"--user-data-dir={self.profile}",
            f"--window-size={width},{height}",
        ):
            options.add_argument(flag)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
        self.service = Service(executable_path=driver)
        self.driver = webdriver.Chrome(service=self.service, options=options)
        self.driver.set_script_timeout(30)
        # What the tests watch in the page comes from a script of their own,
        # given to every page before it loads; the page itself has nothing.
        probe = pathlib.Path(__file__).with_name("page_probe.js").read_text(encoding="utf-8")
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": probe})

    def quit(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait_for(self, script, timeout=30, what=None, *args):
        deadline = time.monotonic() + timeout
        while True:
            value = self.js(script, *args)
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError(f"timed out waiting for {what or script}")
            time.sleep(0.02)

    def open(self, url):
        self.driver.get(url)
        self.wait_for("return document.documentElement.dataset.ready === '1'", what="the page")

    def network_failures(self):
        """Requests that failed since the last call, from Chromium's own log."""
        failures = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message.get("method") == "Network.loadingFailed":
                failures.append(message["params"])
        return failures

    def browser_pids(self):
        """Chromium's processes, found below chromium-driver's."""
        root = self.service.process.pid
        children = {}
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open(f"/proc/{entry}/stat") as stat:
                        fields = stat.read().rsplit(")", 1)[1].split()
                    children.setdefault(int(fields[1]), []).append(int(entry))
                except OSError:
                    pass
        found, pending = [], [root]
        while pending:
            pid = pending.pop()
            for child in children.get(pid, []):
                found.append(child)
                pending.append(child)
        return found


# Every check of a test run, failed or not, goes on to the end; the failed
# ones are listed and make the run fail then.
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message, flush=True)
    return condition


def outcome(success):
    """The run's exit status: the failed checks counted, or `success` said."""
    if failures:
        print(f"{len(failures)} checks failed")
        return 1
    print(success)
    return 0


def click_menu(browser, menu, item):
    """Opens a menu of the page by its title and chooses one of its items."""
    browser.driver.find_element("css selector", f"#{menu} .menu-title").click()
    browser.driver.find_element("id", item).click()


def wait_idle(browser, timeout=60):
    """Until the animation has ended and the buttons are back (no caution box
    open), then one frame more, so that the last tick's picture is on the
    canvas."""
    browser.wait_for(
        "return window.strativaProbe.call('animating') === 0 && !document.getElementById('Command1').disabled"
        " && !document.getElementById('caution').open",
        timeout,
        "the animation to end",
    )
    browser.js("return new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")


def press_and_wait(browser, button):
    """Clicks button `button` and waits for what it started to end."""
    browser.driver.find_element("id", f"Command{button}").click()
    wait_idle(browser)


def cpu_seconds(pids):
    """User and system time of the processes so far, in seconds."""
    ticks = os.sysconf("SC_CLK_TCK")
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total / ticks


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    parts = data.split(b"\n", 3)
    assert parts[0] == b"P6", path
    width, height = map(int, parts[1].split())
    return width, height, parts[3]


def reference(tool, program_dir, words, saved=None):
    """The desktop's side of a lesson: each step's picture, list and
    explanation; with `saved`, a list that gets the bytes the desktop saves
    for the lesson as an exercise file."""
    out = tempfile.mkdtemp(prefix="strativa-reference-")
    subprocess.run([tool, program_dir, out, *words], check=True)
    with open(os.path.join(out, "reference.json"), encoding="utf-8") as f:
        steps = json.load(f)
    for step in steps:
        step["pixels"] = read_ppm(os.path.join(out, step["picture"]))
    if saved is not None:
        with open(os.path.join(out, "lesson.strativa"), "rb") as f:
            saved.append(f.read())
    shutil.rmtree(out)
    return steps


def reference_exercise(tool, program_dir, *how):
    """An exercise as the desktop opens (--exercise FILE) or generates it
    (--practice LEVEL SEED): the reader's message, title, number of events,
    answer, the file's bytes and the target picture."""
    out = tempfile.mkdtemp(prefix="strativa-reference-")
    subprocess.run([tool, program_dir, out, *map(str, how)], check=True)
    with open(os.path.join(out, "exercise.json"), encoding="utf-8") as f:
        found = json.load(f)
    target = os.path.join(out, "target.ppm")
    found["pixels"] = read_ppm(target) if os.path.exists(target) else None
    shutil.rmtree(out)
    return found


# A picture as one of the page's canvases holds it, read through the canvas
# only: R, G, B, and with alpha also A.
CANVAS_PIXELS = """
const canvas = document.getElementById(arguments[0]);
const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
const channels = arguments[1] ? 4 : 3;
let bytes = '';
for (let i = 0; i < data.length; i += 4)
  for (let c = 0; c < channels; ++c) bytes += String.fromCharCode(data[i + c]);
return [canvas.width, canvas.height, btoa(bytes)];
"""


def canvas_pixels(browser, canvas="surface", alpha=False):
    import base64

    width, height, encoded = browser.js(CANVAS_PIXELS, canvas, alpha)
    return width, height, base64.b64decode(encoded)


def differing_pixels(a, b):
    """How many pixels differ, and the first of them as (x, y)."""
    wa, ha, pa = a
    wb, hb, pb = b
    if (wa, ha) != (wb, hb):
        return wa * ha, None
    if pa == pb:
        return 0, None
    count, first = 0, None
    for i in range(0, len(pa), 3):
        if pa[i : i + 3] != pb[i : i + 3]:
            count += 1
            if first is None:
                first = ((i // 3) % wa, (i // 3) // wa)
    return count, first
