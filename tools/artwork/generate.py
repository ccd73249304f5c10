#!/usr/bin/python3
"""Draws every picture of the game into assets/ (rough first pass)."""

import os
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bmpwrite import quantise, write_bmp8, write_bmp24  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def word(size, text, ground, ink, font_size, dy=0):
    image = Image.new("RGB", size, ground)
    draw = ImageDraw.Draw(image)
    font = ImageFont.truetype(FONT, font_size)
    draw.text((size[0] // 2, size[1] // 2 + dy), text, fill=ink, font=font, anchor="mm")
    return image


def disc(colour):
    image = Image.new("RGB", (10, 10), (0, 0, 0))
    ImageDraw.Draw(image).ellipse((0, 0, 9, 9), fill=colour)
    return image


def save8(relative, image):
    write_bmp8(os.path.join(ROOT, "assets", relative), quantise(image))


def main():
    save8("bitmaps/BSNAKE.bmp", Image.new("RGB", (500, 400), (16, 22, 60)))
    save8("bitmaps/HEAD.bmp", disc((200, 30, 30)))
    save8("bitmaps/BODY.bmp", disc((210, 170, 40)))
    save8("bitmaps/HUNDRED.bmp", disc((220, 220, 240)))
    write_bmp24(os.path.join(ROOT, "assets", "bitmaps/RPRIZE.bmp"), disc((230, 190, 30)))
    save8("bitmaps/GAMEOVER.bmp", word((455, 120), "Game Over", (170, 40, 40), (20, 20, 90), 60))
    for name, text, height in (("NEW", "New", 40), ("SCORE", "Scores", 39), ("ABOUT", "About", 39),
                               ("EXIT", "Exit", 40)):
        save8(f"bitmaps/{name}1.bmp", word((70, height), text, (150, 150, 150), (20, 20, 20), 14))
        save8(f"bitmaps/{name}2.bmp", word((70, height), text, (130, 130, 130), (20, 20, 20), 14, 2))
    for name, size, text, ground, ink, font_size in (
            ("OK", (75, 39), "Ok", (170, 170, 170), (0, 0, 0), 24),
            ("SCOK", (80, 40), "OK", (160, 30, 30), (240, 200, 60), 20),
            ("ENOK", (66, 25), "OK", (40, 70, 200), (250, 240, 60), 14)):
        save8(f"bitmaps/{name}1.bmp", word(size, text, ground, ink, font_size))
        darker = tuple(c * 3 // 4 for c in ground)
        save8(f"bitmaps/{name}2.bmp", word(size, text, darker, ink, font_size))
    save8("windows/Form1Background.bmp", Image.new("RGB", (600, 450), (200, 160, 70)))
    save8("windows/Form1ScoreCaption.bmp", word((42, 16), "Score", (200, 160, 70), (30, 40, 160), 11))
    save8("windows/Form3Background.bmp", word((250, 300), "High Score", (0, 0, 0), (230, 190, 60), 20))
    save8("windows/Form4Background.bmp", word((250, 80), "Enter Your name:", (200, 160, 70), (30, 20, 10), 16))
    save8("windows/AboutCredits.bmp", word((450, 300), "Tanglepath 1.0", (150, 150, 150), (30, 160, 40), 30))
    save8("windows/MainIcon.bmp", disc((40, 160, 40)).resize((32, 32)))


if __name__ == "__main__":
    main()
