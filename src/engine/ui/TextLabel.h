#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine::ui {

/// Colours of the four corners of each line of a label.
struct VertexGradient {
    Color topLeft;
    Color topRight;
    Color bottomLeft;
    Color bottomRight;

    VertexGradient() = default;
    explicit VertexGradient(Color all)
        : topLeft(all), topRight(all), bottomLeft(all), bottomRight(all) {}
    VertexGradient(Color tl, Color tr, Color bl, Color br)
        : topLeft(tl), topRight(tr), bottomLeft(bl), bottomRight(br) {}
    friend bool operator==(const VertexGradient&, const VertexGradient&) = default;
};

/// A string drawn in the interface font. The gradient multiplies the colour, and only while
/// the gradient mode is on.
class TextLabel : public Graphic {
  public:
    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    /// Layout units: the height of one line of text.
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size < 0 ? 0 : size; }

    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }

    /// On: long lines break at the rectangle's width. "\n" always breaks.
    bool WordWrapping() const { return _wordWrapping; }
    void SetWordWrapping(bool wrap) { _wordWrapping = wrap; }

    /// On: text too large for the rectangle is drawn at the smaller font size that fits it;
    /// the font size is the largest it gets. Without word wrapping the line fits the width;
    /// with it, the wrapped lines fit the height.
    bool ShrinkToFit() const { return _shrinkToFit; }
    void SetShrinkToFit(bool shrink) { _shrinkToFit = shrink; }

    bool EnableVertexGradient() const { return _enableVertexGradient; }
    void SetEnableVertexGradient(bool enable) { _enableVertexGradient = enable; }
    const VertexGradient& ColorGradient() const { return _gradient; }
    void SetColorGradient(const VertexGradient& gradient) { _gradient = gradient; }

    /// A font file for this label; empty uses the renderer's interface font.
    const std::string& FontPath() const { return _fontPath; }
    void SetFontPath(std::string path) { _fontPath = std::move(path); }

  private:
    std::string _text;
    float _fontSize = 36;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wordWrapping = true;
    bool _shrinkToFit = false;
    bool _enableVertexGradient = false;
    VertexGradient _gradient;
    std::string _fontPath;
};

}  // namespace engine::ui
