"""Composes the pictures into sample screens (a board frame, each window with its controls)
so the artwork can be judged as the player will see it. Writes PNG files only."""

import os

from PIL import Image, ImageDraw

import drawing
import windows


def _load(folder, name):
    return Image.open(os.path.join(folder, name + ".png")).convert("RGB")


def board_frame(folder):
    board = _load(folder, "BSNAKE")
    snake = [(12 + i, 20) for i in range(14)] + [(25, 20 - i) for i in range(1, 7)]
    for x, y in snake[:-1]:
        board.paste(_load(folder, "BODY"), (10 * x, 10 * y))
    hx, hy = snake[-1]
    board.paste(_load(folder, "HEAD"), (10 * hx, 10 * hy))
    board.paste(_load(folder, "HUNDRED"), (310, 90))
    board.paste(_load(folder, "RPRIZE"), (120, 300))
    return board


def main_window(folder, board, pressed=None):
    image = _load(folder, "Form1Background")
    # The panel: navy with a raised outer and a lowered inner bevel of one pixel each.
    x, y, r, b = windows.BOARD_PANEL
    draw = ImageDraw.Draw(image)
    draw.rectangle((x, y, r - 1, b - 1), fill=(0, 0, 128))
    draw.line([(x, b - 1), (x, y), (r - 1, y)], fill=(255, 255, 255))
    draw.line([(x, b - 1), (r - 1, b - 1), (r - 1, y)], fill=(128, 128, 128))
    draw.line([(x + 1, b - 2), (x + 1, y + 1), (r - 2, y + 1)], fill=(128, 128, 128))
    draw.line([(x + 1, b - 2), (r - 2, b - 2), (r - 2, y + 1)], fill=(255, 255, 255))
    image.paste(board, (x + 2, y + 2))
    image.paste(_load(folder, "Form1ScoreCaption"), windows.SCORE_CAPTION_BOX[:2])
    label = drawing.text_mask(image.size, "1250", drawing.font(drawing.LIBERATION_SANS_BOLD, 11),
                              (532 + 49 // 2, 216 + 6), anchor="mm")
    image = drawing.paint(image, (0, 0, 128), label)
    for name, box in windows.MAIN_BUTTONS.items():
        image.paste(_load(folder, name + ("2" if name == pressed else "1")), box[:2])
    return image


def high_score_window(folder):
    image = _load(folder, "Form3Background")
    font = drawing.font(drawing.LIBERATION_SANS_BOLD, 11)
    names = ["Kettlebug", "Annabelle", "Zed", "Quintessa", "", "", "", ""]
    points = [412, 230, 96, 12, 0, 0, 0, 0]
    for i in range(8):
        for x, text in ((35, names[i]), (170, str(points[i]))):
            mask = drawing.text_mask(image.size, text, font, (x, 60 + 20 * i + 1), anchor="lt")
            image = drawing.paint(image, (255, 0, 0), mask)
    image.paste(_load(folder, "SCOK1"), windows.HIGH_SCORE_CLOSE[:2])
    return image


def name_window(folder):
    image = _load(folder, "Form4Background")
    x, y, r, b = windows.NAME_EDIT_BOX
    draw = ImageDraw.Draw(image)
    draw.rectangle((x, y, r - 1, b - 1), fill=(0, 0, 0), outline=(0, 0, 0))
    mask = drawing.text_mask(image.size, "Kettlebug", drawing.font(drawing.LIBERATION_SANS_BOLD, 11),
                             (x + 3, y + 4), anchor="lt")
    return drawing.paint(image, (255, 0, 0), mask)


def about_window(folder, pressed=False):
    image = _load(folder, "AboutCredits")
    image.paste(_load(folder, "OK2" if pressed else "OK1"), windows.ABOUT_OK[:2])
    return image


def compose(folder):
    board = board_frame(folder)
    board.save(os.path.join(folder, "_frame.png"))
    over = _load(folder, "BSNAKE")
    over.paste(_load(folder, "GAMEOVER"), (28, 138))
    over.save(os.path.join(folder, "_gameover.png"))
    main_window(folder, board).save(os.path.join(folder, "_main.png"))
    main_window(folder, over, pressed="SCORE").save(os.path.join(folder, "_main_over.png"))
    high_score_window(folder).save(os.path.join(folder, "_highscore.png"))
    name_window(folder).save(os.path.join(folder, "_name.png"))
    about_window(folder).save(os.path.join(folder, "_about.png"))
    # Every button pair side by side, enlarged, released above pressed.
    pairs = ["NEW", "SCORE", "ABOUT", "EXIT", "OK", "SCOK", "ENOK"]
    sheet = Image.new("RGB", (sum(_load(folder, p + "1").width + 6 for p in pairs), 90), (60, 60, 60))
    x = 0
    for p in pairs:
        for row, suffix in enumerate("12"):
            sheet.paste(_load(folder, p + suffix), (x, row * 45))
        x += _load(folder, p + "1").width + 6
    sheet.resize((sheet.width * 2, sheet.height * 2), Image.Resampling.NEAREST).save(
        os.path.join(folder, "_buttons.png"))
