#include <cstdio>

#include "engine/app/Engine.h"

int main() {
    engine::app::Engine engine;
    engine.Step(1.f / 60.f);
    return 0;
}
