"""Game controllers for the real game, stood in for by a test-only library preloaded into it
(virtual_pad.c): through a pipe, the test plugs in SDL virtual game controllers, presses their
buttons and moves their sticks, and SDL reports them to the game as it would real ones.

What this reaches: the game's SDL backend from SDL's GameController events on (opening pads
as they come and go, the buttons and the left stick, the focus rule, the wait that reads
pads), and the mapping above it. What it does not: the kernel's input devices, udev, SDL's
Linux driver and mapping database, and the wait on a pad's own device file (a virtual
controller has none, so the game reads it on its timed path)."""

import errno
import os
import time

import harness

# Longer than the game's slowest reading of an open pad (50 ms with no timer running): a
# virtual controller reports its state when read, so a press and release between two readings
# would pass unseen.
SPACING = 0.2


class VirtualPads:
    def __init__(self, folder, library=None):
        self.library = library or harness.binary("TANGLEPATH_E2E_VIRTUAL_PAD")
        self.path = os.path.join(folder, "pads")
        os.mkfifo(self.path, 0o666)
        self.pipe = None

    def environment(self):
        return {"LD_PRELOAD": self.library, "TANGLEPATH_E2E_PAD_PIPE": self.path}

    def connect(self, timeout=harness.DEFAULT_TIMEOUT):
        """Waits for the game to start its game controllers, which opens the pipe's other end."""
        deadline = time.monotonic() + timeout
        while self.pipe is None:
            try:
                self.pipe = os.open(self.path, os.O_WRONLY | os.O_NONBLOCK)
            except OSError as error:
                if error.errno != errno.ENXIO or time.monotonic() > deadline:
                    raise
                time.sleep(0.05)

    def close(self):
        if self.pipe is not None:
            os.close(self.pipe)
            self.pipe = None

    def send(self, line):
        if self.pipe is None:
            self.connect()
        os.write(self.pipe, (line + "\n").encode())
        time.sleep(SPACING)

    def attach(self, pad):
        self.send(f"attach {pad}")

    def detach(self, pad):
        self.send(f"detach {pad}")

    def down(self, pad, button):
        self.send(f"down {pad} {button}")

    def up(self, pad, button):
        self.send(f"up {pad} {button}")

    def press(self, pad, button):
        self.down(pad, button)
        self.up(pad, button)

    def axis(self, pad, axis, value):
        self.send(f"axis {pad} {axis} {value}")
