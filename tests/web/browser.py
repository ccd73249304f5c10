"""Serves the web build on 127.0.0.1 and drives it in headless Chromium over the DevTools
protocol. Python standard library only: the protocol runs over a pipe (--remote-debugging-pipe),
messages as JSON separated by NUL bytes.

    with Page(web_dir) as page:
        page.wait_for("document.querySelector('canvas[title=Tanglepath]') !== null")
        page.key("ArrowDown")
        image = page.screenshot()

Every browser is started in a session of its own, with a fresh profile, and the whole session
is killed when the page is closed, whether the test passed or not.
"""

import base64
import fcntl
import json
import os
import queue
import shutil
import signal
import subprocess
import tempfile
import threading
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import harness  # noqa: E402  (its Image: pixels, counts, PNG output)
import png  # noqa: E402  (PNG reading)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import serve_page  # noqa: E402  (the page's own server: gzip copies where the browser takes them)

# How long a test waits for something the page should do at once; generous, because the tests
# share the machine with builds and other browsers.
DEFAULT_TIMEOUT = 20.0

VIEWPORT = (1024, 768)


def web_dir():
    path = os.environ.get("TANGLEPATH_WEB_DIR")
    if not path or not os.path.isfile(os.path.join(path, "index.html")):
        raise RuntimeError("TANGLEPATH_WEB_DIR must name the web build's page folder "
                           f"(got {path!r}); scripts/test builds it")
    return path


class Server:
    """A static file server for one folder, on a free port of 127.0.0.1. `hidden` names files
    it answers 404 for, to imitate a broken deployment; `types` maps file extensions to the
    content types it sends instead of the page server's, as a plainer server would."""

    def __init__(self, root, hidden=(), types=None):
        hidden = set(hidden)

        class Handler(serve_page.PageHandler):
            extensions_map = {**serve_page.PageHandler.extensions_map, **(types or {})}

            def do_GET(self):
                if self.path.split("?")[0].lstrip("/") in hidden:
                    self.send_error(404)
                    return
                super().do_GET()

            def log_message(self, *args):
                pass

        self.httpd = serve_page.server(root, 0, Handler)
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()
        self.thread.join()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class ProtocolError(RuntimeError):
    pass


class Browser:
    """Headless Chromium and one DevTools connection to it."""

    def __init__(self, scale=1):
        self.profile = tempfile.mkdtemp(prefix="tanglepath-web-profile-")
        to_browser_read, self._to_browser = os.pipe()
        self._from_browser, from_browser_write = os.pipe()
        args = ["chromium", "--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--disable-extensions", "--disable-default-apps", "--mute-audio",
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--disable-backgrounding-occluded-windows", "--password-store=basic",
                f"--user-data-dir={self.profile}", "--remote-debugging-pipe",
                f"--window-size={VIEWPORT[0]},{VIEWPORT[1]}",
                f"--force-device-scale-factor={scale}", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses to run as root with its sandbox

        def plumb():
            # The protocol pipe is fd 3 (commands in) and fd 4 (answers out) of the browser.
            # Moved out of the way first, as either end may itself be 3 or 4; the copies are
            # the only inheritable descriptors, Python's own are not.
            commands = fcntl.fcntl(to_browser_read, fcntl.F_DUPFD, 10)
            answers = fcntl.fcntl(from_browser_write, fcntl.F_DUPFD, 10)
            os.dup2(commands, 3)
            os.dup2(answers, 4)

        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen(
            args, stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT,
            close_fds=False, preexec_fn=plumb,
            start_new_session=True)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self._next_id = 0
        self._lock = threading.Lock()
        self._answers = {}
        self._answered = threading.Condition(self._lock)
        self.events = queue.Queue()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self._from_browser, 1 << 16)
            except OSError:
                chunk = b""
            if not chunk:
                with self._lock:
                    self._answers[None] = True  # the browser is gone
                    self._answered.notify_all()
                return
            pending += chunk
            while b"\0" in pending:
                message, pending = pending.split(b"\0", 1)
                data = json.loads(message)
                if "id" in data:
                    with self._lock:
                        self._answers[data["id"]] = data
                        self._answered.notify_all()
                else:
                    self.events.put(data)

    def send(self, method, params=None, session=None, timeout=DEFAULT_TIMEOUT):
        with self._lock:
            self._next_id += 1
            ident = self._next_id
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self._lock:
            while ident not in self._answers:
                if None in self._answers:
                    raise ProtocolError(f"the browser ended during {method}: {self.output()}")
                left = deadline - time.monotonic()
                if left <= 0:
                    raise ProtocolError(f"no answer to {method} within {timeout} s")
                self._answered.wait(left)
            answer = self._answers.pop(ident)
        if "error" in answer:
            raise ProtocolError(f"{method}: {answer['error']}")
        return answer.get("result", {})

    def output(self):
        self.log.seek(0)  # only while the browser runs: close() closes the log
        return self.log.read().decode(errors="replace")[-4000:]

    def close(self):
        try:
            self.send("Browser.close", timeout=5)
        except (ProtocolError, OSError):
            pass
        try:
            self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            pass
        # Renderers and helpers share the browser's session: end every one of them.
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()
        left = self._leftovers()
        deadline = time.monotonic() + 10
        while left and time.monotonic() < deadline:
            time.sleep(0.05)  # killed, not yet reaped by their parent
            left = self._leftovers()
        for fd in (self._to_browser, self._from_browser):
            try:
                os.close(fd)
            except OSError:
                pass
        self._reader.join(timeout=5)
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)
        if left:
            for pid in left:
                os.kill(pid, signal.SIGKILL)
            raise RuntimeError(f"browser processes outlived the browser: {sorted(left)}")

    def _leftovers(self):
        """Live processes of this browser: any that names its profile on its command line."""
        found = []
        marker = f"--user-data-dir={self.profile}".encode()
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/cmdline", "rb") as f:
                    if marker in f.read():
                        with open(f"/proc/{entry}/stat") as stat:
                            if stat.read().rsplit(")", 1)[1].split()[0] != "Z":
                                found.append(int(entry))
            except OSError:
                pass
        return found

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Image(harness.Image):
    """A screenshot: rows of (r, g, b) bytes, from a PNG too."""

    @classmethod
    def from_png(cls, data):
        width, height, channels, pixels = png.decode(data)
        if channels == 4:
            rgb = bytearray(width * height * 3)
            for channel in range(3):
                rgb[channel::3] = pixels[channel::4]
            pixels = bytes(rgb)
        return cls(width, height, pixels)

    def crop(self, left, top, width, height):
        rows = [self.rgb[((top + y) * self.width + left) * 3:((top + y) * self.width + left +
                                                              width) * 3] for y in range(height)]
        return Image(width, height, b"".join(rows))


class Page:
    """The game's page in a browser of its own, served from `root`."""

    # DOM key names and codes for the keys the tests press, with their legacy key codes.
    KEYS = {"ArrowLeft": 37, "ArrowUp": 38, "ArrowRight": 39, "ArrowDown": 40, "Escape": 27,
            "Enter": 13, "Backspace": 8}

    def __init__(self, root, scale=1, hidden=(), before_load=None, device=None, types=None):
        """`device` is (width, height, device scale, touch): a phone or another screen that
        DevTools emulates from the first load on."""
        self.root, self.scale, self.hidden, self.before_load = root, scale, hidden, before_load
        self.device = device
        self.types = types
        self.server = self.browser = self.session = None
        self.console = []
        self.exceptions = []

    @classmethod
    def attach(cls, chromium):
        """A new tab of a browser someone else started and stops."""
        page = cls(None)
        page.browser = chromium
        page._open_tab()
        return page

    def _open_tab(self):
        target = self.browser.send("Target.createTarget", {"url": "about:blank"})
        self.session = self.browser.send(
            "Target.attachToTarget", {"targetId": target["targetId"], "flatten": True}
        )["sessionId"]
        for domain in ("Page", "Runtime"):
            self.call(f"{domain}.enable")

    def __enter__(self):
        self.server = Server(self.root, self.hidden, self.types)
        try:
            self.browser = Browser(self.scale)
            self._open_tab()
            if self.before_load:
                self.call("Page.addScriptToEvaluateOnNewDocument", {"source": self.before_load})
            if self.device:
                self.emulate(*self.device)
            self.load()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        if self.browser:
            self.browser.close()
        self.server.close()

    def call(self, method, params=None, timeout=DEFAULT_TIMEOUT):
        return self.browser.send(method, params, self.session, timeout)

    def load(self):
        self.call("Page.navigate", {"url": self.server.url})
        self.wait_for("document.readyState === 'complete'")

    def reload(self):
        # The old document answers until the new one replaces it: mark it.
        self.evaluate("window.tanglepathOldDocument = true")
        self.call("Page.reload", {"ignoreCache": True})
        self.wait_for("document.readyState === 'complete' && !window.tanglepathOldDocument")

    def drain_events(self):
        while True:
            try:
                event = self.browser.events.get_nowait()
            except queue.Empty:
                return
            if event.get("method") == "Runtime.consoleAPICalled":
                params = event["params"]
                text = " ".join(str(a.get("value", a.get("description", "")))
                                for a in params["args"])
                self.console.append((params["type"], text))
            elif event.get("method") == "Runtime.exceptionThrown":
                self.exceptions.append(event["params"]["exceptionDetails"])

    def wait_console(self, prefix, timeout=DEFAULT_TIMEOUT):
        """Waits for a console line that starts with `prefix` and returns it."""
        deadline = time.monotonic() + timeout
        seen = 0
        while True:
            self.drain_events()
            for _, text in self.console[seen:]:
                if text.startswith(prefix):
                    return text
            seen = len(self.console)
            if time.monotonic() > deadline:
                raise AssertionError(f"no console line {prefix!r} within {timeout} s; "
                                     f"console: {self.console[-10:]}")
            time.sleep(0.01)

    def evaluate(self, expression, await_promise=False):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": await_promise})
        if "exceptionDetails" in result:
            raise ProtocolError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout=DEFAULT_TIMEOUT, what=None):
        """Polls a JavaScript condition until it gives a true value, and returns that value."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                value = self.evaluate(expression)
            except ProtocolError:
                value = None  # a navigation in progress
            if value:
                return value
            if time.monotonic() > deadline:
                self.drain_events()
                raise AssertionError(f"timed out waiting for {what or expression}; console: "
                                     f"{self.console[-10:]}")
            time.sleep(0.05)

    def window(self, title):
        """The canvas of one of the game's windows: its place, size and backing store, or None
        when it is not shown."""
        return self.evaluate(f"""(() => {{
            const c = document.querySelector('canvas[title="{title}"]');
            if (!c || c.hidden) return null;
            const r = c.getBoundingClientRect();
            return {{left: r.left, top: r.top, width: r.width, height: r.height,
                    backingWidth: c.width, backingHeight: c.height,
                    zIndex: Number(getComputedStyle(c).zIndex) || 0}};
        }})()""")

    def wait_window(self, title, timeout=DEFAULT_TIMEOUT):
        self.wait_for(f"""(() => {{ const c = document.querySelector('canvas[title="{title}"]');
                           return c && !c.hidden; }})()""", timeout, f"the window {title}")
        return self.window(title)

    def wait_gone(self, title, timeout=DEFAULT_TIMEOUT):
        self.wait_for(f"""(() => {{ const c = document.querySelector('canvas[title="{title}"]');
                           return !c || c.hidden; }})()""", timeout, f"{title} to close")

    def viewport(self):
        return self.evaluate("[window.innerWidth, window.innerHeight]")

    def emulate(self, width, height, scale, touch):
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": scale,
                   "mobile": touch})
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5})

    def visual_viewport(self):
        """What is on screen, in CSS pixels of the page: DevTools delivers touches at points
        off it too, so tests judge what a player can reach by this."""
        metrics = self.call("Page.getLayoutMetrics")
        v = metrics["cssVisualViewport"]
        return {"left": v["pageX"], "top": v["pageY"], "width": v["clientWidth"],
                "height": v["clientHeight"], "content": metrics["cssContentSize"],
                "layout": metrics["cssLayoutViewport"]}

    def touch(self, kind, x=None, y=None):
        """One finger: touchStart, touchMove or touchEnd at a point of the viewport."""
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def tap(self, x, y):
        self.touch("touchStart", x, y)
        self.touch("touchEnd")
        # The layer counts a second press within 500 ms as a double click; keep taps apart.
        time.sleep(0.6)

    def swipe(self, x0, y0, x1, y1, steps=4):
        self.touch("touchStart", x0, y0)
        for i in range(1, steps + 1):
            self.touch("touchMove", x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps)
        self.touch("touchEnd")

    def key(self, name, modifiers=0):
        code = self.KEYS.get(name, ord(name.upper()) if len(name) == 1 else 0)
        common = {"key": name, "code": name if name in self.KEYS else f"Key{name.upper()}",
                  "windowsVirtualKeyCode": code, "modifiers": modifiers}
        self.call("Input.dispatchKeyEvent", {"type": "rawKeyDown", **common})
        self.call("Input.dispatchKeyEvent", {"type": "keyUp", **common})

    def insert_text(self, text):
        self.call("Input.insertText", {"text": text})

    def compose(self, text):
        """Types text the way an input method does: a composition, then its commit."""
        self.call("Input.imeSetComposition",
                  {"text": text, "selectionStart": len(text), "selectionEnd": len(text)})
        self.call("Input.insertText", {"text": text})

    def mouse(self, kind, x, y, button="left", buttons=None):
        mask = {"left": 1, "right": 2, "middle": 4}[button]
        self.call("Input.dispatchMouseEvent",
                  {"type": kind, "x": x, "y": y, "button": button if kind != "mouseMoved" else
                   ("none" if buttons == 0 else button), "buttons": mask if buttons is None else
                   buttons, "clickCount": 1})

    def click(self, title, x, y, button="left"):
        """A press and release at a client point of one of the game's windows."""
        win = self.window(title)
        self.mouse("mousePressed", win["left"] + x, win["top"] + y, button)
        self.mouse("mouseReleased", win["left"] + x, win["top"] + y, button, buttons=0)
        # The layer counts a second press within 500 ms as a double click; keep clicks apart.
        time.sleep(0.6)

    def screenshot(self, title=None):
        """What the page shows, at CSS pixels times the device scale; one window's area when
        a title is given."""
        params = {"format": "png", "captureBeyondViewport": False}
        if title:
            win = self.window(title)
            params["clip"] = {"x": win["left"], "y": win["top"], "width": win["width"],
                              "height": win["height"], "scale": 1}
        data = self.call("Page.captureScreenshot", params)["data"]
        return Image.from_png(base64.b64decode(data))

    def stored_file(self, name):
        """The bytes of a file in the page's IndexedDB file system, or None."""
        return self.evaluate(f"""new Promise((resolve) => {{
            const open = indexedDB.open("/tanglepath");
            open.onerror = () => resolve(null);
            open.onsuccess = () => {{
                const db = open.result;
                if (!db.objectStoreNames.contains("FILE_DATA")) {{ db.close(); resolve(null); return; }}
                const get = db.transaction("FILE_DATA").objectStore("FILE_DATA")
                              .get("/tanglepath/{name}");
                get.onsuccess = () => {{
                    db.close();
                    const c = get.result && get.result.contents;
                    resolve(c ? Array.from(new Uint8Array(c.buffer, c.byteOffset, c.length))
                              : null);
                }};
                get.onerror = () => {{ db.close(); resolve(null); }};
            }};
            open.onupgradeneeded = () => {{ open.transaction.abort(); }};
        }})""", await_promise=True)
