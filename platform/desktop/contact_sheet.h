#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/image_decoder.h"
#include "platform/desktop/frame_capture.h"
#include "platform/desktop/session.h"

namespace desktop {

// Where the cells of a contact sheet lie: a near-square grid, each cell a picture of the screen
// scaled to kCellWidth with a label strip beneath, kGap apart and around.
struct SheetLayout {
    static constexpr int kCellWidth = 320;
    static constexpr int kLabelHeight = 28;
    static constexpr int kGap = 8;

    SheetLayout(int cellCount, int screenWidth, int screenHeight);
    int columns;
    int rows;
    int pictureHeight;  // the scaled screen's height
    int width() const;
    int height() const;
    // The top-left corner of cell `index`'s picture.
    int pictureLeft(int index) const;
    int pictureTop(int index) const;
};

// The sheet's background, behind and between the cells.
constexpr std::uint8_t kSheetGrey = 48;

struct SheetCell {
    engine::DecodedImage picture;
    std::string label;
};

// One picture of every cell in order, each picture scaled down (area average) and its label in
// white on the strip beneath. Cells with an empty picture stay background.
engine::DecodedImage composeContactSheet(const std::vector<SheetCell>& cells, int screenWidth,
                                         int screenHeight);

// Tours every scene (scene_tour.h), takes the picture of each and writes the sheet to `pngPath`;
// says each cell on `out`, one line a cell ("cell 3: SCSeesaw, loader value 4"). False, after a
// log line, when the file cannot be written.
bool writeContactSheet(Session& session, FrameCapture& capture, const std::string& pngPath,
                       std::ostream& out);

}  // namespace desktop
