/*
 * Starts the game as a child process, waits for it to end and hands back its exit code and error
 * output. A test writes a script, builds the arguments with Headless, calls Run and then reads the
 * files the game left. Runs within one test share the same directory, so a later run sees what an
 * earlier one saved, while stderr.txt is written anew each time.
 */
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/TempDataDirectory.h"

extern char** environ;

namespace gridlet::e2e {

namespace fs = std::filesystem;

struct RunResult {
    // Stays -1 when the process could not be started; a finished process never gives a negative
    // code.
    int exitCode = -1;
    std::string stderrText;
};

// A file that cannot be opened gives an empty string, not an error.
inline std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const fs::path& file, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed before a child process can read
    // it.
    std::ofstream(file) << text;
}

// Each test gets a directory of its own, data directory included, never the player's.
class GameBinary : public ::testing::Test {
  protected:
    /// Runs the game binary with `arguments`; `env` entries replace (or, when empty, remove)
    /// variables of this process's environment.
    RunResult Run(const std::vector<std::string>& arguments,
                  const std::map<std::string, std::string>& env = {},
                  const std::vector<std::string>& wrapper = {}) {
        // The wrapper comes first and so becomes argv[0]; the game binary and its arguments follow
        // as the wrapper's own arguments.
        std::vector<std::string> args = wrapper;
        args.push_back(GRIDLET_BINARY);
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& a : args) {
            // These pointers lead into the strings of args, which must not grow or change until
            // the process is started.
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);

        std::vector<std::string> envText;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            // The game speaks English unless a test names a language.
            const bool language = name == "LANGUAGE" || name.starts_with("LC_") || name == "LANG";
            // Variables named in env are left out here and added below, so none appears twice.
            // Dropping GRIDLET_DATA_DIR keeps the caller's own setting from reaching the game.
            if (env.count(name) == 0 && name != "GRIDLET_DATA_DIR" && name != "XDG_CACHE_HOME" &&
                !language) {
                envText.push_back(entry);
            }
        }
        // Cached art stays in the test's directory.
        if (env.count("XDG_CACHE_HOME") == 0) {
            envText.push_back("XDG_CACHE_HOME=" + (dir / "cache").string());
        }
        for (const auto& [name, value] : env) {
            if (!value.empty()) {
                envText.push_back(name + "=" + value);
            }
        }
        std::vector<char*> envp;
        for (auto& e : envText) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);

        const fs::path errFile = dir / "stderr.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t pid = 0;
        RunResult result;
        // posix_spawn does not search PATH, so a wrapper has to be given with its path, as in
        // /usr/bin/xvfb-run.
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << argv[0];
            return result;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // Death by a signal is reported as a shell does it: signal 11 gives 139.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.stderrText = ReadFile(errFile);
        return result;
    }

    std::vector<std::string> Headless(std::vector<std::string> more) {
        std::vector<std::string> args{"--headless", "--data-dir", (dir / "data").string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    support::TempDataDirectory temp{::testing::TempDir()};
    // Must be declared after temp, because members are initialised in the order of their
    // declaration.
    const fs::path dir = temp.Path();
};

}  // namespace gridlet::e2e
