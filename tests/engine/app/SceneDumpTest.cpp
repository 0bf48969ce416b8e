/*
 * Checks the JSON dump of a scene by building a small tree, stepping the engine, writing the dump
 * to a file and parsing it again. Objects must come parent first, in sibling order, inactive ones
 * included. A file that cannot be written must lead to an error with its path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app/SceneDump.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

using namespace engine;
using nlohmann::ordered_json;

TEST(SceneDump, ListsEveryObjectInHierarchyOrderWithItsRectAndText) {
    core::Engine engine;
    scene::SceneObject* root = engine.GetScene().CreateObject("Root");
    root->Transform().SetSizeDelta({4, 2});
    scene::SceneObject* panel = root->CreateChild("Panel");
    // The panel fills its parent, 4x2 around the origin, which gives the rect -2, -1, 2, 1 below.
    panel->Transform().Stretch();
    panel->AddComponent<ui::Image>();
    scene::SceneObject* title = panel->CreateChild("Title");
    // The anchor is the middle of the panel's top edge, at (0, 1). A box of 2 x 0.5 centred 0.25
    // below it spans -1 to 1 in x and 0.5 to 1 in y.
    title->Transform().Place({0.5f, 1}, {2, 0.5f}, {0, -0.25f});
    title->AddComponent<ui::TextLabel>()->SetText("Gridlet \"9x9\"");
    scene::SceneObject* hidden = root->CreateChild("Hidden");
    hidden->CreateChild("Inner");
    hidden->SetActive(false);
    engine.GetScene().CreateObject("Second");
    engine.Step(0.5f);
    engine.Step(0.25f);

    const auto file = std::filesystem::path(::testing::TempDir()) / "dump-test" / "scene.json";
    // The test does not create the dump-test directory itself but leaves that to the writer.
    app::WriteSceneDump(engine, file);
    std::ifstream in(file);
    const ordered_json dump = ordered_json::parse(in);

    EXPECT_EQ(dump["frame"], 2);
    EXPECT_DOUBLE_EQ(dump["time"].get<double>(), 0.75);
    const ordered_json& objects = dump["objects"];
    std::vector<std::string> paths;
    for (const auto& o : objects) {
        paths.push_back(o["path"]);
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"Root", "Root/Panel", "Root/Panel/Title",
                                               "Root/Hidden", "Root/Hidden/Inner", "Second"}));
    EXPECT_EQ(objects[1]["components"], (ordered_json{"RectTransform", "Image"}));
    EXPECT_EQ(objects[1]["rect"], (ordered_json{-2, -1, 2, 1}));
    EXPECT_EQ(objects[2]["name"], "Title");
    EXPECT_EQ(objects[2]["text"], "Gridlet \"9x9\"");
    EXPECT_EQ(objects[2]["rect"], (ordered_json{-1, 0.5, 1, 1}));
    EXPECT_FALSE(objects[1].contains("text"));
    EXPECT_TRUE(objects[0]["active"]);
    EXPECT_FALSE(objects[3]["active"]);
    EXPECT_FALSE(objects[4]["active"]) << "active in hierarchy, not active itself";
}

TEST(SceneDump, AnUnwritableFileIsAnErrorNamingIt) {
    core::Engine engine;
    try {
        // No directory can be created under /proc, not even by root, so the write fails whatever
        // rights the test runs with.
        app::WriteSceneDump(engine, "/proc/gridlet/scene.json");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/proc/gridlet/scene.json"), std::string::npos);
    }
}
