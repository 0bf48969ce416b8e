/*
 * Handles one block of a shape from its name to its landing on the board. Init reads the grid
 * place from the object's name, and waking gives the picture a random look. On a drop the block
 * moves under the board cell and its placing tweens are remembered, so that StopPlacement can end
 * them early. The shadow lives only until the landing, so it is looked up through its weak handle
 * before each use.
 */
#include "gridlet/interaction/ShapeCell.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/TweenShortcuts.h"

namespace gridlet::interaction {

namespace {

// The whole piece must be a number that fits an int: "2x", an empty piece and an overflowing one
// all give 0.
int ParseOrZero(std::string_view piece) {
    int value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    return error == std::errc{} && end == piece.data() + piece.size() ? value : 0;
}

}  // namespace

// "1-2" gives row 1, column 2, and so does "1-2-5", since anything after a second dash is ignored.
// A name without a dash throws.
void ShapeCell::Init() {
    const std::string& name = GetObject().Name();
    const auto dash = name.find('-');
    if (dash == std::string::npos) {
        throw std::invalid_argument("Cell view '" + name +
                                    "' must be named row-column, for example 1-2.");
    }
    const std::string_view rest = std::string_view(name).substr(dash + 1);
    Row = ParseOrZero(std::string_view(name).substr(0, dash));
    Column = ParseOrZero(rest.substr(0, rest.find('-')));
}

engine::Quaternion ShapeCell::TextureRotation() const {
    return _background != nullptr ? _background->LocalRotation() : engine::Quaternion{};
}

// 45 degrees is 0.5 and gives 0; 135 is 1.5 and gives 2; 225 is 2.5 and gives 2 as well.
int ShapeCell::QuarterTurns(float degrees) {
    // nearbyint rounds half to even in the default rounding mode.
    return static_cast<int>(std::nearbyint(degrees / 90.f));
}

void ShapeCell::RandomiseTextureRotation() {
    if (_background == nullptr) {
        return;
    }
    auto& engine = engine::core::Engine::Current();
    const float a = engine.Range(0, 1);
    const float b = engine.Range(0, 1);
    _background->SetLocalScale({a < 0.5f ? 1.f : -1.f, b < 0.5f ? 1.f : -1.f, 0});
    const float r = engine.Range(0, 360);
    _background->SetLocalRotation(engine::Quaternion::Euler(QuarterTurns(r) * 90.f));
}

void ShapeCell::PlayPlaceToBoardAnimation(engine::scene::RectTransform& cellContainer,
                                          float duration) {
    engine::scene::RectTransform& self = Transform();
    self.SetParent(&cellContainer.GetObject(), true);
    // Read after the change of parent, so the slide to 0, 0, 0 starts from a place relative to the
    // board cell.
    const engine::Vector3 p = self.LocalPosition();
    self.SetLocalPosition({p.x, p.y, -1});
    _placement.clear();
    _placement.push_back(engine::tween::DOLocalMove(self, {0, 0, 0}, duration));
    const engine::Rect container = cellContainer.GetRect();
    const engine::Rect cell = self.GetRect();
    // The scale makes the block as large as the cell: a cell 80 wide and a block 40 wide give 2.
    _placement.push_back(engine::tween::DOScale(
        self, {container.width / cell.width, container.height / cell.height, 0}, duration));
    if (engine::ui::Image* shadow = _shadow.Get()) {
        // The callback keeps plain references to block and shadow, so this tween must be killed
        // before either is destroyed.
        _placement.push_back(engine::ui::DOFade(shadow, 0, duration).OnComplete([&self, shadow] {
            const engine::Vector3 lp = self.LocalPosition();
            self.SetLocalPosition({lp.x, lp.y, 0});
            shadow->GetScene().Destroy(&shadow->GetObject());
        }));
    }
}

void ShapeCell::StopPlacement() {
    // The list is emptied before the first kill, and the tweens go before the shadow that one of
    // them uses.
    for (const engine::tween::Tween& tween : std::exchange(_placement, {})) {
        tween.Kill();
    }
    if (engine::ui::Image* shadow = _shadow.Get()) {
        shadow->GetScene().Destroy(&shadow->GetObject());
    }
}

void ShapeCell::OnDestroy() {
    engine::tween::KillAll(&Transform());
    if (engine::ui::Image* shadow = _shadow.Get()) {
        engine::tween::KillAll(shadow);
    }
}

}  // namespace gridlet::interaction
