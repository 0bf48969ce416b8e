// Built only by the layer test, which expects it not to compile: the engine's include root
// holds the engine alone.
#include "engine/core/Engine.h"
#include "gridlet/GameEntry.h"
