"""The real game on KDE's KWin, headless: on its native Wayland, through its Xwayland, and
kwin_x11 on an Xvfb."""

import unittest

import desktop_scenario
import harness
import kwin


class KwinCase(desktop_scenario.Scenario):
    XWAYLAND = False

    def make_session(self):
        return kwin.Session(xwayland=self.XWAYLAND)

    def test_the_game_on_kwin(self):
        game = self.session.start([harness.binary("TANGLEPATH_BINARY")], self.workdir)
        self.run_scenario(game)


class KwinWayland(KwinCase, unittest.TestCase):
    # KWin centres a Wayland dialog by the parent's and the dialog's middle pixels, which for
    # an even difference of sizes lands a pixel to the right or below.
    CENTRE_SLACK = 1


class KwinXwayland(KwinCase, unittest.TestCase):
    XWAYLAND = True


class KwinX11(KwinCase, unittest.TestCase):
    def make_session(self):
        return kwin.X11Session()


if __name__ == "__main__":
    unittest.main()
