#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"
#include "engine/ui/Button.h"

namespace gridlet::debug {

/// The hidden debug entry on the settings dialog's title: the tenth click shows the debug
/// toast. Later clicks do nothing; the count starts again with every new settings dialog.
class SettingsScreenTitleObserver final : public engine::scene::Component {
  public:
    static constexpr int CLICKS_TO_OPEN = 10;

    int ClickCount() const { return _clickCount; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnClick();

    engine::scene::Weak<engine::ui::Button> _button;
    int _clickCount = 0;
};

}  // namespace gridlet::debug
