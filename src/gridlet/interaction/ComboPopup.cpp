/*
 * Shows a short-lived score popup after a scoring move. The observer receives the score event,
 * looks up the last placed shape in the logbook and passes its position to the service. The
 * service instantiates the popup template in the board's popup container, places it, lets it fill
 * in its labels and starts a tween sequence that ends by destroying it. BuildComboPopups registers
 * the service and the observer that depends on it.
 */
#include "gridlet/interaction/ComboPopup.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Weak.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenManager.h"
#include "gridlet/common/Translate.h"

namespace gridlet::interaction {

using gameplay::ComboType;
using gameplay::PopupScore;

namespace {

// The kind as the player reads it; TypeString stays the name the rest of the game uses.
std::string ShownKind(const PopupScore& popupScore) {
    // A kind without a case of its own leaves the switch and is shown untranslated, under its
    // TypeString name.
    switch (popupScore.Type) {
        case ComboType::Streak:
            return Tr("STREAK");
        case ComboType::Combo:
            return Tr("COMBO");
        case ComboType::None:
            break;
    }
    return popupScore.TypeString();
}

}  // namespace

PopupScoreComponent::PopupScoreComponent(Parts parts)
    : _text(parts.text),
      _score(parts.score),
      _rectTransform(parts.rectTransform),
      _gradients(std::move(parts.gradients)),
      _nonComboGradient(parts.nonComboGradient) {
    // Checked once here, so that Init can use the score label and pick from the gradient list
    // without testing them again.
    if (_text == nullptr || _score == nullptr || _rectTransform == nullptr) {
        throw std::invalid_argument("PopupScoreComponent needs its two labels and its transform.");
    }
    if (_gradients.empty()) {
        throw std::invalid_argument("PopupScoreComponent needs at least one combo gradient.");
    }
}

// Fills the labels for one result. A plain score drops the combo line for good, so the popup is
// meant to be initialised once, after instantiation; the null checks on the line cover a popup
// that has already lost it.
void PopupScoreComponent::Init(const PopupScore& popupScore) {
    if (popupScore.Type == ComboType::None) {
        SetGradient(*_score, _nonComboGradient);
        if (_text != nullptr) {
            // The whole scene object of the line goes, not just its label, and the pointer is
            // cleared at once so that Text() does not hand out a label about to disappear.
            GetScene().Destroy(&_text->GetObject());
            _text = nullptr;
        }
    } else {
        if (_text != nullptr) {
            // A combo with multiplier 3 reads as the translated "COMBO" followed by " x3".
            _text->SetText(ShownKind(popupScore) + " x" + std::to_string(popupScore.Multiplier));
        }
        // One random pick serves both labels, so the line and the points share their colours. The
        // constructor's check keeps the range from being empty.
        const int index =
            engine::core::Engine::Current().RangeInt(0, static_cast<int>(_gradients.size()));
        const PopupGradient& gradient = _gradients[index];
        if (_text != nullptr) {
            SetGradient(*_text, gradient);
        }
        SetGradient(*_score, gradient);
    }
    // Appending (rather than "+" + number) keeps GCC 12's -Wrestrict false alarm away.
    std::string points(1, '+');
    // A score of 120 is shown as "+120".
    points.append(std::to_string(popupScore.Score));
    _score->SetText(std::move(points));
}

void PopupScoreComponent::SetGradient(engine::ui::TextLabel& label, const PopupGradient& gradient) {
    // The two top corners share one colour and the two bottom corners the other, so the colour
    // changes only vertically.
    label.SetColorGradient(engine::ui::VertexGradient(gradient.Top(), gradient.Top(),
                                                      gradient.Bottom(), gradient.Bottom()));
}

PopupScoreComponent* ComboPopupService::ShowPopup(engine::Vector2 location,
                                                  const PopupScore& popupScore) {
    const engine::scene::Template& prefab =
        _componentProvider.ProvideComponent<PopupScoreComponent>();
    engine::scene::SceneObject& container = _gameBoard.ScorePopupContainer().GetObject();
    auto* popup = prefab.Instantiate<PopupScoreComponent>(container.GetScene(), &container);
    if (popup == nullptr) {
        throw std::logic_error("The popup template '" + prefab.Name() +
                               "' has no PopupScoreComponent on its root.");
    }
    engine::scene::RectTransform& transform = popup->RectTransform();
    transform.SetWorldPosition({location.x, location.y, 0});
    // A world z of 0 need not be 0 relative to the container, so the depth is zeroed again in
    // anchored coordinates to put the popup in its parent's plane.
    engine::Vector3 anchored = transform.AnchoredPosition3D();
    anchored.z = 0;
    transform.SetAnchoredPosition3D(anchored);
    popup->Init(popupScore);
    // The first tween grows from the current scale, so the popup must start at zero; this also
    // keeps it from appearing at full size before the sequence begins.
    transform.SetLocalScale({0, 0, 0});

    // The callback runs 0.3 + 0.5 + 0.15 = 0.95 s later, when the object may already be gone with
    // its screen. A weak handle lets it notice that, where a raw pointer would dangle.
    engine::scene::Weak<engine::scene::SceneObject> object = &popup->GetObject();
    engine::tween::NewSequence()
        .Append(engine::tween::DOScale(transform, 1.f, kGrowDuration))
        .AppendInterval(kHoldDuration)
        .Append(engine::tween::DOScale(transform, 0.f, kShrinkDuration))
        .SetLink(object.Get())
        .OnComplete([object] {
            if (engine::scene::SceneObject* o = object.Get()) {
                o->GetScene().Destroy(o);
            }
        });
    return popup;
}

void BoardShapeInsertionObserver::OnScoreChanged(PopupScore popupScore) {
    gameplay::LogbookShape* entry = nullptr;
    // Without a placed shape there is no position to show the points at, so the event is dropped.
    if (!_boardLogbook.TryGetLastPlacedShape(entry) || entry == nullptr) {
        return;
    }
    // Only x is limited: 0.4 becomes 0.25, while -0.1 stays as it is. y passes through unchanged.
    const engine::Vector2 location{std::clamp(entry->Position.x, -kMaxOffsetX, kMaxOffsetX),
                                   entry->Position.y};
    _comboPopupService.ShowPopup(location, popupScore);
}

void BuildComboPopups(engine::di::ContainerBuilder& builder) {
    builder
        .Register<ComboPopupService, common::IComponentProvider<engine::scene::Component>&,
                  gameplay::IGameBoard&>(engine::di::Lifetime::Scoped)
        .AsSelf();
    builder.RegisterEntryPoint<BoardShapeInsertionObserver, gameplay::IScoreController&,
                               gameplay::IBoardLogbook&, ComboPopupService&>();
}

}  // namespace gridlet::interaction
