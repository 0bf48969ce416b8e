/*
 * Sizes the rectangle to the sprite; without one, it stays as it is.
 */
#include "engine/ui/Image.h"

#include "engine/scene/RectTransform.h"

namespace engine::ui {

void Image::SetNativeSize() {
    if (_sprite) {
        Transform().SetSize(_sprite->Size());
    }
}

}  // namespace engine::ui
