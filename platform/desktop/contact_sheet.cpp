/*
 * Tours the scenes, scales each captured picture to a thumbnail and writes them all as one
 * labelled grid to a PNG. writeContactSheet gathers the cells and composeContactSheet paints them;
 * both take their sizes from SheetLayout, so a cell made during the tour already fits its place in
 * the grid. Pixels are four bytes each, row by row, with alpha last.
 */
#include "platform/desktop/contact_sheet.h"

#include <algorithm>
#include <cmath>

#include "engine/render/font_library.h"
#include "engine/render/png_writer.h"
#include "platform/desktop/scene_tour.h"

namespace desktop {
namespace {

constexpr const char* kLabelFont = "Helvetica-Bold";
constexpr float kLabelSize = 16;

// The area average of the source pixels under each target pixel.
void drawScaled(const engine::DecodedImage& source, engine::DecodedImage& sheet, int left, int top, int width,
                int height) {
    for (int y = 0; y < height; ++y) {
        // Target row y averages source rows y0 up to but not including y1: from 960 rows to 240,
        // row 1 takes 4 to 7. When enlarging, the two bounds can coincide, and the max keeps one
        // row so that the count below is never zero.
        int y0 = y * source.height / height, y1 = std::max(y0 + 1, (y + 1) * source.height / height);
        for (int x = 0; x < width; ++x) {
            int x0 = x * source.width / width, x1 = std::max(x0 + 1, (x + 1) * source.width / width);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += source.rgba[(sy * source.width + sx) * 4 + c];
            const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            std::uint8_t* out = &sheet.rgba[((top + y) * sheet.width + left + x) * 4];
            for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(sum[c] / count);
            out[3] = 255;
        }
    }
}

// drawScaled reads at least one source pixel for each target pixel without checking bounds, so an
// empty picture or a buffer of the wrong length must be turned away here.
bool isWhole(const engine::DecodedImage& picture) {
    return picture.width > 0 && picture.height > 0 &&
           picture.rgba.size() == static_cast<std::size_t>(picture.width) * picture.height * 4;
}

engine::DecodedImage shrunkToCell(const engine::DecodedImage& picture, int screenWidth, int screenHeight) {
    engine::DecodedImage cell;
    if (!isWhole(picture)) return cell;
    cell.width = SheetLayout::kCellWidth;
    // The picture height doesn't depend on the number of cells, so a layout of one gives the final
    // size. Composing with the same screen size then copies the cell pixel for pixel.
    cell.height = SheetLayout(1, screenWidth, screenHeight).pictureHeight;
    cell.rgba.assign(static_cast<std::size_t>(cell.width) * cell.height * 4, 0);
    drawScaled(picture, cell, 0, 0, cell.width, cell.height);
    return cell;
}

// White text over the sheet, blended by its coverage, clipped to `width`.
void drawLabel(const std::string& text, engine::DecodedImage& sheet, int left, int top, int width) {
    engine::DecodedImage glyphs = engine::FontLibrary::shared().render(text, kLabelFont, kLabelSize);
    for (int y = 0; y < glyphs.height && top + y < sheet.height; ++y) {
        for (int x = 0; x < std::min(glyphs.width, width); ++x) {
            // Only the glyph's alpha is used. Coverage 128 over a channel of 100 gives (255 * 128
            // + 100 * 127) / 255 = 177.
            const unsigned alpha = glyphs.rgba[(y * glyphs.width + x) * 4 + 3];
            std::uint8_t* out = &sheet.rgba[((top + y) * sheet.width + left + x) * 4];
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<std::uint8_t>((255 * alpha + out[c] * (255 - alpha)) / 255);
        }
    }
}

}  // namespace

// The grid is as near square as the count allows: 5 cells give ceil(2.24) = 3 columns and (5 + 2)
// / 3 = 2 rows. No cells still give one column and one row, and a zero screen width is divided as
// 1. Since rows is computed from columns, columns must be declared before it in the class.
SheetLayout::SheetLayout(int cellCount, int screenWidth, int screenHeight)
    : columns(std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cellCount)))))),
      rows(std::max(1, (cellCount + columns - 1) / columns)),
      pictureHeight(std::max(1, kCellWidth * screenHeight / std::max(1, screenWidth))) {}

int SheetLayout::width() const {
    return kGap + columns * (kCellWidth + kGap);
}
int SheetLayout::height() const {
    return kGap + rows * (pictureHeight + kLabelHeight + kGap);
}
// Cells run left to right, then down: with 3 columns, index 4 is in column 1 of row 1, both
// counted from zero.
int SheetLayout::pictureLeft(int index) const {
    return kGap + index % columns * (kCellWidth + kGap);
}
int SheetLayout::pictureTop(int index) const {
    return kGap + index / columns * (pictureHeight + kLabelHeight + kGap);
}

engine::DecodedImage composeContactSheet(const std::vector<SheetCell>& cells, int screenWidth,
                                         int screenHeight) {
    const SheetLayout layout(static_cast<int>(cells.size()), screenWidth, screenHeight);
    engine::DecodedImage sheet;
    sheet.width = layout.width();
    sheet.height = layout.height();
    sheet.rgba.assign(static_cast<std::size_t>(sheet.width) * sheet.height * 4, kSheetGrey);
    // The fill above also set alpha to the grey value; this makes the sheet opaque.
    for (std::size_t i = 3; i < sheet.rgba.size(); i += 4) sheet.rgba[i] = 255;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int index = static_cast<int>(i), left = layout.pictureLeft(index),
                  top = layout.pictureTop(index);
        const engine::DecodedImage& picture = cells[i].picture;
        // A cell without a usable picture stays grey but keeps its label, so the others don't
        // shift.
        if (isWhole(picture))
            drawScaled(picture, sheet, left, top, SheetLayout::kCellWidth, layout.pictureHeight);
        drawLabel(cells[i].label, sheet, left, top + layout.pictureHeight + 4, SheetLayout::kCellWidth);
    }
    return sheet;
}

bool writeContactSheet(Session& session, FrameCapture& capture, const std::string& pngPath,
                       std::ostream& out) {
    const engine::Size screen = session.options().screen;
    const int screenWidth = static_cast<int>(std::lround(screen.width));
    const int screenHeight = static_cast<int>(std::lround(screen.height));
    std::vector<SheetCell> cells;
    // The tour calls back at each stop, and the picture is captured there, while that scene is
    // showing.
    tourScenes(session, kTourSettleSeconds, [&](const TourStop& stop) {
        std::string label =
            (stop.className.empty() ? std::string("no scene") : stop.className) + ", " + stop.reachedBy;
        // The number is the cell's place in the grid in reading order, counted from 1, so it is
        // printed before the cell is added.
        out << "cell " << cells.size() + 1 << ": " << label << "\n";
        // Each picture is shrunk to its cell at once, so the tour holds cells, not screens.
        cells.push_back({shrunkToCell(capture.picture(), screenWidth, screenHeight), label});
    });
    return engine::writePng(pngPath, composeContactSheet(cells, screenWidth, screenHeight));
}

}  // namespace desktop
