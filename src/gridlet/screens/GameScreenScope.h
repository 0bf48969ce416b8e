#pragma once

#include "engine/di/ContainerBuilder.h"

namespace gridlet::screens {

/// Every registration of the game screen's scope, in the scope's order.
void RegisterGameScreen(engine::di::ContainerBuilder& builder);
/// The action bar, its score labels and the game screen's template and layout providers.
void BuildScreenWidgets(engine::di::ContainerBuilder& builder);
/// Keyboard play, active while the game screen is the screen on top.
void BuildKeyboardPlay(engine::di::ContainerBuilder& builder);
/// The keyboard driver and the hint, for a scope that registers its own `KeyboardFocus`.
void BuildKeyboardDriverAndHint(engine::di::ContainerBuilder& builder);
/// The game-over observer and flow.
void BuildGameOver(engine::di::ContainerBuilder& builder);
/// The restart handlers (called in registration order) and the restart service.
void BuildRestartService(engine::di::ContainerBuilder& builder);

}  // namespace gridlet::screens
