#pragma once

#include "engine/di/ContainerBuilder.h"

namespace gridlet::analytics {

/// The application-wide analytics observers, in the order their steps run.
void RegisterApplicationObservers(engine::di::ContainerBuilder& builder);

/// The observers that live as long as one game screen. The holder observer is also a restart
/// handler, after the game's own handlers.
void RegisterGameScreenObservers(engine::di::ContainerBuilder& builder);

}  // namespace gridlet::analytics
