/*
 * Measures and rasterises single lines of label text with stb_truetype. A font name resolves to a
 * packaged file, and face loads that file once and keeps the outcome, failures included. Both
 * measureWidth and render place glyphs through Face::layout at the same scale, which is what keeps
 * a label's measured box and its image in step. Change the placing of glyphs there and not in one
 * of the two callers.
 */
#include "engine/render/font_library.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/base/log.h"
#include "engine/scene/label.h"

// The rasteriser is compiled into this file only, its symbols kept private to it.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

constexpr const char* kDefaultFontFile = "fonts/Quicksand-Bold.ttf";

struct SystemFont {
    const char* name;
    const char* file;
};
// The system fonts the game asks for, and the packaged file each is drawn with.
constexpr SystemFont kSystemFonts[] = {
    {"Helvetica-Bold", "fonts/Quicksand-Bold.ttf"},
    {"ArialRoundedMTBold", "fonts/Quicksand-Bold.ttf"},
};

// A label's content is 1.2 times its font size tall.
constexpr float kLineHeight = 1.2f;

// Code points of UTF-8 text. A malformed or cut-short sequence reads as one U+FFFD, and decoding
// goes on after it.
std::vector<std::uint32_t> decodeUtf8(const std::string& text) {
    std::vector<std::uint32_t> out;
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The number of continuation bytes the lead byte announces.
        std::size_t extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : 3;
        if ((lead & 0xC0) == 0x80 || (lead & 0xF8) == 0xF8) {  // a continuation byte, or no UTF-8 lead byte
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three extra
        // bytes. E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
        std::uint32_t cp = extra == 0 ? lead : lead & (0x3Fu >> extra);
        std::size_t k = 1;
        for (; k <= extra && i + k < text.size(); ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) break;
            cp = (cp << 6) | (next & 0x3F);
        }
        // k gets to extra + 1 only when no continuation byte was missing. Otherwise i stops at the
        // byte that broke the sequence, which is then read as a new lead: C3 41 gives U+FFFD and
        // then 'A'.
        out.push_back(k == extra + 1 ? cp : 0xFFFD);
        i += k;
    }
    return out;
}

float measureForLabels(const std::string& text, const std::string& font, float size) {
    return FontLibrary::shared().measureWidth(text, font, size);
}

}  // namespace

// A loaded font file. `info` points into `data` and does not copy it, so the bytes must stay
// unchanged for as long as the face is used.
struct FontLibrary::Face {
    std::vector<std::uint8_t> data;
    stbtt_fontinfo info{};
    // In unscaled font units. The descent lies below the baseline and is normally negative.
    int ascent = 0, descent = 0;

    // One glyph placed on the line.
    struct Placed {
        // An index into the font's glyphs, not a code point; 0 is the glyph for characters the
        // font lacks.
        int glyph;
        float x;  // pen position, in pixels from the line's start
    };
    // The glyphs of a line in pixels at `scale`, kerned; `width` is where the pen ends.
    std::vector<Placed> layout(const std::string& text, float scale, float& width) const {
        std::vector<Placed> line;
        float pen = 0;
        int previous = 0;
        for (std::uint32_t cp : decodeUtf8(text)) {
            int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
            // Kerning moves this glyph and all that follow. A previous value of 0 means the start
            // of the line or a missing character, and neither is kerned.
            if (previous)
                pen += scale * static_cast<float>(stbtt_GetGlyphKernAdvance(&info, previous, glyph));
            line.push_back({glyph, pen});
            int advance = 0, bearing = 0;
            // The bearing is not added to the pen, because render gets glyph boxes that are
            // already measured from the pen position.
            stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
            pen += scale * static_cast<float>(advance);
            previous = glyph;
        }
        width = pen;
        return line;
    }
};

// Constructor and destructor are defined here because the map of unique_ptr needs Face to be a
// complete type.
FontLibrary::FontLibrary() = default;
FontLibrary::~FontLibrary() = default;

FontLibrary& FontLibrary::shared() {
    // Never deleted, so it can still be used while static objects are destroyed at exit.
    static FontLibrary* library = new FontLibrary;
    return *library;
}

const char* FontLibrary::fontFileFor(const std::string& fontName) {
    for (const SystemFont& font : kSystemFonts)
        if (fontName == font.name) return font.file;
    return kDefaultFontFile;
}

void FontLibrary::installLabelMetrics() {
    Label::setMeasure(measureForLabels);
}

// Frees the faces, so no pointer from face may be kept across this call. Failed files are
// forgotten too and get another try.
void FontLibrary::reset() {
    faces_.clear();
}

const FontLibrary::Face* FontLibrary::face(const std::string& fontName) {
    std::string file = fontFileFor(fontName);
    auto found = faces_.find(file);
    // Null for a file that failed before, which spares a second read and a second log line.
    if (found != faces_.end()) return found->second.get();
    auto face = std::make_unique<Face>();
    face->data = FileUtils::shared().getFileData(file);  // a missing file is reported there
    bool ok = !face->data.empty();
    if (ok) {
        int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
        ok = offset >= 0 && stbtt_InitFont(&face->info, face->data.data(), offset) != 0;
        if (!ok) log("font %s is not a TrueType font; labels drawn with it stay empty", file.c_str());
    }
    if (ok) {
        int lineGap = 0;
        stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &lineGap);
    }
    // Taken before the move below empties `face`.
    const Face* result = ok ? face.get() : nullptr;
    faces_[file] = ok ? std::move(face) : nullptr;
    return result;
}

float FontLibrary::measureWidth(const std::string& text, const std::string& fontName, float size) {
    const Face* f = face(fontName);
    if (!f) return Label::estimatedWidth(text, size);
    float width = 0;
    f->layout(text, stbtt_ScaleForMappingEmToPixels(&f->info, size), width);
    return width;
}

DecodedImage FontLibrary::render(const std::string& text, const std::string& fontName, float size) {
    DecodedImage image;
    // Empty text or a size of zero or less returns before any font is loaded.
    const Face* f = text.empty() || size <= 0 ? nullptr : face(fontName);
    if (!f) return image;
    float scale = stbtt_ScaleForMappingEmToPixels(&f->info, size);
    float width = 0;
    std::vector<Face::Placed> line = f->layout(text, scale, width);
    image.width = std::max(1, static_cast<int>(std::ceil(width)));
    image.height = std::max(1, static_cast<int>(std::ceil(size * kLineHeight)));
    float lineHeight = scale * static_cast<float>(f->ascent - f->descent);
    // Centres the span from ascent to descent: in an image 24 high, a scaled ascent of 16 and
    // descent of -4 make a line of 20, so the baseline is at 2 + 16 = 18 rows from the top.
    int baseline = static_cast<int>(std::lround((static_cast<float>(image.height) - lineHeight) / 2 +
                                                scale * static_cast<float>(f->ascent)));

    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(image.width) * image.height, 0);
    std::vector<std::uint8_t> glyphBitmap;
    for (const Face::Placed& placed : line) {
        // The fraction of the pen position goes into the rasteriser and the whole part into
        // `left`, so spacing is not rounded to pixels: a pen at 12.3 gives a shift of 0.3 and a
        // start of 12 + x0.
        float shift = placed.x - std::floor(placed.x);
        int x0, y0, x1, y1;
        stbtt_GetGlyphBitmapBoxSubpixel(&f->info, placed.glyph, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
        int w = x1 - x0, h = y1 - y0;
        // Glyphs without an outline, such as a space, have only their advance, which layout has
        // counted.
        if (w <= 0 || h <= 0) continue;
        glyphBitmap.assign(static_cast<std::size_t>(w) * h, 0);
        stbtt_MakeGlyphBitmapSubpixel(&f->info, glyphBitmap.data(), w, h, w, scale, scale, shift, 0,
                                      placed.glyph);
        int left = static_cast<int>(std::floor(placed.x)) + x0, top = baseline + y0;
        for (int gy = 0; gy < h; ++gy) {
            int y = top + gy;
            // Ink can reach beyond the pen's span or the line's height; what falls outside the
            // image is cut off.
            if (y < 0 || y >= image.height) continue;
            for (int gx = 0; gx < w; ++gx) {
                int x = left + gx;
                if (x < 0 || x >= image.width) continue;
                std::uint8_t& cell = coverage[static_cast<std::size_t>(y) * image.width + x];
                // Boxes of neighbouring glyphs can overlap, so the larger coverage wins and the
                // empty cells of one box do not wipe out the edge of another.
                cell = std::max(cell, glyphBitmap[static_cast<std::size_t>(gy) * w + gx]);
            }
        }
    }
    image.rgba.resize(coverage.size() * 4);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        // Transparent pixels are white as well, so texture filtering does not darken the edges of
        // glyphs.
        image.rgba[i * 4 + 0] = image.rgba[i * 4 + 1] = image.rgba[i * 4 + 2] = 255;
        image.rgba[i * 4 + 3] = coverage[i];
    }
    return image;
}

}  // namespace engine
