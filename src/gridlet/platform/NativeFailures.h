#pragma once

#include <exception>
#include <functional>
#include <string>

namespace gridlet::platform {

/// Runs a call into the native layer for something the player did (a button, a screen change,
/// start-up). A failure is written to the engine log as an error, once per distinct message,
/// and goes no further: the player's action goes on. Returns whether the call succeeded.
///
/// It logs an error, not an exception, so the exception reporter does not send it back into
/// the native layer that just failed.
bool GuardNativeCall(const std::string& what, const std::function<void()>& call) noexcept;

}  // namespace gridlet::platform
