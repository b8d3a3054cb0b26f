/*
 * Sizes a label from its text, font and font size through one measuring function shared by all
 * labels.
 */
#include "engine/scene/label.h"

namespace engine {

namespace {
float estimateWidth(const std::string& text, const std::string&, float size) {
    return Label::estimatedWidth(text, size);
}
Label::Measure measure = estimateWidth;
}  // namespace

float Label::estimatedWidth(const std::string& text, float size) {
    size_t glyphs = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++glyphs;  // count UTF-8 characters, not bytes
    // "née" is 4 bytes but 3 characters, so at size 20 it is estimated at 3 * 20 * 0.55 = 33 wide.
    return static_cast<float>(glyphs) * size * 0.55f;
}

// Null brings the estimate back. Existing labels keep their size until their text is set again.
void Label::setMeasure(Measure m) {
    measure = m ? m : estimateWidth;
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    Label* label = make<Label>();
    label->setAnchorPoint({0.5f, 0.5f});
    label->font_ = fontName;
    label->size_ = fontSize;
    // Comes last because it measures the text with the font and size set above.
    label->setText(text);
    return label;
}

void Label::setText(const std::string& text) {
    text_ = text;
    updateSize();
}

void Label::updateSize() {
    setContentSize({measure(text_, font_, size_), size_ * 1.2f});
}

}  // namespace engine
