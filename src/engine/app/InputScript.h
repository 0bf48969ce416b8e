#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Input.h"
#include "engine/core/Engine.h"
#include "engine/scene/Math.h"

namespace engine::app {

/// One line of an input script: `T down X Y`, `T move X Y`, `T up X Y`, `T key NAME` (or
/// `shift+NAME`), `T pad BUTTON`, `T screenshot FILE`, `T dump FILE`, `T quit`. Times are
/// seconds of game time since start, positions world units.
struct ScriptEvent {
    enum class Kind { Down, Move, Up, Key, Pad, Screenshot, Dump, Quit };

    int line = 0;
    double time = 0;
    Kind kind = Kind::Quit;
    Vector2 position;  // Down, Move, Up
    Key key = Key::Escape;
    bool shift = false;  // `T key shift+tab`: Shift is held around the press
    PadButton pad = PadButton::A;
    std::string file;  // Screenshot, Dump
};

/// A bad script line; the message names the source and the line.
class InputScriptError : public std::runtime_error {
  public:
    InputScriptError(const std::string& message, int line)
        : std::runtime_error(message), _line(line) {}
    int Line() const { return _line; }

  private:
    int _line;
};

/// A parsed input script. `#` starts a comment, blank lines are ignored. Times may not go
/// backwards, a `down` needs its `up` before the next `down`, and an `up` needs a `down`.
class InputScript {
  public:
    /// A script longer than this is no script: Load refuses it before parsing.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;

    /// A leading UTF-8 byte-order mark is skipped.
    static InputScript Parse(std::string_view text, const std::string& sourceName = "input script");
    /// Throws InputScriptError when the file cannot be read (a directory, a file larger than
    /// kMaxFileBytes or an endless one) or a line is bad.
    static InputScript Load(const std::filesystem::path& path);

    const std::vector<ScriptEvent>& Events() const { return _events; }

  private:
    std::vector<ScriptEvent> _events;
};

namespace order {
/// The script's events are queued before keys and the pointer are dispatched in the same phase.
constexpr int kInputScript = kKeyInput - 1;
}  // namespace order

/// Plays a script into an engine: each event fires in the first frame whose game time reaches
/// its time (world positions go to the event system through the camera). Screenshots and dumps
/// are handed to the actions, which run them once the frame is drawn.
class InputScriptPlayer {
  public:
    struct Actions {
        std::function<void(const std::string& file)> screenshot;
        std::function<void(const std::string& file)> dump;
    };

    InputScriptPlayer(core::Engine& engine, InputScript script, Actions actions);
    InputScriptPlayer(const InputScriptPlayer&) = delete;
    InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

    bool Finished() const { return _next >= _script.Events().size(); }

  private:
    void FireDue();
    void Fire(const ScriptEvent& event);

    core::Engine& _engine;
    InputScript _script;
    Actions _actions;
    std::size_t _next = 0;
    core::Subscription _hook;
};

}  // namespace engine::app
