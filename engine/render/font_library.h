#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/assets/image_decoder.h"

namespace engine {

// Label text in the bundled fonts. The game names system fonts ("Helvetica-Bold",
// "ArialRoundedMTBold"); each maps onto a font file packaged under fonts/, and names it does not
// know use the default one. Font files are read through the file utilities on first use. Drawing
// thread only.
class FontLibrary {
public:
    static FontLibrary& shared();

    // The packaged font file that a system font name is drawn with.
    static const char* fontFileFor(const std::string& fontName);

    // The width of a line of text at a font size (the em size, in points), as `render` draws it.
    // Without a usable font file: the same rough estimate a label makes on its own.
    float measureWidth(const std::string& text, const std::string& fontName, float size);

    // White text whose alpha is the glyph coverage: as wide as `measureWidth` (rounded up) and as
    // tall as a label's content (1.2 times the size), the line centred vertically. An empty image
    // for empty text or without a usable font.
    DecodedImage render(const std::string& text, const std::string& fontName, float size);

    // Makes labels take their content widths from these metrics, so their boxes match the text drawn.
    static void installLabelMetrics();

    // Forgets every loaded font (tests change the resources root).
    void reset();

    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

private:
    FontLibrary();
    ~FontLibrary();
    struct Face;
    // The loaded face of a font name, or null (logged once per file) when its file is missing or bad.
    const Face* face(const std::string& fontName);
    std::map<std::string, std::unique_ptr<Face>> faces_;  // by file; null for a file that failed
};

}  // namespace engine
