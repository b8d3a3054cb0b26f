#pragma once

#include <string>

#include "engine/scene/node.h"

namespace engine {

// A line of text in a system font name and size, in a colour. The text can be replaced.
class Label : public Node {
public:
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    const std::string& fontName() const { return font_; }
    float fontSize() const { return size_; }

    // How wide a text is drawn; the renderer installs the real metrics, the default estimates.
    using Measure = float (*)(const std::string& text, const std::string& font, float size);
    static void setMeasure(Measure measure);
    // The estimate used when no real metrics are installed (or a font is missing).
    static float estimatedWidth(const std::string& text, float size);

private:
    void updateSize();
    std::string text_;
    std::string font_;
    float size_ = 12;
};

}  // namespace engine
