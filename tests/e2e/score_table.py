"""A score file for tests whose games may end on their own: every entry holds the most points
a result can have, so no game over asks for a name, whose window would cover the board and take
the keys. A game left alone eats whatever food lies on its way to the wall, and with an empty
table any points earn a place."""

import os

# Eight entries of a name and 65535 points (16 bits, little-endian).
FULL = b"".join(name.ljust(10, b"\0") + b"\xff\xff"
                for name in (b"Ada", b"Brian", b"Cleo", b"Dmitri", b"Eun", b"Farah", b"Gus",
                             b"Hanna"))

# Set on the file written before the game starts, so that a save shows by its time.
OLD_TIME = 1_000_000_000


def write_full(folder):
    """Writes the full table as the game's "hsco.dat" in a folder; returns its path."""
    path = os.path.join(folder, "hsco.dat")
    with open(path, "wb") as f:
        f.write(FULL)
    os.utime(path, (OLD_TIME, OLD_TIME))
    return path


def saved_again(path):
    """Whether the game has written the full table back since write_full, unchanged."""
    with open(path, "rb") as f:
        return f.read() == FULL and os.stat(path).st_mtime > OLD_TIME
