"""The benchmarks' X server: the end-to-end tests' Xvfb (its own display, picked by the server
itself so that parallel runs never collide), with what the process figures need on top."""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

import harness  # noqa: E402


class XServer(harness.Display):
    def capture(self, window):
        """The window's pixels as raw RGB bytes."""
        return self.screenshot(window).rgb

    def changes(self, window, seconds):
        """Whether the window's pixels change within `seconds` (longer than a tick)."""
        first = self.capture(window)
        time.sleep(seconds)
        return self.capture(window) != first
