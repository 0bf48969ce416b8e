#pragma once

#include "engine/ui/Image.h"

namespace gridlet::platform {

struct Extentions {
    /// Changes only the alpha of the image's colour.
    static void SetAlpha(engine::ui::Image& image, float alpha) {
        engine::Color color = image.GetColor();
        color.a = alpha;
        image.SetColor(color);
    }
};

}  // namespace gridlet::platform
