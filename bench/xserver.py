"""An Xvfb of its own for the benchmarks, and the few X tools they call on it.

Python standard library only; the tools are Xvfb, xdotool and ImageMagick's import.
"""

import os
import select
import signal
import subprocess
import tempfile
import time

START_TIMEOUT = 20.0


class XServer:
    """Xvfb on a display it picks itself (-displayfd), so that parallel runs never collide."""

    def __init__(self, width=1280, height=1024):
        self.width = width
        self.height = height
        self.name = None
        self._process = None
        self._log = None

    def __enter__(self):
        self._log = tempfile.TemporaryFile()
        read_end, write_end = os.pipe()
        try:
            self._process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                 f"{self.width}x{self.height}x24", "-nolisten", "tcp"],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=self._log,
                stderr=subprocess.STDOUT, start_new_session=True)
            os.close(write_end)
            write_end = None
            number = b""
            deadline = time.monotonic() + START_TIMEOUT
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read_end], [], [], left)[0]:
                    raise RuntimeError("Xvfb did not start: " + self._server_log())
                part = os.read(read_end, 16)
                if not part:
                    raise RuntimeError("Xvfb exited: " + self._server_log())
                number += part
            self.name = ":" + number.decode().strip()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        return self

    def __exit__(self, *exc):
        if self._process is not None and self._process.poll() is None:
            self._process.send_signal(signal.SIGTERM)
            try:
                self._process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self._process.wait()
        if self._log is not None:
            self._log.close()

    def _server_log(self):
        self._log.seek(0)
        return self._log.read().decode(errors="replace").strip()

    def environment(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.name
        env.pop("SDL_VIDEODRIVER", None)
        return env

    def key(self, *keysyms):
        """Keys through XTEST, to whichever window has the focus, as a keyboard's would."""
        subprocess.run(["xdotool", "key", "--delay", "20", *keysyms], env=self.environment(),
                       check=True, stdout=subprocess.DEVNULL)

    def capture(self, window):
        """The window's pixels as raw RGB bytes."""
        return subprocess.run(["import", "-silent", "-window", str(window), "-depth", "8",
                               "rgb:-"], env=self.environment(), check=True,
                              stdout=subprocess.PIPE).stdout

    def changes(self, window, seconds):
        """Whether the window's pixels change within `seconds` (longer than a tick)."""
        first = self.capture(window)
        time.sleep(seconds)
        return self.capture(window) != first
