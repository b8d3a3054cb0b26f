"""Packs named pictures into power-of-two textures.

Each picture is trimmed to its visible pixels first, keeping a one-pixel transparent ring where the
picture has one, so that filtering at the trimmed edge blends with the same transparent pixels as
it did untrimmed. The trimmed rectangle keeps the parity of the untrimmed size in both directions,
so its offset from the untrimmed centre is whole pixels and the picture is drawn on the same pixels.
The trimmed pictures are placed by the MaxRects method (best of a few orders and rules) in the
smallest texture that holds them, each inside its own transparent gutter so that neighbours never
bleed into each other when filtered."""

import io
from dataclasses import dataclass

from PIL import Image

GUTTER = 2
RING = 1
MIN_SIDE = 64
MAX_SIDE = 4096


@dataclass(frozen=True)
class Placement:
    """Where a frame lies: the trimmed picture at (x, y) in the texture, width x height pixels, cut
    from (source_x, source_y) of the untrimmed picture, whose size is source_width x source_height."""

    x: int
    y: int
    width: int
    height: int
    source_x: int
    source_y: int
    source_width: int
    source_height: int

    @property
    def offset(self):
        """The trimmed picture's centre from the untrimmed one's, in pixels, y up (whole numbers)."""
        dx = self.source_x + self.width // 2 - self.source_width // 2
        dy = self.source_height // 2 - self.source_y - self.height // 2
        return dx, dy


def _kept_span(first, end, full):
    """The kept pixels [first, end) of a line of `full` pixels whose visible ones are [first, end):
    one more on each side where there is room, and one more again where needed so that the kept
    length has the parity of `full`."""
    first, end = max(0, first - RING), min(full, end + RING)
    if (full - (end - first)) % 2:
        if end < full:
            end += 1
        else:
            first -= 1
    return first, end


def trim(picture):
    """(trimmed RGBA picture, (source_x, source_y)) of a picture's visible part; a picture with no
    visible pixel keeps its middle one or two."""
    picture = picture.convert("RGBA")
    box = picture.getchannel("A").getbbox()
    if box is None:
        box = (picture.width // 2, picture.height // 2, picture.width // 2, picture.height // 2)
    left, right = _kept_span(box[0], box[2], picture.width)
    top, bottom = _kept_span(box[1], box[3], picture.height)
    return picture.crop((left, top, right, bottom)), (left, top)


# -- MaxRects ---------------------------------------------------------------------------------------
# A rectangle is (x, y, w, h). The bin keeps its free space as the list of maximal free rectangles;
# a cell goes into one of them at its top-left corner, chosen by a rule, and every free rectangle it
# covers is split into the parts left over.


def _short_side(free, w, h):
    return min(free[2] - w, free[3] - h), max(free[2] - w, free[3] - h)


def _long_side(free, w, h):
    return max(free[2] - w, free[3] - h), min(free[2] - w, free[3] - h)


def _area(free, w, h):
    return free[2] * free[3] - w * h, min(free[2] - w, free[3] - h)


def _top_left(free, w, h):
    return free[1] + h, free[0]


RULES = (_short_side, _long_side, _area, _top_left)

ORDERS = (
    lambda w, h: (-w * h, -max(w, h)),
    lambda w, h: (-max(w, h), -min(w, h)),
    lambda w, h: (-h, -w),
    lambda w, h: (-w, -h),
    lambda w, h: (-(w + h), -w * h),
)


def _contains(outer, inner):
    return (outer[0] <= inner[0] and outer[1] <= inner[1] and inner[0] + inner[2] <= outer[0] + outer[2]
            and inner[1] + inner[3] <= outer[1] + outer[3])


def _split(free, used):
    """The parts of free rectangle `free` outside `used`, or None when they do not meet."""
    fx, fy, fw, fh = free
    ux, uy, uw, uh = used
    if ux >= fx + fw or ux + uw <= fx or uy >= fy + fh or uy + uh <= fy:
        return None
    parts = []
    if ux > fx:
        parts.append((fx, fy, ux - fx, fh))
    if ux + uw < fx + fw:
        parts.append((ux + uw, fy, fx + fw - ux - uw, fh))
    if uy > fy:
        parts.append((fx, fy, fw, uy - fy))
    if uy + uh < fy + fh:
        parts.append((fx, uy + uh, fw, fy + fh - uy - uh))
    return parts


class MaxRectsBin:
    def __init__(self, width, height, rule):
        self.free = [(0, 0, width, height)]
        self.rule = rule

    def insert(self, w, h):
        """The top-left corner where a w x h cell went, or None when it fits nowhere."""
        best = None
        for free in self.free:
            if free[2] >= w and free[3] >= h:
                score = self.rule(free, w, h)
                if best is None or score < best[0]:
                    best = (score, free)
        if best is None:
            return None
        used = (best[1][0], best[1][1], w, h)
        kept, new = [], []
        for free in self.free:
            parts = _split(free, used)
            if parts is None:
                kept.append(free)
            else:
                new.extend(parts)
        # The old rectangles never contain one another; only a new part can be redundant.
        new = list(dict.fromkeys(new))
        survivors = [p for p in new
                     if not any(_contains(o, p) for o in kept) and not any(q != p and _contains(q, p) for q in new)]
        self.free = kept + survivors
        return used[0], used[1]


# -- textures ---------------------------------------------------------------------------------------
def _sides():
    side = MIN_SIDE
    while side <= MAX_SIDE:
        yield side
        side *= 2


def texture_sizes():
    """Every power-of-two texture size, smallest first (ties: the squarer one)."""
    sizes = [(w, h) for w in _sides() for h in _sides()]
    return sorted(sizes, key=lambda s: (s[0] * s[1], abs(s[0] - s[1]), -s[0]))


def _cell(size):
    return size[0] + 2 * GUTTER, size[1] + 2 * GUTTER


def fill(texture_size, sizes, rule, order, first=()):
    """Places cells for the named trimmed sizes {name: (w, h)} in one texture of texture_size, the
    names in `first` before the others, each part in the given order; returns ({name: (x, y) of
    the picture}, [names that did not fit])."""
    bin_ = MaxRectsBin(texture_size[0], texture_size[1], rule)
    spots, left_over = {}, []
    for name in sorted(sizes, key=lambda n: (n not in first, order(*sizes[n]), n)):
        corner = bin_.insert(*_cell(sizes[name]))
        if corner is None:
            left_over.append(name)
        else:
            spots[name] = (corner[0] + GUTTER, corner[1] + GUTTER)
    return spots, left_over


def _fits_at_all(texture_size, sizes):
    cells = [_cell(s) for s in sizes.values()]
    return (sum(w * h for w, h in cells) <= texture_size[0] * texture_size[1]
            and all(w <= texture_size[0] and h <= texture_size[1] for w, h in cells))


def _fitting(sizes, every=True):
    """Every distinct {name: (x, y)} that the orders and rules give in the smallest texture any
    of them fills (only the first of them unless every), with that texture's size."""
    if not sizes:
        raise ValueError("a sheet needs at least one frame")
    for texture_size in texture_sizes():
        if not _fits_at_all(texture_size, sizes):
            continue
        found = []
        for order in ORDERS:
            for rule in RULES:
                spots, left_over = fill(texture_size, sizes, rule, order)
                if not left_over and spots not in found:
                    if not every:
                        return texture_size, [spots]
                    found.append(spots)
        if found:
            return texture_size, found
    raise ValueError("frames do not fit a %d x %d texture" % (MAX_SIDE, MAX_SIDE))


def place(sizes):
    """(texture size, {name: (x, y)}) for the smallest texture that holds every trimmed size."""
    texture_size, found = _fitting(sizes, every=False)
    return texture_size, found[0]


def _png_size(texture):
    """How well a texture compresses: its size as a quickly written PNG."""
    buffer = io.BytesIO()
    texture.save(buffer, "PNG", compress_level=1)
    return len(buffer.getvalue())


def _cell_area(size):
    w, h = _cell(size)
    return w * h


def _least_texture_area(cell_area):
    """The area of the smallest texture that could hold cells of this total area (infinite when
    none could)."""
    return next((w * h for w, h in texture_sizes() if w * h >= cell_area), float("inf"))


def place_pair(homes):
    """Two sheets whose frames may live in either: homes holds two {name: trimmed size}, each frame
    in the sheet it belongs to unless moved. Returns two (texture size, {name: (x, y)}), the
    textures taking the fewest pixels together (ties: the fewest frames moved); neither is empty."""
    everything = {**homes[0], **homes[1]}
    if len(everything) < 2:
        raise ValueError("two sheets need at least two frames")
    all_cells = sum(_cell_area(size) for size in everything.values())
    rests = {}  # the left-over names -> their own placement
    best = None
    for filled in (0, 1):
        home, other = homes[filled], homes[1 - filled]
        for texture_size in texture_sizes():
            area = texture_size[0] * texture_size[1]
            if best is not None and area + MIN_SIDE * MIN_SIDE > best[0][0]:
                break
            if best is not None and area + _least_texture_area(all_cells - area) > best[0][0]:
                continue
            for order in ORDERS:
                for rule in RULES:
                    spots, left_over = fill(texture_size, everything, rule, order, first=home)
                    if not spots:
                        continue
                    if not left_over:  # the other sheet takes the smallest frame
                        moved = min(spots, key=lambda n: (_cell_area(everything[n]), n))
                        del spots[moved]
                        left_over = [moved]
                    rest_cells = sum(_cell_area(everything[n]) for n in left_over)
                    if best is not None and area + _least_texture_area(rest_cells) > best[0][0]:
                        continue
                    key = tuple(sorted(left_over))
                    if key not in rests:
                        try:
                            rests[key] = place({n: everything[n] for n in left_over})
                        except ValueError:
                            rests[key] = None
                    if rests[key] is None:
                        continue
                    rest_size, rest_spots = rests[key]
                    total = area + rest_size[0] * rest_size[1]
                    moves = sum(n not in home for n in spots) + sum(n not in other for n in rest_spots)
                    if best is None or (total, moves) < best[0]:
                        pair = [(texture_size, spots), (rest_size, rest_spots)]
                        best = ((total, moves), pair if filled == 0 else pair[::-1])
    if best is None:
        raise ValueError("frames do not fit two %d x %d textures" % (MAX_SIDE, MAX_SIDE))
    return best[1]


def trim_all(pictures):
    """{name: (trimmed picture, (source_x, source_y), untrimmed size)}."""
    return {name: trim(im) + (im.size,) for name, im in pictures.items()}


def compose(texture_size, spots, trimmed):
    """The texture with each trimmed picture at its spot, and the frames' placements."""
    texture = Image.new("RGBA", texture_size, (0, 0, 0, 0))
    placements = {}
    for name in sorted(spots):
        picture, (sx, sy), (full_w, full_h) = trimmed[name]
        x, y = spots[name]
        texture.paste(picture, (x, y))
        placements[name] = Placement(x, y, picture.width, picture.height, sx, sy, full_w, full_h)
    return texture, placements


def arrange(trimmed):
    """(texture image, {name: Placement}) of trimmed pictures (trim_all) in the smallest texture;
    of the arrangements that fit it, the one that compresses best (similar frames side by side
    make a smaller file)."""
    texture_size, found = _fitting({name: t[0].size for name, t in trimmed.items()})
    return min((compose(texture_size, spots, trimmed) for spots in found), key=lambda c: _png_size(c[0]))


def pack(pictures):
    """pictures: {frame name: image}. Returns (texture image, {name: Placement}) for the smallest
    power-of-two texture found (ties: the squarer one)."""
    return arrange(trim_all(pictures))
