/*
 * Gives engine tests a fixture whose native bridge runs on a recording backend, so a test can read
 * the recorded calls through `native` and the logged errors through Errors().
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/native/Bridge.h"
#include "engine/native/RecordingBackend.h"

namespace gridlet::fixtures {

/// An engine whose native bridge keeps every call (engine::native::RecordingBackend).
class RecordingBridge : public ::testing::Test {
  protected:
    RecordingBridge() {
        engine.GetLog().SetEchoToStderr(false);
        auto owned = std::make_unique<engine::native::RecordingBackend>();
        // The raw pointer is taken before the move, because `owned` is null afterwards; it does
        // not own the backend and must not be deleted.
        native = owned.get();
        engine.SetSystem(std::make_shared<engine::native::Bridge>(std::move(owned)));
    }

    /// The engine log's messages of the error type.
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const auto& entry : const_cast<engine::core::Engine&>(engine).GetLog().Recent()) {
            if (entry.type == engine::core::LogType::Error) {
                errors.push_back(entry.message);
            }
        }
        return errors;
    }

    engine::core::Engine engine;
    engine::native::RecordingBackend* native = nullptr;
};

}  // namespace gridlet::fixtures
