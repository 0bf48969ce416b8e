#pragma once

#include "engine/scene/Template.h"

namespace gridlet::content {

/// The game-over screen: a dimmed background, the paper desk with the title and the score
/// content, a leaf at the top, and the home and restart buttons. Laid out on the 1080 × 1920
/// canvas; its root fills the screens' node.
engine::scene::Template GameOverScreenTemplate();
/// The content for a new best score: a trophy before a turning sun, "New best!" and the score.
engine::scene::Template GameOverBestScoreTemplate();
/// The content below the best score: the score, and the best score on a plate.
engine::scene::Template GameOverDefaultScoreTemplate();
/// A small card saying that no move is left; it keeps the pointer off the game below it.
engine::scene::Template NoMoreMovesAlertTemplate();

}  // namespace gridlet::content
