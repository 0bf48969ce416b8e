/*
 * Turns the command line into an Options value, or throws OptionsError at the first thing it can't
 * accept. One loop splits each argument into a name and an optional inline value, then a chain of
 * comparisons picks the field to fill. Two local helpers fetch or refuse the value, and the number
 * parsers check the range. Rules that tie two options together are checked after the loop, so the
 * order of the options doesn't matter.
 */
#include "gridlet/Options.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace gridlet {

namespace {

// Parses as long long and narrows only after the range check, so -1 for the unsigned seed is
// refused instead of wrapping to 4294967295. This works for types whose limits fit in a long long.
template <class T>
T ParseInteger(const std::string& name, const std::string& value, T min, T max) {
    long long parsed = 0;
    const char* end = value.data() + value.size();
    auto [ptr, ec] = std::from_chars(value.data(), end, parsed);
    // Text left over fails through ptr: "12x" parses as 12 but stops before the end. Empty text
    // and numbers too large for long long fail through ec.
    if (ec != std::errc{} || ptr != end || parsed < static_cast<long long>(min) ||
        parsed > static_cast<long long>(max)) {
        throw OptionsError(name + " needs a whole number from " + std::to_string(min) + " to " +
                           std::to_string(max) + ", not '" + value + "'");
    }
    return static_cast<T>(parsed);
}

// Uses from_chars, so the decimal separator is a point whatever the locale. Fractions such as 1/60
// are refused, since parsing stops at the slash.
float ParseSeconds(const std::string& name, const std::string& value) {
    float parsed = 0;
    const char* end = value.data() + value.size();
    auto [ptr, ec] = std::from_chars(value.data(), end, parsed);
    // Below a tenth of a millisecond a scripted run would take millions of frames per second of
    // game time (or never get anywhere, the step lost in the clock's rounding).
    constexpr float kMinStep = 0.0001f;
    // from_chars also reads "nan" and "inf". NaN would pass both range comparisons, as each is
    // false for it, so isfinite has to catch it.
    if (ec != std::errc{} || ptr != end || !std::isfinite(parsed) || parsed < kMinStep ||
        parsed > 1) {
        throw OptionsError(name + " needs a time in seconds from 0.0001 to 1, not '" + value + "'");
    }
    return parsed;
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& arguments) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> inlineValue;
        // Splits at the first equals sign, so --data-dir=a=b gives the value "a=b". Arguments
        // without the double dash stay whole.
        if (const std::size_t eq = name.find('=');
            name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        // Returns the option's value, inline or from the next argument. In the second case it
        // moves the loop index on, so a branch must call it once at most: a second call would
        // swallow another argument.
        auto value = [&]() -> std::string {
            if (inlineValue) {
                if (inlineValue->empty()) {
                    throw OptionsError(name + " needs a value");
                }
                return *inlineValue;
            }
            // An empty next argument counts as missing. One that starts with a dash is still taken
            // as the value, so "--seed -5" reaches the range check and fails there.
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                throw OptionsError(name + " needs a value");
            }
            return arguments[++i];
        };
        // For switches that stand alone: --headless=1 is an error instead of being read as a plain
        // --headless.
        auto flag = [&] {
            if (inlineValue) {
                throw OptionsError(name + " takes no value");
            }
        };

        if (name == "--help" || name == "-h") {
            flag();
            // Parsing goes on after this, so a mistake elsewhere on the line still throws even
            // when help was asked for.
            options.help = true;
        } else if (name == "--headless") {
            flag();
            options.headless = true;
        } else if (name == "--data-dir") {
            options.dataDir = value();
        } else if (name == "--frames") {
            options.frames = ParseInteger<int>(name, value(), 1, std::numeric_limits<int>::max());
        } else if (name == "--time-step") {
            options.timeStep = ParseSeconds(name, value());
        } else if (name == "--screenshot") {
            options.screenshot = value();
        } else if (name == "--input-script") {
            options.inputScript = value();
        } else if (name == "--dump-scene") {
            options.dumpScene = value();
        } else if (name == "--seed") {
            options.seed = ParseInteger<std::uint32_t>(name, value(), 0,
                                                       std::numeric_limits<std::uint32_t>::max());
        } else if (name == "--native-bridge") {
            options.nativeBridge = value();
            if (options.nativeBridge != "desktop" && options.nativeBridge != "jni") {
                throw OptionsError("--native-bridge is desktop or jni, not '" +
                                   options.nativeBridge + "'");
            }
        } else if (name == "--java-class-path") {
            options.javaClassPath = value();
        } else if (name == "--debug") {
            options.debug = true;
        } else if (name.rfind("-", 0) == 0) {
            // The inline value has been cut off by now, so --foo=1 is reported as '--foo'. A lone
            // dash ends up here too.
            throw OptionsError("unknown option '" + name + "' (see --help)");
        } else {
            throw OptionsError("unexpected argument '" + name + "' (see --help)");
        }
    }
    // Both checks look at the final values. When an option is repeated the last one wins, so
    // "--native-bridge jni --native-bridge desktop" needs no class path.
    if (options.nativeBridge == "jni" && options.javaClassPath.empty()) {
        throw OptionsError(
            "--native-bridge jni needs --java-class-path with the plugin classes (a jar or a "
            "directory)");
    }
    if (options.nativeBridge != "jni" && !options.javaClassPath.empty()) {
        throw OptionsError("--java-class-path is for --native-bridge jni");
    }
    return options;
}

Options ParseOptions(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    // Skips argv[0], the program name. With argc 0 or 1 the list stays empty and the defaults come
    // back.
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return ParseOptions(arguments);
}

// The defaults quoted here are only text. ParseOptions leaves timeStep and dataDir unset when they
// aren't given and reads no environment variable, so a change of default must be made here as
// well.
std::string Usage(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "Gridlet, a calm block-drop puzzle.\n"
           "\n"
           "  --data-dir DIR       keep settings and saved games in DIR (also GRIDLET_DATA_DIR;\n"
           "                       default $XDG_DATA_HOME/gridlet or ~/.local/share/gridlet)\n"
           "  --headless           no window and no sound, fixed time step\n"
           "  --frames N           stop after N frames\n"
           "  --time-step S        fixed time step of S seconds (headless default: 1/60)\n"
           "  --screenshot FILE    save the last frame as a PNG\n"
           "  --input-script FILE  play pointer and key events from FILE\n"
           "  --dump-scene FILE    write the scene as JSON at exit\n"
           "  --seed N             random seed, for reproducible runs\n"
           "  --native-bridge B    the native layer: desktop (default, plugins in the game)\n"
           "                       or jni (Java plugin classes in a Java VM)\n"
           "  --java-class-path P  where the jni bridge finds the plugin classes\n"
           "  --debug              F12 shows the debug tools\n"
           "  --help               show this text\n"
           "\n"
           "Input script lines (times in seconds of game time, positions in world units):\n"
           "  T down X Y | T move X Y | T up X Y | T key escape | T screenshot FILE |\n"
           "  T dump FILE | T quit        (# starts a comment)\n"
           "\n"
           "Keys: Escape is back, F11 toggles full screen, Ctrl+Q quits.\n"
           "Setting: GRIDLET_SOFTWARE_RENDER=1 uses the software renderer.\n";
}

}  // namespace gridlet
