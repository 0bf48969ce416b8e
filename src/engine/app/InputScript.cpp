/*
 * Parses timed input scripts and plays them into the engine as if a user had made the input. Load
 * reads a file with a size limit and hands the text to Parse, which checks each line and throws on
 * the first bad one, so a player gets only events in time order. The player's hook runs in the
 * input phase ahead of Input's own hook: FireDue walks the events with an index that only moves
 * forward, and Fire passes each one to the event system, Input, an action or the engine. Key and
 * pad events queued this way therefore take effect in the same frame.
 */
#include "engine/app/InputScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/ui/Camera.h"
#include "engine/ui/EventSystem.h"

namespace engine::app {

namespace {

// Sums of fixed time steps miss round times by a rounding error: count them as reached.
constexpr double kTimeTolerance = 1e-5;

// Splits on runs of spaces and tabs and never yields an empty word, so a blank line gives an empty
// list. The words are views into the line and stay valid only as long as the script text does.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// The whole word must be a number: "1.5s" stops short of the end and is refused, as are "inf" and
// "nan", which from_chars itself accepts. The parse ignores the locale, so the decimal sign is
// always a point.
std::optional<double> ParseNumber(std::string_view word) {
    double value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc{} || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string Quote(std::string_view word) {
    return "'" + std::string(word) + "'";
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, const std::string& sourceName) {
    // Editors on some systems start UTF-8 text with a byte-order mark.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    InputScript script;
    int lineNumber = 0;
    double lastTime = 0;
    int pressedSince = 0;  // line of the open `down`, 0 when released
    std::size_t pos = 0;
    // A last line without a newline takes end = size, so pos becomes size + 1 and the loop stops.
    // Text that ends in a newline gives one more, empty line, which is skipped below.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        // Windows line ends leave a '\r' that SplitWords would keep as part of the last word,
        // turning "quit" into an unknown event.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::vector<std::string_view> words = SplitWords(line);
        if (words.empty()) {
            continue;
        }
        // Returns the error instead of throwing it, so that each `throw` stands where the parse
        // ends. It reads lineNumber by reference and names the line being parsed.
        auto fail = [&](const std::string& what) -> InputScriptError {
            return InputScriptError(
                sourceName + ", line " + std::to_string(lineNumber) + ": " + what, lineNumber);
        };

        ScriptEvent event;
        event.line = lineNumber;
        const std::optional<double> time = ParseNumber(words[0]);
        if (!time || *time < 0) {
            throw fail("the line must start with a time in seconds (0 or more), not " +
                       Quote(words[0]));
        }
        // Equal times are allowed and keep their file order. FireDue relies on this order, since
        // it stops at the first event that is not yet due.
        if (*time < lastTime) {
            throw fail("time " + std::string(words[0]) + " is earlier than the line before it; " +
                       "events must be in time order");
        }
        lastTime = *time;
        event.time = *time;
        if (words.size() < 2) {
            throw fail(
                "missing an event after the time (down, move, up, key, pad, screenshot, dump, "
                "quit)");
        }
        const std::string_view verb = words[1];
        const std::size_t arguments = words.size() - 2;
        // Must run before words[2] or words[3] is read: it is what guarantees that they exist.
        auto expectArguments = [&](std::size_t count, const char* usage) {
            if (arguments != count) {
                throw fail(std::string("expected `") + usage + "`");
            }
        };

        if (verb == "down" || verb == "move" || verb == "up") {
            const std::string usage = "T " + std::string(verb) + " X Y";
            expectArguments(2, usage.c_str());
            const std::optional<double> x = ParseNumber(words[2]);
            const std::optional<double> y = ParseNumber(words[3]);
            if (!x || !y) {
                throw fail("the position must be two numbers in world units, not " +
                           Quote(!x ? words[2] : words[3]));
            }
            event.position = {static_cast<float>(*x), static_cast<float>(*y)};
            if (verb == "down") {
                // Down and up must alternate; a move is accepted with the pointer up or down.
                if (pressedSince != 0) {
                    throw fail("down while the pointer is still down since line " +
                               std::to_string(pressedSince) + " (an up is missing)");
                }
                pressedSince = lineNumber;
                event.kind = ScriptEvent::Kind::Down;
            } else if (verb == "up") {
                if (pressedSince == 0) {
                    throw fail("up without a down before it");
                }
                pressedSince = 0;
                event.kind = ScriptEvent::Kind::Up;
            } else {
                event.kind = ScriptEvent::Kind::Move;
            }
        } else if (verb == "key") {
            expectArguments(1, "T key NAME");
            std::string_view name = words[2];
            constexpr std::string_view kShift = "shift+";
            // The strict comparison leaves a bare "shift+" whole, to be refused as an unknown key.
            // "shift+tab" sets the flag and looks up "tab", while plain "shift" is a key of its
            // own.
            if (name.size() > kShift.size() && name.substr(0, kShift.size()) == kShift) {
                event.shift = true;
                name.remove_prefix(kShift.size());
            }
            const std::optional<Key> key = KeyFromName(name);
            if (!key) {
                throw fail("unknown key " + Quote(words[2]) + " (known: " + KnownKeyNames() +
                           "; shift+NAME holds Shift)");
            }
            event.kind = ScriptEvent::Kind::Key;
            event.key = *key;
        } else if (verb == "pad") {
            expectArguments(1, "T pad BUTTON");
            const std::optional<PadButton> button = PadButtonFromName(words[2]);
            if (!button) {
                throw fail("unknown controller button " + Quote(words[2]) +
                           " (known: " + KnownPadButtonNames() + ")");
            }
            event.kind = ScriptEvent::Kind::Pad;
            event.pad = *button;
        } else if (verb == "screenshot" || verb == "dump") {
            const std::string usage = "T " + std::string(verb) + " FILE";
            expectArguments(1, usage.c_str());
            event.kind = verb == "dump" ? ScriptEvent::Kind::Dump : ScriptEvent::Kind::Screenshot;
            event.file = std::string(words[2]);
        } else if (verb == "quit") {
            expectArguments(0, "T quit");
            event.kind = ScriptEvent::Kind::Quit;
        } else {
            throw fail("unknown event " + Quote(verb) +
                       " (known: down, move, up, key, pad, screenshot, dump, quit)");
        }
        script._events.push_back(std::move(event));
    }
    return script;
}

InputScript InputScript::Load(const std::filesystem::path& path) {
    // Opening a directory succeeds on some platforms and fails only on reading, so it is checked
    // first for a clear message. The error_code overload does not throw; a path that cannot be
    // examined goes on to the open below and fails there.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        throw InputScriptError(
            "Cannot read the input script " + path.string() + ": it is a directory", 0);
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw InputScriptError("Cannot read the input script " + path.string(), 0);
    }
    // Read up to one byte past the limit: an endless source (/dev/zero) stops there too.
    std::string text;
    char buffer[64 * 1024];
    // The last, partial block makes read fail but still counts its bytes, hence the gcount test. A
    // 100 KiB file comes as 64 KiB, then 36 KiB, then a read of 0 bytes that ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxFileBytes) {
            throw InputScriptError(
                "Cannot read the input script " + path.string() + ": it is larger than " +
                    std::to_string(kMaxFileBytes / (1024 * 1024)) + " MiB (or endless)",
                0);
        }
    }
    // The normal end of a file sets only the eof and fail bits; bad means the read itself broke,
    // and a truncated script must not be parsed.
    if (in.bad()) {
        throw InputScriptError("Cannot read the input script " + path.string(), 0);
    }
    return Parse(text, path.string());
}

InputScriptPlayer::InputScriptPlayer(core::Engine& engine, InputScript script, Actions actions)
    : _engine(engine),
      _script(std::move(script)),
      _actions(std::move(actions)),
      _hook(engine.ConnectHook(core::Phase::Input, order::kInputScript, [this] { FireDue(); })) {
    // Made now: a system made during a phase would first run its hook in the next frame.
    engine.System<ui::Camera>();
    engine.System<ui::EventSystem>();
    engine.System<Input>();
}

// Fires everything due, in script order, so a long frame skips nothing: at 1.0, events at 0.5 and
// 0.9 both fire and one at 1.2 waits.
void InputScriptPlayer::FireDue() {
    const double now = _engine.GetTime().TimeSinceStart();
    const auto& events = _script.Events();
    while (_next < events.size() && events[_next].time <= now + kTimeTolerance) {
        // Advance first: an action that throws must not make the event fire again.
        const ScriptEvent& event = events[_next++];
        Fire(event);
    }
}

// World positions are converted when the event fires, so they follow the camera as it is in that
// frame.
void InputScriptPlayer::Fire(const ScriptEvent& event) {
    auto& camera = _engine.System<ui::Camera>();
    auto& events = _engine.System<ui::EventSystem>();
    switch (event.kind) {
        case ScriptEvent::Kind::Down:
            events.PointerDown(camera.WorldToScreen(event.position));
            break;
        case ScriptEvent::Kind::Move:
            events.PointerMove(camera.WorldToScreen(event.position));
            break;
        case ScriptEvent::Kind::Up:
            events.PointerUp(camera.WorldToScreen(event.position));
            break;
        case ScriptEvent::Kind::Key: {
            auto& input = _engine.System<Input>();
            if (event.shift) {
                input.KeyDown(Key::Shift);
            }
            // Both changes go into Input's queue at once, so the key reads as went down and went
            // up in the same frame and is not held at its end. Two presses of one key due in the
            // same frame read as a single press.
            input.KeyDown(event.key);
            input.KeyUp(event.key);
            if (event.shift) {
                input.KeyUp(Key::Shift);
            }
            break;
        }
        case ScriptEvent::Kind::Pad: {
            auto& input = _engine.System<Input>();
            input.PadDown(event.pad);
            input.PadUp(event.pad);
            break;
        }
        case ScriptEvent::Kind::Screenshot:
        case ScriptEvent::Kind::Dump: {
            const auto& action =
                event.kind == ScriptEvent::Kind::Dump ? _actions.dump : _actions.screenshot;
            // An action may be left empty; the script then logs a warning and goes on with its
            // next event.
            if (!action) {
                _engine.GetLog().Warning("Input script line " + std::to_string(event.line) +
                                         ": nothing here can take " + event.file);
                break;
            }
            action(event.file);
            break;
        }
        case ScriptEvent::Kind::Quit:
            // This does not end the loop in FireDue: events after the quit that are already due
            // still fire in this frame.
            _engine.RequestQuit();
            break;
    }
}

}  // namespace engine::app
