"""What assistive tools get from the page, read from the browser's accessibility tree: the
heading and the instructions outside the game, the windows by their titles, and a polite
status region that says the score as it changes and that the game is over."""

import time
import unittest

from game_page import GameTestCase


class AccessibilityTree:
    def __init__(self, page):
        page.call("Accessibility.enable")
        self.nodes = [node for node in page.call("Accessibility.getFullAXTree")["nodes"]
                      if not node.get("ignored")]
        self.by_id = {node["nodeId"]: node for node in self.nodes}

    @staticmethod
    def role(node):
        return node.get("role", {}).get("value")

    @staticmethod
    def name(node):
        return node.get("name", {}).get("value", "")

    def text(self, node):
        """The text a node holds, as a screen reader reads it out."""
        parts = []
        for child_id in node.get("childIds", []):
            child = self.by_id.get(child_id)
            if child is None:
                continue
            parts.append(self.name(child) if self.role(child) in ("StaticText", "InlineTextBox")
                         else self.text(child))
        return "".join(parts)

    def live_regions(self):
        """Each shown status region's politeness and text."""
        found = []
        for node in self.nodes:
            if self.role(node) == "status":
                live = {p["name"]: p["value"].get("value") for p in node.get("properties", [])}
                found.append((live.get("live"), self.text(node)))
        return found

    def named(self, role):
        return [self.name(node) for node in self.nodes if self.role(node) == role]


class Accessibility(GameTestCase):
    def status(self):
        return AccessibilityTree(self.page).live_regions()

    def wait_status(self, condition, what):
        """The one status region on show, once its text meets the condition."""
        deadline = time.monotonic() + 30
        while True:
            regions = self.status()
            if len(regions) == 1 and condition(regions[0][1]):
                return regions[0]
            if time.monotonic() > deadline:
                self.fail(f"the status region never said {what}: {regions}")
            time.sleep(0.1)

    def test_the_page_says_what_it_is_and_the_status_says_the_score_and_the_end(self):
        self.start_game()
        tree = AccessibilityTree(self.page)
        self.assertIn("Tanglepath", tree.named("heading"))
        paragraphs = [tree.text(node) for node in tree.nodes if tree.role(node) == "paragraph"]
        self.assertTrue(any("swipes" in text and "Escape" in text for text in paragraphs),
                        paragraphs)
        self.assertIn("Full screen", tree.named("button"))
        canvases = [tree.name(node) for node in tree.nodes if tree.role(node) == "Canvas"]
        self.assertIn("Tanglepath", canvases, "the main window keeps its title")

        self.assertEqual(self.wait_status(lambda text: text == "Score 0", "Score 0"),
                         ("polite", "Score 0"))
        self.play_until_a_food_is_eaten()
        self.wait_status(lambda text: text == "Score 4", "Score 4 after a food")
        # Up into the top wall, or into its own neck: either way the game ends.
        self.page.key("ArrowUp")
        self.page.wait_window("Form4", timeout=60)
        live, text = self.wait_status(lambda text: text.startswith("Game over."), "game over")
        self.assertRegex(text, r"^Game over\. Score [0-9]+$")


if __name__ == "__main__":
    unittest.main()
