"""Packs named pictures into one power-of-two texture (shelf packing, tallest first), with a
transparent gutter around each frame so neighbours never bleed into each other when filtered."""

from PIL import Image

GUTTER = 2
MAX_SIDE = 4096


def _shelf_pack(sizes, width):
    """Places (name, w, h) in rows of the given width; returns {name: (x, y)} and the used height,
    or None when a frame is wider than the texture."""
    x = y = row_height = 0
    spots = {}
    for name, w, h in sizes:
        if w + 2 * GUTTER > width:
            return None
        if x + w + 2 * GUTTER > width:
            x, y, row_height = 0, y + row_height, 0
        spots[name] = (x + GUTTER, y + GUTTER)
        x += w + 2 * GUTTER
        row_height = max(row_height, h + 2 * GUTTER)
    return spots, y + row_height


def _pow2(n):
    p = 1
    while p < n:
        p *= 2
    return p


def pack(pictures):
    """pictures: {frame name: RGBA image}. Returns (texture image, {name: (x, y, w, h)}) for the
    smallest power-of-two texture found (ties: the squarer one)."""
    if not pictures:
        raise ValueError("a sheet needs at least one frame")
    sizes = sorted(
        ((name, im.width, im.height) for name, im in pictures.items()),
        key=lambda s: (-s[2], -s[1], s[0]),
    )
    best = None
    width = 64
    while width <= MAX_SIDE:
        packed = _shelf_pack(sizes, width)
        if packed:
            spots, used = packed
            height = _pow2(used)
            if height <= MAX_SIDE:
                key = (width * height, abs(width - height))
                if best is None or key < best[0]:
                    best = (key, width, height, spots)
        width *= 2
    if best is None:
        raise ValueError("frames do not fit a %d x %d texture" % (MAX_SIDE, MAX_SIDE))
    _, width, height, spots = best
    texture = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    placements = {}
    for name, w, h in sizes:
        x, y = spots[name]
        texture.paste(pictures[name].convert("RGBA"), (x, y))
        placements[name] = (x, y, w, h)
    return texture, placements
