# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The web edition served from 127.0.0.1 and opened in Debian's Chromium,
headless, through chromium-driver: shared by the page's test and the figures."""

import contextlib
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
                    try:
                        return super().do_GET()
                    except (BrokenPipeError, ConnectionResetError):
                        return None  # a browser closed while a file was on its way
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


def descendants(root):
    """The processes below process `root`, found through /proc."""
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


def resident_bytes(pids):
    """The resident memory of the processes: their proportional share where
    the kernel tells it (shared pages counted once across them), else RSS."""
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/smaps_rollup") as rollup:
                for line in rollup:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1]) * 1024
                        break
        except OSError:
            pass
    return total


PROBE = pathlib.Path(__file__).with_name("page_probe.js")

# The three engines the pupils' browsers are built on; each test runs in the
# one its --engine names.
ENGINES = ("chromium", "firefox", "webkit")


def add_engine_argument(parser):
    parser.add_argument("--engine", choices=ENGINES, default="chromium")
    parser.add_argument("--node", help="the folder of the tests' npm packages (Firefox, the audit)")


def open_browser(engine, width=900, height=700, node=None):
    if engine == "chromium":
        return Browser(width, height)
    if engine == "firefox":
        return FirefoxBrowser(width, height, node)
    return WebKitBrowser(width, height)


@contextlib.contextmanager
def page_session(engine, web_dir, node=None, width=900, height=700):
    """A browser and a server of the edition for it, both closed at the end.
    The served folder is server.folder: the engine may have copied the
    edition to give it the probe, so it is made once, here."""
    browser = open_browser(engine, width, height, node=node)
    server = Server(browser.page_folder(web_dir)).start()
    try:
        yield browser, server
    finally:
        browser.quit()
        server.stop()


class BaseBrowser:
    """What the tests use of a browser, whichever engine runs the page."""

    engine = None
    # Whether a key the driver sends to a focused button presses it, as a
    # pupil's key does.
    keys_activate_buttons = True

    def page_folder(self, web_dir):
        """The folder to serve or open: the edition itself, where the
        engine gives the probe to each page before it loads."""
        return web_dir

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

    def set_viewport(self, width, height):
        """The page's own area, width x height CSS pixels, whatever bars the
        browser's window has around it."""
        wanted = [width, height]
        # Some engines (WebKit) apply a new size a while after the call: the
        # bars are measured on the new size once it holds, or the window
        # would be grown by what was not yet applied.
        before = self.js("return [innerWidth, innerHeight]")
        self.driver.set_window_size(width, height)
        inner = self._viewport_after(before, wanted)
        if inner != wanted:
            self.driver.set_window_size(2 * width - inner[0], 2 * height - inner[1])
            inner = self._viewport_after(inner, wanted)
        if inner != wanted:
            raise AssertionError(f"the page's area is {inner}, not {wanted}")

    def _viewport_after(self, before, wanted, seconds=30):
        """The page's area once it has moved on from `before` (or is
        `wanted`) and held for a moment."""
        deadline = time.monotonic() + seconds
        last = self.js("return [innerWidth, innerHeight]")
        while time.monotonic() < deadline:
            time.sleep(0.3)
            now = self.js("return [innerWidth, innerHeight]")
            if now == last and (now != before or now == wanted):
                return now
            last = now
        return last

    def network_failures(self):
        """Requests that failed since the last call, or None where the engine
        does not tell."""
        return None

    def engine_errors(self):
        """Console errors and uncaught exceptions the engine reported since
        the last call, or None where it does not tell."""
        return None

    def console_errors(self):
        """Errors seen by the engine and by the probe (a console error, an
        uncaught exception or rejection, a file that failed to load)."""
        found = list(self.engine_errors() or [])
        try:
            found += self.js("const e = window.strativaProbe.errors.splice(0); return e;")
        except Exception as error:  # the page is gone (the end screen is not)
            found.append({"level": "SEVERE", "message": f"the probe could not be read: {error}"})
        return found

    def browser_pids(self):
        return descendants(self.root_pid())

    def memory(self):
        """The page's memory as this engine lets a test read it: a dict of
        figures in bytes, each named by what it is."""
        figures = {"wasm": self.js("return window.strativaProbe.module.HEAP8.buffer.byteLength")}
        figures["resident"] = resident_bytes(self.page_pids())
        return figures

    def page_pids(self):
        return self.browser_pids()

    def screenshot(self, path):
        self.driver.save_screenshot(path)


class Browser(BaseBrowser):
    """Headless Chromium with an empty profile of its own."""

    engine = "chromium"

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
        probe = PROBE.read_text(encoding="utf-8")
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": probe})

    def quit(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def network_failures(self):
        """Requests that failed since the last call, from Chromium's own log."""
        failures = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message.get("method") == "Network.loadingFailed":
                failures.append(message["params"])
        return failures

    def engine_errors(self):
        return [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]

    def root_pid(self):
        """Chromium's processes are found below chromium-driver's."""
        return self.service.process.pid

    def memory(self):
        figures = super().memory()
        # The JavaScript heap after a full collection, as DevTools reads it.
        self.driver.execute_cdp_cmd("HeapProfiler.enable", {})
        self.driver.execute_cdp_cmd("HeapProfiler.collectGarbage", {})
        figures["js heap"] = self.driver.execute_cdp_cmd("Runtime.getHeapUsage", {})["usedSize"]
        counters = self.driver.execute_cdp_cmd("Memory.getDOMCounters", {})
        self.counters = {name: counters[name] for name in ("documents", "nodes", "jsEventListeners")}
        return figures

    def page_pids(self):
        # The renderers: the page's own process and its help frame's.
        return [p for p in self.browser_pids() if "--type=renderer" in _cmdline(p)]


def _cmdline(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return f.read().replace(b"\0", b" ").decode(errors="replace")
    except OSError:
        return ""


def with_probe(web_dir):
    """A copy of the edition whose page loads the probe before its own
    scripts, for an engine that cannot give a script to a page before it
    loads (WebKit's WebDriver): the page's own files are unchanged."""
    folder = tempfile.mkdtemp(prefix="strativa-web-probe-")
    shutil.copytree(web_dir, folder, dirs_exist_ok=True)
    index = pathlib.Path(folder, "index.html")
    page = index.read_text(encoding="utf-8")
    probe = PROBE.read_text(encoding="utf-8")
    head = page.index("<head>") + len("<head>")
    index.write_text(page[:head] + "\n<script>\n" + probe + "\n</script>" + page[head:], encoding="utf-8")
    return folder


class WebKitBrowser(BaseBrowser):
    """The MiniBrowser of Debian's WebKitGTK through WebKitWebDriver, in the X
    display the test runs in (Xvfb)."""

    engine = "webkit"

    def __init__(self, width=900, height=700):
        from selenium import webdriver
        from selenium.webdriver.webkitgtk.options import Options

        driver = find_program("STRATIVA_WEBKITWEBDRIVER", "WebKitWebDriver")
        mini = os.environ.get("STRATIVA_MINIBROWSER")
        if not mini:
            import glob

            for version in ("4.1", "4.0", "6.0"):
                found = sorted(glob.glob(f"/usr/lib/*/webkit2gtk-{version}/MiniBrowser"))
                if found:
                    mini = found[0]
                    break
        if not driver or not mini or not os.environ.get("DISPLAY"):
            raise SystemExit(
                "WebKitWebDriver and the MiniBrowser are needed in an X display (Debian: webkit2gtk-driver, "
                "run under xvfb-run; or set STRATIVA_WEBKITWEBDRIVER and STRATIVA_MINIBROWSER)"
            )
        options = Options()
        options.binary_location = mini
        options.add_argument("--automation")
        self.driver = webdriver.WebKitGTK(executable_path=driver, options=options)
        self.driver.set_script_timeout(30)
        self.folders = []
        self.set_viewport(width, height)

    def page_folder(self, web_dir):
        folder = with_probe(web_dir)
        self.folders.append(folder)
        return folder

    def quit(self):
        try:
            self.driver.quit()
        finally:
            for folder in self.folders:
                shutil.rmtree(folder, ignore_errors=True)

    def root_pid(self):
        return self.driver.service.process.pid

    def page_pids(self):
        return [p for p in self.browser_pids() if "WebKitWebProcess" in _cmdline(p)]


# Selenium's key characters as puppeteer names the keys.
_KEY_NAMES = {
    "\ue007": "Enter",
    "\ue006": "Enter",
    "\ue031": "F1",
    "\ue00c": "Escape",
    "\ue004": "Tab",
    "\ue00d": " ",
    "\ue012": "ArrowLeft",
    "\ue013": "ArrowUp",
    "\ue014": "ArrowRight",
    "\ue015": "ArrowDown",
}


class _Bridge:
    def __init__(self, node, width, height):
        script = pathlib.Path(__file__).with_name("firefox_bridge.mjs")
        firefox = find_program("STRATIVA_FIREFOX", "firefox-esr", "firefox")
        if not firefox or not node or not os.path.isdir(os.path.join(node, "node_modules", "puppeteer-core")):
            raise SystemExit(
                "Firefox and the tests' npm packages are needed (Debian: firefox-esr nodejs; "
                "npm ci in the folder given as --node)"
            )
        self.process = subprocess.Popen(
            ["node", str(script), node, firefox, str(width), str(height), str(PROBE)],
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE,
            text=True,
            encoding="utf-8",
        )
        self.count = 0

    def request(self, op, **fields):
        self.count += 1
        self.process.stdin.write(json.dumps({"id": self.count, "op": op, **fields}) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError("Firefox's bridge ended")
        answer = json.loads(line)
        if "error" in answer:
            raise RuntimeError(f"Firefox: {op}: {answer['error']}")
        return answer["value"]

    def quit(self):
        try:
            self.process.stdin.write(json.dumps({"op": "quit"}) + "\n")
            self.process.stdin.close()
            self.process.wait(30)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()


class _FirefoxElement:
    def __init__(self, driver, frame, selector):
        self.driver, self.frame, self.selector = driver, frame, selector

    def click(self):
        if self.selector is None:
            self.driver.execute_script("document.activeElement.click()")
            return
        self.driver.bridge.request("click", frame=self.frame, selector=self.selector)

    def send_keys(self, *keys):
        names = [_KEY_NAMES.get(c, c) for text in keys for c in text]
        self.driver.bridge.request("keys", frame=self.frame, selector=self.selector, keys=names)

    @property
    def id(self):
        return self.driver.execute_script(f"return document.querySelector({json.dumps(self.selector)}).id")


class _FirefoxSwitch:
    def __init__(self, driver):
        self.driver = driver

    @property
    def active_element(self):
        return _FirefoxElement(self.driver, self.driver.frame, None)

    def frame(self, element):
        self.driver.frame = element.id

    def default_content(self):
        self.driver.frame = None


class _FirefoxDriver:
    """The part of Selenium's WebDriver the tests use, over the bridge."""

    def __init__(self, bridge):
        self.bridge = bridge
        self.frame = None
        self.switch_to = _FirefoxSwitch(self)

    def find_element(self, by, value):
        selector = {"id": f"#{value}", "css selector": value, "tag name": value}[by]
        if not self.execute_script(f"return document.querySelector({json.dumps(selector)}) !== null"):
            raise LookupError(f"no element {selector}")
        return _FirefoxElement(self, self.frame, selector)

    def execute_script(self, body, *args):
        return self.bridge.request("eval", frame=self.frame, body=body, args=list(args))

    def get(self, url):
        self.frame = None
        self.bridge.request("goto", url=url)

    def refresh(self):
        self.frame = None
        self.bridge.request("reload")

    def set_window_size(self, width, height):
        self.bridge.request("viewport", width=width, height=height)

    def save_screenshot(self, path):
        self.bridge.request("screenshot", path=str(path))


class FirefoxBrowser(BaseBrowser):
    """Debian's Firefox ESR, headless, driven over WebDriver BiDi."""

    engine = "firefox"
    # Enter or Space sent over BiDi reach a focused button as keydown,
    # keypress and keyup but do not press it, in a plain page too: a driver's
    # limit, not the page's, so such a press is a click there.
    keys_activate_buttons = False

    def __init__(self, width=900, height=700, node=None):
        print("firefox: the driver's Enter does not press a button; Enter on a button is a click here")
        self.bridge = _Bridge(node, width, height)
        self.driver = _FirefoxDriver(self.bridge)

    def set_viewport(self, width, height):
        self.driver.set_window_size(width, height)

    def quit(self):
        self.bridge.quit()

    def engine_errors(self):
        return self.bridge.request("logs")

    def root_pid(self):
        return self.bridge.process.pid

    def page_pids(self):
        # The content processes that hold web pages.
        return [p for p in self.browser_pids() if "-isForBrowser" in _cmdline(p)]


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


def wait_idle(browser, timeout=60, buttons=True):
    """Until the animation has ended and the buttons are back (no caution box
    open), then one frame more, so that the last tick's picture is on the
    canvas. Without `buttons`, the animation alone: after the soak the
    buttons may stay greyed and a box open."""
    ended = "return window.strativaProbe.call('animating') === 0"
    if buttons:
        ended += " && !document.getElementById('Command1').disabled && !document.getElementById('caution').open"
    browser.wait_for(ended, timeout, "the animation to end")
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


def read_png(path):
    """Width, height and RGB bytes of an 8-bit, non-interlaced PNG such as a
    browser's screenshot."""
    import struct
    import zlib

    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos : pos + 8])
        chunk = data[pos + 8 : pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunk)
            assert depth == 8 and colour in (2, 6) and not interlace, (path, depth, colour, interlace)
        elif kind == b"IDAT":
            idat += chunk
        pos += 12 + length
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    pixels = b"".join(rows)
    if channels == 4:
        pixels = b"".join(pixels[i : i + 3] for i in range(0, len(pixels), 4))
    return width, height, pixels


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
