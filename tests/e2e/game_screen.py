"""Reads Tanglepath's main window from screenshots: where the sprites are on the board."""

import os
import struct
import time

# Client coordinates of the board image, and its cells.
BOARD_LEFT = 10
BOARD_TOP = 10
CELL = 10
COLUMNS = 50
ROWS = 40

# The game-over banner's top-left pixel on the board.
GAME_OVER_BANNER = (28, 138)
# Where a click on the New button lands, client coordinates.
NEW_POINT = (527 + 35, 248 + 20)
# Seconds a snake takes to cross the whole board at the start's speed: about the longest a
# snake left alone runs on after a turn.
CROSSING = COLUMNS * 0.150

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "bitmaps")


def load_bmp(name):
    """The (r, g, b) rows of one of the game's own pictures, read from the source tree."""
    with open(os.path.join(ASSETS, name + ".bmp"), "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    header, width, height, _, bits = struct.unpack_from("<IiiHH", data, 14)
    palette_size, = struct.unpack_from("<I", data, 46)
    stride = (width * bits + 31) // 32 * 4
    palette = []
    if bits == 8:
        base = 14 + header
        for i in range(palette_size or 256):
            b, g, r = data[base + 4 * i:base + 4 * i + 3]
            palette.append((r, g, b))
    rows = []
    for y in range(abs(height)):
        row_index = abs(height) - 1 - y if height > 0 else y
        row = data[offset + row_index * stride:]
        if bits == 8:
            rows.append([palette[row[x]] for x in range(width)])
        else:
            rows.append([(row[3 * x + 2], row[3 * x + 1], row[3 * x]) for x in range(width)])
    return rows


def scaled_mismatch(image, left, top, rows, scale):
    """The first window pixel where the image does not show `rows` (a picture's (r, g, b) rows)
    at logical (left, top) with every pixel a `scale` x `scale` block, or None."""
    for y, row in enumerate(rows):
        for x, colour in enumerate(row):
            for dy in range(scale):
                for dx in range(scale):
                    at = ((left + x) * scale + dx, (top + y) * scale + dy)
                    if image.pixel(*at) != colour:
                        return at
    return None


def find_window(image, picture, corner):
    """The top-left screen point of a window that shows `picture` with its top-left pixel at
    client point `corner`, found by the picture's middle row; None while none shows it."""
    rows = load_bmp(picture)
    middle = len(rows) // 2
    wanted = b"".join(bytes(pixel) for pixel in rows[middle][5:-5])
    found = image.rgb.find(wanted)
    while found >= 0 and found % 3 != 0:
        found = image.rgb.find(wanted, found + 1)
    if found < 0:
        return None
    x, y = found // 3 % image.width, found // 3 // image.width
    return x - 5 - corner[0], y - middle - corner[1]


class GameOver:
    """The game-over banner, recognised on the board by its middle row."""

    def __init__(self):
        rows = load_bmp("GAMEOVER")
        self.row = len(rows) // 2
        self.wanted = rows[self.row]

    def shown(self, image, origin_x=0, origin_y=0):
        left = origin_x + BOARD_LEFT + GAME_OVER_BANNER[0]
        top = origin_y + BOARD_TOP + GAME_OVER_BANNER[1] + self.row
        return all(image.pixel(left + x, top) == colour for x, colour in enumerate(self.wanted))


class Sprite:
    """A 10 x 10 picture, recognised on the board by a few of its pixels."""

    def __init__(self, name):
        self.rows = load_bmp(name)
        # Pixels off the black corners that tell the sprites apart.
        self.probes = [(x, y, self.rows[y][x]) for x, y in ((5, 5), (3, 5), (5, 2), (7, 6), (2, 3))]

    def at(self, image, origin_x, origin_y, column, row):
        left = origin_x + BOARD_LEFT + CELL * column
        top = origin_y + BOARD_TOP + CELL * row
        return all(image.pixel(left + x, top + y) == colour for x, y, colour in self.probes)

    def find(self, image, origin_x=0, origin_y=0):
        """Every board cell that shows this sprite."""
        return [(c, r) for r in range(ROWS) for c in range(COLUMNS)
                if self.at(image, origin_x, origin_y, c, r)]


def turn_towards(head, food, heading):
    """The heading that takes the head one step nearer the food: along the row first, then the
    column; a reversal, which would run into the neck, turns aside first (down, unless that is
    where the wall is)."""
    dx, dy = food[0] - head[0], food[1] - head[1]
    wanted = (1 if dx > 0 else -1, 0) if dx != 0 else (0, 1 if dy > 0 else -1)
    if wanted == (-heading[0], -heading[1]):
        wanted = (0, -1) if head[1] >= ROWS - 2 else (0, 1)
    return wanted


class FoodSeeker:
    """Steers the head to the food, one turn per tick, from one reading of the board after
    another. A stale reading on a slow machine can steer the snake into a wall: after 3 s with
    no snake or no food in sight, `step` says so, and the caller starts a new game and calls
    `restart`."""

    NEW_GAME = "new game"

    def __init__(self):
        self.head_sprite, self.food_sprite = Sprite("HEAD"), Sprite("HUNDRED")
        self.restart()

    def restart(self):
        self.heading, self.last_head, self.last_seen = (1, 0), None, time.monotonic()

    def step(self, image, origin_x=0, origin_y=0):
        """The heading to press an arrow key for, NEW_GAME, or None for nothing yet."""
        heads = self.head_sprite.find(image, origin_x, origin_y)
        foods = self.food_sprite.find(image, origin_x, origin_y)
        if len(heads) != 1 or len(foods) != 1:
            return self.NEW_GAME if time.monotonic() - self.last_seen > 3 else None
        self.last_seen = time.monotonic()
        head, food = heads[0], foods[0]
        if head == self.last_head or head == food:
            return None  # one turn per tick: two within one tick can reverse into the neck
        wanted = turn_towards(head, food, self.heading)
        if wanted == self.heading:
            return None
        self.heading, self.last_head = wanted, head
        return wanted
