/*
 * Checks the text format for scripted input and the player that replays it. Parse turns lines into
 * events that carry their time and line number, or throws an error that names the line. An
 * InputScriptPlayer then feeds the events to the engine while the test steps it, so their effect
 * is seen through Input, UI handlers and callbacks. Fixed steps of 0.1 s let the tests name the
 * exact frame of each event.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/Input.h"
#include "engine/app/InputScript.h"
#include "engine/core/Engine.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

using namespace engine;
using namespace engine::app;
using namespace engine::core;
using Kind = ScriptEvent::Kind;

TEST(InputScriptParser, ReadsEveryKindOfEventAndSkipsCommentsAndBlankLines) {
    // Besides the kinds of events, the text holds a trailing comment, leading spaces, a tab, a
    // carriage return, two events at the same time and a last line without a newline.
    const InputScript script = InputScript::Parse(
        "# a drag from the panel to the board\n"
        "\n"
        "0.5 down -1.25 -3   # press\n"
        "  0.5\tmove 0 0.5\r\n"
        "1 up 0 0.5\n"
        "1.5 key escape\n"
        "2 screenshot shots/board.png\n"
        "2 dump scene.json\n"
        "3 quit");
    const auto& e = script.Events();
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(e[0].line, 3);
    EXPECT_EQ(e[0].kind, Kind::Down);
    EXPECT_DOUBLE_EQ(e[0].time, 0.5);
    EXPECT_EQ(e[0].position, (Vector2{-1.25f, -3}));
    EXPECT_EQ(e[1].kind, Kind::Move);
    EXPECT_EQ(e[1].position, (Vector2{0, 0.5f}));
    EXPECT_EQ(e[2].kind, Kind::Up);
    EXPECT_EQ(e[3].kind, Kind::Key);
    EXPECT_EQ(e[3].key, Key::Escape);
    EXPECT_EQ(e[4].kind, Kind::Screenshot);
    EXPECT_EQ(e[4].file, "shots/board.png");
    EXPECT_EQ(e[5].kind, Kind::Dump);
    EXPECT_EQ(e[5].file, "scene.json");
    EXPECT_EQ(e[6].kind, Kind::Quit);
    EXPECT_EQ(e[6].line, 9);
}

TEST(InputScriptParser, KeysMayHoldShift) {
    const InputScript script = InputScript::Parse("0 key shift+tab\n0 key return\n0 key ?");
    const auto& e = script.Events();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].key, Key::Tab);
    EXPECT_TRUE(e[0].shift);
    EXPECT_EQ(e[1].key, Key::Enter);
    EXPECT_FALSE(e[1].shift);
    EXPECT_EQ(e[2].key, Key::Question);
    // The prefix needs a key name after it.
    EXPECT_THROW(InputScript::Parse("0 key shift+"), InputScriptError);
}

TEST(InputScriptParser, PadLinesPressAControllerButtonForOneFrame) {
    const InputScript script = InputScript::Parse("0.1 pad a\n0.2 pad rightshoulder\n");
    ASSERT_EQ(script.Events().size(), 2u);
    EXPECT_EQ(script.Events()[0].kind, Kind::Pad);
    EXPECT_EQ(script.Events()[0].pad, PadButton::A);
    EXPECT_EQ(script.Events()[1].pad, PadButton::RightShoulder);

    Engine engine;
    // Constructing the player attaches it to the engine; nothing else is called on it, and
    // stepping the engine is enough to play the script. It must stay alive while the frames run.
    // The script takes no screenshot or dump, so the callbacks can stay empty.
    InputScriptPlayer player(engine, script, {});
    std::vector<std::string> seen;
    engine.AddHook(Phase::Update, 0, [&] {
        const Input& input = engine.System<Input>();
        for (PadButton b : {PadButton::A, PadButton::RightShoulder}) {
            if (input.GetPadDown(b)) {
                seen.push_back(std::string(PadButtonName(b)) + "@" +
                               std::to_string(engine.GetTime().FrameCount()));
            }
            // GetPadDown reports the press of this frame, while GetPad reports whether the button
            // is held, and by now it has already been let go.
            EXPECT_FALSE(input.GetPad(b)) << "released in the same frame";
        }
    });
    for (int frame = 0; frame < 4; ++frame) {
        engine.Step(0.1f);
    }
    // Two more frames run after the last press, so a press that was repeated would show up in the
    // list.
    EXPECT_EQ(seen, (std::vector<std::string>{"a@1", "rightshoulder@2"}));
}

TEST(InputScriptParser, BadLinesNameTheirLineNumber) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    // Among the times and numbers, nan and 1e999 matter because usual number parsing accepts the
    // first and overflows to infinity on the second. In the last three cases each line is valid
    // alone and is refused for what came before it: an earlier time, a pointer that is still down,
    // or an up with nothing down.
    const Case cases[] = {
        {"down 0 0", 1, "must start with a time"},
        {"-1 quit", 1, "must start with a time"},
        {"nan quit", 1, "must start with a time"},
        {"# fine\n1", 2, "missing an event"},
        {"1 jump", 1, "unknown event 'jump'"},
        {"1 down 0", 1, "expected `T down X Y`"},
        {"1 move 0 0 0", 1, "expected `T move X Y`"},
        {"1 down x 0", 1, "two numbers"},
        {"1 down 0 1e999", 1, "two numbers"},
        {"1 key", 1, "expected `T key NAME`"},
        {"1 key tabulator", 1, "unknown key 'tabulator'"},
        {"1 pad", 1, "expected `T pad BUTTON`"},
        {"1 pad a b", 1, "expected `T pad BUTTON`"},
        {"1 pad start\n2 pad z", 2, "unknown controller button 'z' (known: a, b, x, y, up"},
        {"1 screenshot", 1, "expected `T screenshot FILE`"},
        {"1 quit now", 1, "expected `T quit`"},
        {"2 quit\n1 quit", 2, "time order"},
        {"0 down 0 0\n1 down 0 0", 2, "still down since line 1"},
        {"0 down 0 0\n1 up 0 0\n2 up 0 0", 3, "up without a down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            InputScript::Parse(c.text, "test.script");
            ADD_FAILURE() << "no error";
        } catch (const InputScriptError& e) {
            EXPECT_EQ(e.Line(), c.line);
            const std::string message = e.what();
            EXPECT_NE(message.find("test.script, line " + std::to_string(c.line) + ": "),
                      std::string::npos)
                << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
}

TEST(InputScriptParser, FilesThatAreNoScriptAreRefusedWithAReason) {
    const std::filesystem::path dir = ::testing::TempDir();
    const std::filesystem::path big = dir / "gridlet-too-big.script";
    { std::ofstream(big) << "1 quit\n"; }
    std::filesystem::resize_file(big, InputScript::kMaxFileBytes + 1);  // sparse: fast to make
    struct Case {
        std::filesystem::path file;
        const char* says;
    };
    // /dev/zero never ends and reports no useful size, so the limit has to hold while reading, not
    // just against the size of the file. The last file is one byte over the limit and tests its
    // edge.
    const Case cases[] = {
        {"/nonexistent/gridlet.script", "Cannot read the input script /nonexistent"},
        {dir, "it is a directory"},
        {"/dev/zero", "larger than 64 MiB (or endless)"},
        {big, "larger than 64 MiB"},
    };
    for (const Case& c : cases) {
        try {
            (void)InputScript::Load(c.file);
            ADD_FAILURE() << "accepted " << c.file;
        } catch (const InputScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove(big);
}

TEST(InputScriptParser, AByteOrderMarkAtTheStartIsSkipped) {
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows: "\xBF0" would be read as one number too large for a char.
    const InputScript script = InputScript::Parse(
        "\xEF\xBB\xBF"
        "0.5 key escape\r\n1 quit\n");
    ASSERT_EQ(script.Events().size(), 2u);
    EXPECT_EQ(script.Events()[0].kind, Kind::Key);
    EXPECT_EQ(script.Events()[0].time, 0.5);
    EXPECT_THROW(InputScript::Parse("1 quit\n\xEF\xBB\xBF"
                                    "2 quit\n"),
                 InputScriptError)
        << "only at the very start";
}

namespace {

// Notes each pointer event with the frame it arrived in. Both lists grow together in Note, so
// world[i] is the position of the event in log[i].
struct Recorder : scene::Component,
                  ui::IPointerDownHandler,
                  ui::IDragHandler,
                  ui::IPointerUpHandler {
    std::vector<std::string> log;
    std::vector<Vector2> world;
    int Frame() { return Engine::Current().GetTime().FrameCount(); }
    void OnPointerDown(ui::PointerEventData& e) override { Note("down", e); }
    void OnDrag(ui::PointerEventData& e) override { Note("drag", e); }
    void OnPointerUp(ui::PointerEventData& e) override { Note("up", e); }
    void Note(const char* what, ui::PointerEventData& e) {
        log.push_back(std::string(what) + "@" + std::to_string(Frame()));
        world.push_back(e.worldPosition);
    }
};

}  // namespace

TEST(InputScriptPlayer, EachEventFiresInTheFirstFrameWhoseTimeReachesIt) {
    Engine engine;
    engine.System<ui::Camera>().SetWindowPixels(1080, 1920);
    scene::SceneObject* piece = engine.GetScene().CreateObject("Piece");
    // The piece reaches from -1 to 1 on both axes, so every position in the script, at most 0.75
    // from the centre, lies on it.
    piece->Transform().SetSizeDelta({2, 2});
    piece->AddComponent<ui::Graphic>();
    auto* recorder = piece->AddComponent<Recorder>();
    std::vector<std::string> actions;
    int escapeFrame = 0;
    engine.AddHook(Phase::Update, 0, [&] {
        if (engine.System<Input>().GetKeyDown(Key::Escape)) {
            escapeFrame = engine.GetTime().FrameCount();
        }
    });

    // Steps of 0.1 s: frame n runs at time 0.1 n, give or take rounding.
    InputScriptPlayer player(engine,
                             InputScript::Parse("0.3 down 0.5 0.25\n"
                                                "0.31 move 0.5 0.75\n"
                                                "0.5 move -0.5 0.75\n"
                                                "0.55 up -0.5 0.75\n"
                                                "0.6 key escape\n"
                                                "0.6 screenshot a.png\n"
                                                "0.7 dump b.json\n"
                                                "0.7 quit\n"),
                             {[&](const std::string& f) { actions.push_back("shot " + f); },
                              [&](const std::string& f) { actions.push_back("dump " + f); }});
    // The quit at 0.7 should end the loop after frame 7; the bound of 10 only stops it if the quit
    // never comes.
    for (int frame = 1; frame <= 10 && !engine.QuitRequested(); ++frame) {
        engine.Step(0.1f);
    }
    // An event waits for the first frame at or after its time: 0.31 has just missed frame 3 and
    // fires in frame 4, and 0.55 fires in frame 6.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"down@3", "drag@4", "drag@5", "up@6"}));
    EXPECT_NEAR(recorder->world[0].x, 0.5f, 1e-3);
    EXPECT_NEAR(recorder->world[0].y, 0.25f, 1e-3);
    EXPECT_NEAR(recorder->world[3].x, -0.5f, 1e-3);
    EXPECT_EQ(escapeFrame, 6);
    // The dump shares its time with the quit but stands before it in the script, so it still runs.
    EXPECT_EQ(actions, (std::vector<std::string>{"shot a.png", "dump b.json"}));
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_EQ(engine.GetTime().FrameCount(), 7);
    EXPECT_TRUE(player.Finished());
}
