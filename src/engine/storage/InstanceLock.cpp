#include "engine/storage/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine::storage {

InstanceLock::InstanceLock(const std::filesystem::path& directory) {
    const std::filesystem::path file = directory / kFileName;
    _fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (_fd < 0) {
        // An existing lock file in a directory that cannot be written can still be locked.
        _fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (_fd < 0) {
        _problem = "cannot open " + file.string() + ": " + std::strerror(errno);
        return;
    }
    if (flock(_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            _problem = "cannot lock " + file.string() + ": " + std::strerror(errno);
            return;
        }
        _state = State::HeldElsewhere;
        char text[32] = {};
        const ssize_t n = pread(_fd, text, sizeof text - 1, 0);
        char* end = nullptr;
        const long pid = n > 0 ? std::strtol(text, &end, 10) : 0;
        if (pid > 0 && end != text) {
            _holder = static_cast<pid_t>(pid);
        }
        close(_fd);
        _fd = -1;
        return;
    }
    _state = State::Held;
    const std::string pid = std::to_string(getpid()) + "\n";
    // The id is for messages only: a read-only lock file keeps the old one.
    if (ftruncate(_fd, 0) == 0) {
        (void)!pwrite(_fd, pid.data(), pid.size(), 0);
    }
}

InstanceLock::~InstanceLock() {
    if (_fd >= 0) {
        close(_fd);  // releases the lock
    }
}

}  // namespace engine::storage
