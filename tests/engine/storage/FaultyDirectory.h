#pragma once

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine::storage::testing {

/// Real faults of the file system under a data directory, for the tests that check what the
/// player keeps. Mounts are made in a mount namespace of this test process only (CTest runs
/// each test in its own process), so nothing is left mounted when a test dies. Where the
/// machine refuses mounts, each fault has another real way in (a file-size limit, dropped
/// privileges); the test runs either way and never skips.
class FaultyDirectory {
  public:
    /// Makes `directory` (which must exist and be empty) a small file system of its own.
    explicit FaultyDirectory(std::filesystem::path directory, std::size_t bytes = 256 * 1024)
        : _directory(std::move(directory)) {
        if (EnterPrivateMounts() && mount("gridlet-test", _directory.c_str(), "tmpfs", 0,
                                          ("size=" + std::to_string(bytes)).c_str()) == 0) {
            _mounted = true;
        }
    }
    ~FaultyDirectory() {
        Free();
        AllowWrites();
        if (_mounted) {
            umount2(_directory.c_str(), MNT_DETACH);
        }
    }
    FaultyDirectory(const FaultyDirectory&) = delete;
    FaultyDirectory& operator=(const FaultyDirectory&) = delete;

    /// How the faults are made, for the test's trace.
    std::string Method() const { return _mounted ? "tmpfs" : "process limits"; }

    /// No space is left: the file system is filled to the last byte (or, without a mount, no
    /// file of this process may grow).
    void Fill() {
        if (!_mounted) {
            std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
            getrlimit(RLIMIT_FSIZE, &_oldLimit);
            rlimit none = _oldLimit;
            none.rlim_cur = 0;
            setrlimit(RLIMIT_FSIZE, &none);
            _limited = true;
            return;
        }
        std::ofstream filler(_directory / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size())) {
        }
        filler.close();
        // The last partial block.
        const int fd = open((_directory / "filler").c_str(), O_WRONLY | O_APPEND);
        while (fd >= 0 && write(fd, "f", 1) == 1) {
        }
        if (fd >= 0) {
            close(fd);
        }
    }
    void Free() {
        if (_limited) {
            setrlimit(RLIMIT_FSIZE, &_oldLimit);
            _limited = false;
        }
        std::error_code ignored;
        std::filesystem::remove(_directory / "filler", ignored);
    }

    /// Nothing in the directory may be created or written, root included.
    void MakeReadOnly() {
        if (_mounted) {
            if (mount(nullptr, _directory.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0) {
                _readOnly = true;
                return;
            }
        }
        // Without mounts: permission bits, which bind root too once it gives up overriding them.
        chmod(_directory.c_str(), 0555);
        for (const auto& entry : std::filesystem::directory_iterator(_directory)) {
            chmod(entry.path().c_str(), 0444);
        }
        if (geteuid() == 0) {
            DropFileOverrides();
        }
        _readOnly = true;
    }
    void AllowWrites() {
        if (!_readOnly) {
            return;
        }
        _readOnly = false;
        if (_mounted) {
            mount(nullptr, _directory.c_str(), nullptr, MS_REMOUNT, nullptr);
            return;
        }
        chmod(_directory.c_str(), 0755);
        for (const auto& entry : std::filesystem::directory_iterator(_directory)) {
            chmod(entry.path().c_str(), 0644);
        }
    }

  private:
    static bool EnterPrivateMounts() {
        static const bool entered = unshare(CLONE_NEWNS) == 0 &&
                                    mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return entered;
    }
    // Root ignores permission bits through two capabilities; without them it is bound by them
    // like any user, for the rest of this process.
    static void DropFileOverrides() {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        syscall(SYS_capget, &header, data);
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
            data[cap / 32].effective &= ~(1u << (cap % 32));
        }
        syscall(SYS_capset, &header, data);
    }

    std::filesystem::path _directory;
    bool _mounted = false;
    bool _limited = false;
    bool _readOnly = false;
    rlimit _oldLimit{};
};

}  // namespace engine::storage::testing
