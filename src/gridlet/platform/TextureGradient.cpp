/*
 * Samples a list of colour keys into a one-texel-wide texture. The gradient's constructor sorts
 * the keys once, and Evaluate relies on that order to find the first key at or after a time.
 * OnEnable then evaluates one colour per texel and hands the finished texture to the raw image.
 */
#include "gridlet/platform/TextureGradient.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/scene/SceneObject.h"

namespace gridlet::platform {

ColorGradient::ColorGradient(std::vector<Key> keys) : _keys(std::move(keys)) {
    // A stable sort keeps keys of equal time in their given order: at that time the first one's
    // colour applies, just after it the last one's.
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

engine::Color ColorGradient::Evaluate(float time) const {
    if (_keys.empty()) {
        return {1, 1, 1, 1};
    }
    if (time <= _keys.front().time) {
        return _keys.front().color;
    }
    for (std::size_t i = 1; i < _keys.size(); ++i) {
        const Key& a = _keys[i - 1];
        const Key& b = _keys[i];
        if (time <= b.time) {
            const float span = b.time - a.time;
            // With keys at 0.2 and 0.6, time 0.3 gives f = 0.1 / 0.4 = 0.25, a quarter of the way
            // from a to b.
            const float f = span > 0 ? (time - a.time) / span : 1.f;
            return {
                a.color.r + (b.color.r - a.color.r) * f, a.color.g + (b.color.g - a.color.g) * f,
                a.color.b + (b.color.b - a.color.b) * f, a.color.a + (b.color.a - a.color.a) * f};
        }
    }
    return _keys.back().color;
}

TextureGradient::TextureGradient(ColorGradient colors, int texels)
    : resolution(texels), gradient(std::move(colors)) {
    if (texels < 1) {
        throw std::invalid_argument("TextureGradient needs a resolution of at least 1 texel, not " +
                                    std::to_string(texels) + ".");
    }
}

void TextureGradient::OnEnable() {
    auto* image = GetObject().GetComponent<engine::ui::RawImage>();
    if (image == nullptr) {
        throw std::logic_error("TextureGradient on '" + GetObject().Name() +
                               "' needs a RawImage on the same object to show its texture.");
    }
    auto texture = std::make_shared<engine::ui::Texture2D>(1, resolution);
    texture->SetFilter(engine::ui::FilterMode::Bilinear);
    // Texel i (from the bottom) takes the colour at i / resolution: the top one never reaches 1.
    for (int i = 0; i < resolution; ++i) {
        // Resolution 2 samples at 0 and 0.5. The cast matters: an integer division would give 0
        // for every texel.
        texture->SetPixel(0, i, gradient.Evaluate(static_cast<float>(i) / resolution));
    }
    texture->Apply();
    // Copied before the move below, so the member and the image share one texture.
    _texture = texture;
    image->SetTexture(std::move(texture));
}

}  // namespace gridlet::platform
