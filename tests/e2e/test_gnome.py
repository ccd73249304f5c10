"""The real game on GNOME Shell, headless: on its native Wayland, and through its Xwayland."""

import os
import re
import subprocess
import unittest

import desktop_scenario
import gnome
import harness


class GnomeCase(desktop_scenario.Scenario, unittest.TestCase):
    XWAYLAND = False

    def make_session(self):
        return gnome.Session(xwayland=self.XWAYLAND)


class GnomeWayland(GnomeCase):
    # Mutter places a modal dialog over its parent: centred across, near its top.
    ABOUT_CENTRED_DOWN = False

    def arrived(self, game, x, y, origin):
        # The game's own log of the Wayland protocol shows when the pointer entered or moved
        # over its window at that point.
        seen = len(game.errors)
        local = re.compile(rf"wl_pointer@\d+\.(enter\(\d+, wl_surface@\d+, |motion\(\d+, )"
                           rf"{x - origin[0]}\.0+, {y - origin[1]}\.0+\)")
        return lambda: any(local.search(line) for line in game.errors[seen:])

    def test_the_game_on_gnome_wayland(self):
        game = self.session.start([harness.binary("TANGLEPATH_BINARY")], self.workdir,
                                  {"WAYLAND_DEBUG": "client"})
        self.run_scenario(game)


class GnomeXwayland(GnomeCase):
    XWAYLAND = True

    def arrived(self, game, x, y, origin):
        # Xwayland's pointer is where mutter's is once mutter has given it the pointer.
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "DISPLAY": self.session.x_display,
               "XAUTHORITY": self.session.x_authority or ""}

        def there():
            out = subprocess.run(["xdotool", "getmouselocation"], env=env, capture_output=True,
                                 timeout=harness.DEFAULT_TIMEOUT).stdout.decode()
            return f"x:{x} y:{y} " in out

        return there

    def test_the_game_on_gnome_through_xwayland(self):
        game = self.session.start([harness.binary("TANGLEPATH_BINARY")], self.workdir)
        self.run_scenario(game)


if __name__ == "__main__":
    unittest.main()
