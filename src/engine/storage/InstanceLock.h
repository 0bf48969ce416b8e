#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace engine::storage {

/// One running game per data directory: an exclusive lock on `<directory>/instance.lock`, held
/// while this object lives. The kernel releases it when the process ends in any way, so a killed
/// game leaves no stale lock behind. The file holds the holder's process id, for messages.
class InstanceLock {
  public:
    static constexpr const char* kFileName = "instance.lock";

    enum class State {
        Held,           // this process holds it
        HeldElsewhere,  // another process holds it: this one must not touch the directory
        Unavailable,    // no lock can be taken here (a read-only directory): nothing is written
    };

    explicit InstanceLock(const std::filesystem::path& directory);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State GetState() const { return _state; }
    /// The process that holds the lock elsewhere, when it wrote its id.
    std::optional<pid_t> Holder() const { return _holder; }
    /// Why the lock is unavailable.
    const std::string& Problem() const { return _problem; }

  private:
    int _fd = -1;
    State _state = State::Unavailable;
    std::optional<pid_t> _holder;
    std::string _problem;
};

}  // namespace engine::storage
