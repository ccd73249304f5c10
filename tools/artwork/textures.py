"""Procedural textures built from PIL operations: value noise, fractal noise, marble, stone."""

import math
import random

from PIL import Image, ImageChops, ImageFilter


def _grid(columns, rows, rng):
    data = bytes(rng.randrange(256) for _ in range(columns * rows))
    return Image.frombytes("L", (columns, rows), data)


def value_noise(width, height, cell, rng, tile=False):
    """Smooth noise with features about `cell` pixels apart. With tile=True the result repeats
    seamlessly when width and height are multiples of cell."""
    if tile:
        columns, rows = max(1, width // cell), max(1, height // cell)
        grid = _grid(columns, rows, rng)
        tiled = Image.new("L", (columns * 3, rows * 3))
        for ty in range(3):
            for tx in range(3):
                tiled.paste(grid, (tx * columns, ty * rows))
        big = tiled.resize((width * 3, height * 3), Image.Resampling.BICUBIC)
        return big.crop((width, height, width * 2, height * 2))
    columns = width // cell + 3
    rows = height // cell + 3
    grid = _grid(columns, rows, rng)
    big = grid.resize((columns * cell, rows * cell), Image.Resampling.BICUBIC)
    return big.crop((cell, cell, cell + width, cell + height))


def fractal_noise(width, height, cell, octaves, rng, persistence=0.5, tile=False):
    """Octaves of value noise, halving the feature size each time, stretched to 0..255."""
    total = None
    weight_sum = 0.0
    weight = 1.0
    for octave in range(octaves):
        size = max(1, cell >> octave)
        layer = value_noise(width, height, size, rng, tile)
        if total is None:
            total = layer
            weight_sum = weight
        else:
            weight_sum += weight
            total = Image.blend(total, layer, weight / weight_sum)
        weight *= persistence
    return normalise(total)


def normalise(image):
    low, high = image.getextrema()
    if high <= low:
        return image
    scale = 255.0 / (high - low)
    return image.point(lambda v: int((v - low) * scale))


def ramp(image, stops):
    """Maps a grey image through a colour gradient. stops: [(level 0..1, (r, g, b)), ...]."""
    table = [[], [], []]
    for level in range(256):
        t = level / 255.0
        for i in range(len(stops) - 1):
            (t0, c0), (t1, c1) = stops[i], stops[i + 1]
            if t <= t1 or i == len(stops) - 2:
                f = 0.0 if t1 == t0 else min(1.0, max(0.0, (t - t0) / (t1 - t0)))
                colour = [c0[k] + (c1[k] - c0[k]) * f for k in range(3)]
                break
        for k in range(3):
            table[k].append(int(round(max(0, min(255, colour[k])))))
    return Image.merge("RGB", [image.point(table[k]) for k in range(3)])


def grain(width, height, amount, rng):
    """Fine per-pixel noise centred on 128, +-amount."""
    data = bytes(128 + rng.randint(-amount, amount) for _ in range(width * height))
    return Image.frombytes("L", (width, height), data)


def marble(width, height, rng, period=60.0, angle=0.6, turbulence=5.0, cell=96, sharpness=3.0):
    """Veined marble as grey levels: 255 is the ground, dark lines are the veins."""
    noise = fractal_noise(width, height, cell, 5, rng).getdata()
    dx, dy = math.cos(angle), math.sin(angle)
    out = bytearray(width * height)
    for y in range(height):
        row = y * width
        for x in range(width):
            n = noise[row + x] / 255.0
            v = math.sin(((x * dx + y * dy) / period + turbulence * n) * math.pi)
            out[row + x] = int(255 * (1.0 - (1.0 - abs(v)) ** sharpness))
    return Image.frombytes("L", (width, height), bytes(out))


def relief(height_map, strength=1.0):
    """Light from the top left on a height map: 128 is flat, brighter faces the light."""
    kernel = ImageFilter.Kernel((3, 3), [2, 1, 0, 1, 0, -1, 0, -1, -2], scale=max(0.01, 1.0 / strength),
                                offset=128)
    return height_map.filter(kernel)


def relief_tiled(height_map, strength=1.0):
    """relief() for a tile, wrapping around its edges so the tile stays seamless."""
    width, height = height_map.size
    big = Image.new("L", (width * 3, height * 3))
    for ty in range(3):
        for tx in range(3):
            big.paste(height_map, (tx * width, ty * height))
    return relief(big, strength).crop((width, height, width * 2, height * 2))


def shade(image, light, amount=1.0):
    """Brightens or darkens an RGB image by a light map centred on 128."""
    def lut(v):
        return int(max(0, min(255, 128 + (v - 128) * amount)))
    light = light.point(lut)
    lighter = ImageChops.screen(image, Image.merge("RGB", [light.point(lambda v: max(0, v - 128) * 2)] * 3))
    return ImageChops.multiply(lighter, Image.merge("RGB", [light.point(lambda v: min(255, v * 2))] * 3))


def stone(width, height, rng, stops, cell=48, tile=False, bump=1.5, speckle=18):
    """Rough stone: fractal colour variation, a bumpy surface lit from the top left, and grit."""
    if not tile:
        # Lighting needs neighbours, so draw a margin and cut it off.
        return _stone(width + 4, height + 4, rng, stops, cell, False, bump, speckle).crop(
            (2, 2, width + 2, height + 2))
    return _stone(width, height, rng, stops, cell, True, bump, speckle)


def _stone(width, height, rng, stops, cell, tile, bump, speckle):
    base = fractal_noise(width, height, cell, 5, rng, 0.55, tile)
    surface = fractal_noise(width, height, max(4, cell // 4), 4, rng, 0.6, tile)
    colour = ramp(base, stops)
    light = relief_tiled(surface, bump) if tile else relief(surface, bump)
    colour = shade(colour, light, 1.0)
    if speckle:
        colour = shade(colour, grain(width, height, speckle, rng), 1.0)
    return colour


def marble_colour(width, height, rng, ground, vein, vein_sets=((70.0, 0.6, 1.6),), cloud_cell=80,
                  vein_strength=0.85, sharpness=6.0):
    """Coloured marble: a cloudy ground through the `ground` ramp crossed by dark veins.
    vein_sets: (period, angle, turbulence[, strength]) of each family of veins; the strength
    defaults to vein_strength."""
    cloud = fractal_noise(width, height, cloud_cell, 5, rng, 0.55)
    image = ramp(cloud, ground)
    for vein_set in vein_sets:
        period, angle, turbulence = vein_set[:3]
        weight = vein_set[3] if len(vein_set) > 3 else vein_strength
        veins = marble(width, height, rng, period=period, angle=angle, turbulence=turbulence,
                       cell=128, sharpness=sharpness)
        strength = ImageChops.invert(veins).point(lambda v, w=weight: int(v * w))
        image = Image.composite(Image.new("RGB", image.size, vein), image, strength)
    return image
