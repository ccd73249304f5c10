"""The page as an installed app: a manifest Chromium finds nothing wrong with, icons of the sizes
it names, and a service worker that keeps the page's files, so that after one visit the game
starts and plays with the server gone; a new build's worker replaces the old cache."""

import json
import os
import shutil
import struct
import tempfile
import time
import unittest

import browser
from game_page import GameTestCase

ENDED = "document.body.dataset.ended === 'true'"
READY = "navigator.serviceWorker.ready.then(() => caches.keys())"


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    assert header[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", header[16:24])


class Installed(GameTestCase):
    def wait_kept(self):
        """The page's files in the worker's cache, and the page under its control; the cache's
        names."""
        deadline = time.monotonic() + browser.DEFAULT_TIMEOUT
        while True:
            names = self.page.evaluate(READY, await_promise=True)
            kept = self.page.evaluate(
                "caches.keys().then((names) => Promise.all(names.map((name) => caches.open(name)"
                ".then((cache) => cache.match('tanglepath.wasm'))))).then((found) => "
                "found.some(Boolean) && navigator.serviceWorker.controller !== null)",
                await_promise=True)
            if kept:
                return names
            if time.monotonic() > deadline:
                self.fail(f"the worker kept no program: caches {names}")
            time.sleep(0.1)

    def test_the_manifest_names_the_app_and_chromium_can_install_it(self):
        self.start_game()
        with open(os.path.join(browser.web_dir(), "manifest.webmanifest")) as f:
            manifest = json.load(f)
        self.assertEqual((manifest["name"], manifest["short_name"], manifest["start_url"]),
                         ("Tanglepath", "Tanglepath", "./"))
        self.assertIn(manifest["display"], ("standalone", "fullscreen"))
        self.assertTrue(manifest["theme_color"] and manifest["background_color"])
        for icon in manifest["icons"]:
            width, height = png_size(os.path.join(browser.web_dir(), icon["src"]))
            self.assertEqual(f"{width}x{height}", icon["sizes"])
        self.assertEqual(sorted(icon["sizes"] for icon in manifest["icons"]),
                         ["192x192", "512x512"])
        found = self.page.call("Page.getAppManifest")
        self.assertEqual(found["errors"], [])
        self.assertTrue(found["url"].endswith("/manifest.webmanifest"))
        self.wait_kept()
        self.assertEqual(self.page.call("Page.getInstallabilityErrors")["installabilityErrors"],
                         [])

    def test_after_one_visit_the_game_plays_without_the_server(self):
        self.start_game()
        self.wait_kept()
        self.page.server.close()
        # A plain navigation, as a player's; a reload that bypasses caches bypasses the worker.
        self.page.evaluate("window.tanglepathOldDocument = true")
        self.page.call("Page.navigate", {"url": self.page.server.url})
        self.page.wait_for("document.readyState === 'complete' && !window.tanglepathOldDocument")
        self.start_game()
        first = self.wait_head(lambda head: True, "the snake's head")
        self.page.key("ArrowDown")
        self.wait_head(lambda head: head[1] > first[1], "the head to go down")
        self.page.key("Escape")
        self.page.wait_for(ENDED, what="Escape to end the game")
        self.assertIn("The game has ended.",
                      self.page.evaluate("document.getElementById('tp-status').innerText"))


class NewBuild(GameTestCase):
    def page_folder(self):
        self.folder = tempfile.mkdtemp(prefix="tanglepath-web-copy-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        shutil.copytree(browser.web_dir(), self.folder, dirs_exist_ok=True)
        return self.folder

    def test_a_new_build_replaces_the_old_cache(self):
        self.start_game()
        old = Installed.wait_kept(self)
        self.assertEqual(len(old), 1)
        worker = os.path.join(self.folder, "service-worker.js")
        with open(worker) as f:
            text = f.read()
        version = old[0][len("tanglepath-"):]
        self.assertIn(f'"{version}"', text, "the worker names the cache by its version")
        with open(worker, "w") as f:
            f.write(text.replace(f'"{version}"', '"next-build"'))
        os.remove(worker + ".gz")
        self.page.call("Page.navigate", {"url": self.page.server.url})
        self.page.wait_for("document.readyState === 'complete'")
        deadline = time.monotonic() + browser.DEFAULT_TIMEOUT
        while (names := self.page.evaluate("caches.keys()", await_promise=True)) != [
                "tanglepath-next-build"]:
            self.assertLess(time.monotonic(), deadline, f"caches: {names}")
            time.sleep(0.1)


if __name__ == "__main__":
    unittest.main()
