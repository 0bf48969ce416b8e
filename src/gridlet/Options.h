#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace gridlet {

/// The command line of the game binary.
struct Options {
    std::string dataDir;  // --data-dir; empty: GRIDLET_DATA_DIR, then the XDG data directory
    bool headless = false;
    std::optional<int> frames;      // stop after this many frames
    std::optional<float> timeStep;  // fixed step in seconds (headless runs default to one frame)
    std::string screenshot;         // PNG of the last frame
    std::string inputScript;
    std::string dumpScene;  // scene dump at exit
    std::optional<std::uint32_t> seed;
    std::string nativeBridge = "desktop";  // --native-bridge desktop|jni
    std::string javaClassPath;             // --java-class-path, for the jni bridge
    bool debug = false;                    // --debug: F12 shows the debug toast
    bool help = false;
};

/// A bad command line; the message says what is wrong and how to fix it.
class OptionsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Parses the arguments after the program name. Accepts `--name value` and `--name=value`.
/// Throws OptionsError on anything it does not understand.
Options ParseOptions(const std::vector<std::string>& arguments);
Options ParseOptions(int argc, const char* const* argv);

/// The `--help` text.
std::string Usage(const std::string& program);

}  // namespace gridlet
