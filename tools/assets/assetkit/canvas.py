"""A supersampled drawing surface: shapes are drawn at several times the final size and scaled
down once, which gives smooth edges that Pillow's own drawing lacks. All coordinates given to a
Canvas are in final pixels (floats allowed), origin at the top left, y down."""

import os

from PIL import Image, ImageDraw, ImageFont

from .output import MissingTool

# weight -> (folder, file, the Debian package that installs it). "chinese" is for Chinese
# characters and pinyin with tone marks, which Quicksand lacks.
FONTS = {
    "bold": ("/usr/share/fonts/truetype/quicksand", "Quicksand-Bold.ttf", "fonts-quicksand"),
    "medium": ("/usr/share/fonts/truetype/quicksand", "Quicksand-Medium.ttf", "fonts-quicksand"),
    "regular": ("/usr/share/fonts/truetype/quicksand", "Quicksand-Regular.ttf", "fonts-quicksand"),
    "chinese": ("/usr/share/fonts/truetype/wqy", "wqy-microhei.ttc", "fonts-wqy-microhei"),
}

_font_cache = {}


def font_path(weight):
    folder, name, package = FONTS[weight]
    path = os.path.join(folder, name)
    if os.path.exists(path):
        return path
    raise MissingTool("font %s not found: install it with `apt-get install %s`" % (name, package))


def font(weight, size):
    """A Quicksand face at a pixel size, with the basic layout engine so that text renders the
    same whether or not the optional shaping library is present."""
    key = (weight, size)
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(
            font_path(weight), size, layout_engine=ImageFont.Layout.BASIC
        )
    return _font_cache[key]


def _rgba(colour):
    if colour is None:
        return None
    return tuple(colour) if len(colour) == 4 else tuple(colour) + (255,)


class Canvas:
    def __init__(self, width, height, background=(0, 0, 0, 0), supersample=4):
        self.width = width
        self.height = height
        self.ss = supersample
        self.image = Image.new("RGBA", (width * supersample, height * supersample), _rgba(background))
        self.draw = ImageDraw.Draw(self.image)

    # -- coordinate helpers -------------------------------------------------------------------
    def _s(self, value):
        return round(value * self.ss)

    def _box(self, box):
        x0, y0, x1, y1 = box
        return [self._s(x0), self._s(y0), self._s(x1) - 1, self._s(y1) - 1]

    def _points(self, points):
        return [(self._s(x), self._s(y)) for x, y in points]

    # -- shapes --------------------------------------------------------------------------------
    def rect(self, box, fill=None, radius=0, outline=None, width=0):
        self.draw.rounded_rectangle(
            self._box(box),
            radius=self._s(radius),
            fill=_rgba(fill),
            outline=_rgba(outline),
            width=self._s(width),
        )

    def ellipse(self, box, fill=None, outline=None, width=0):
        self.draw.ellipse(self._box(box), fill=_rgba(fill), outline=_rgba(outline), width=self._s(width))

    def circle(self, centre, radius, fill=None, outline=None, width=0):
        x, y = centre
        self.ellipse((x - radius, y - radius, x + radius, y + radius), fill, outline, width)

    def polygon(self, points, fill=None, outline=None, width=0):
        self.draw.polygon(self._points(points), fill=_rgba(fill), outline=_rgba(outline), width=self._s(width))

    def line(self, points, colour, width, round_caps=True):
        pts = self._points(points)
        w = max(1, self._s(width))
        self.draw.line(pts, fill=_rgba(colour), width=w, joint="curve")
        if round_caps:
            r = w / 2
            for x, y in (pts[0], pts[-1]):
                self.draw.ellipse([x - r, y - r, x + r, y + r], fill=_rgba(colour))

    def arc(self, box, start, end, colour, width):
        self.draw.arc(self._box(box), start, end, fill=_rgba(colour), width=self._s(width))

    def pieslice(self, box, start, end, fill):
        self.draw.pieslice(self._box(box), start, end, fill=_rgba(fill))

    def vertical_gradient(self, box, top, bottom):
        x0, y0, x1, y1 = (self._s(v) for v in box)
        span = max(1, y1 - y0 - 1)
        for y in range(y0, y1):
            t = (y - y0) / span
            colour = tuple(round(a + (b - a) * t) for a, b in zip(_rgba(top), _rgba(bottom)))
            self.draw.line([(x0, y), (x1 - 1, y)], fill=colour)

    # -- text ----------------------------------------------------------------------------------
    def text_size(self, text, size, weight="bold"):
        left, top, right, bottom = font(weight, self._s(size)).getbbox(text)
        return (right - left) / self.ss, (bottom - top) / self.ss

    def fit_size(self, text, max_width, size, weight="bold"):
        """The largest size not above `size` at which the text fits `max_width`."""
        while size > 8 and self.text_size(text, size, weight)[0] > max_width:
            size -= 1
        return size

    def text(self, centre, text, size, fill, weight="bold", outline=None, outline_width=0, anchor="mm"):
        """Text placed by its anchor (default: the middle of its ink box horizontally and of the
        line vertically), with an optional outline drawn around every glyph."""
        self.draw.text(
            (self._s(centre[0]), self._s(centre[1])),
            text,
            font=font(weight, self._s(size)),
            fill=_rgba(fill),
            anchor=anchor,
            stroke_width=self._s(outline_width),
            stroke_fill=_rgba(outline),
        )

    # -- composition ---------------------------------------------------------------------------
    def stamp_canvas(self, other, centre, angle=0):
        """Composites another canvas of the same supersampling centred on a point, turned by
        angle degrees counter-clockwise."""
        big = other.image
        if angle:
            big = big.rotate(angle, resample=Image.BICUBIC, expand=True)
        x = self._s(centre[0]) - big.width // 2
        y = self._s(centre[1]) - big.height // 2
        self.image.alpha_composite(big, (x, y))

    def result(self):
        return self.image.resize((self.width, self.height), Image.LANCZOS)


def squash_to(picture, width):
    """A picture drawn at screen width, narrowed to the width it is stored at when the scene
    stretches it back in x (e.g. drawn 1280 wide, stored 1024 wide, shown at x-scale 1.25)."""
    return picture.resize((width, picture.height), Image.LANCZOS)


def darken_picture(picture, factor):
    """Every pixel's colour scaled towards black, alpha unchanged."""
    r, g, b, a = picture.split()
    r, g, b = (band.point(lambda v: round(v * factor)) for band in (r, g, b))
    return Image.merge("RGBA", (r, g, b, a))

