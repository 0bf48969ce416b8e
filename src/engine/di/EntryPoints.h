#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace engine::di {

// The steps a scope runs for what it registers under these interfaces (entry points expose
// the ones they implement on their own). See Container for when each one runs.

/// Right after the container is built, in registration order.
class IInitializable {
  public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

/// Once, early in the frame after the build (start phase), in registration order, after
/// every initialization step and before the first tick.
class IStartable {
  public:
    virtual ~IStartable() = default;
    virtual void Start() = 0;
};

/// Started right after the start steps, in registration order, and forgotten; the token is
/// cancelled when the scope ends. Check it (or a weak handle) after every wait.
class IAsyncStartable {
  public:
    virtual ~IAsyncStartable() = default;
    virtual async::Task<> StartAsync(async::CancellationToken token) = 0;
};

/// Every frame in the update phase, from the frame of the start steps on.
class ITickable {
  public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

/// When the scope ends, for every object the scope built, in reverse order of creation.
class IDisposable {
  public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace engine::di
