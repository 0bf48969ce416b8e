/*
 * Writes the scene's state as JSON for reading or comparing outside the engine. WriteSceneDump
 * turns the result of DumpScene into text and saves it; DumpScene adds the frame data and lets
 * DumpObject walk down from each root. Keys keep the order in which they are set.
 */
#include "engine/app/SceneDump.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"

namespace engine::app {

namespace {

// Four decimals keep the file readable and stable across float noise.
double Rounded(double value) {
    // A float 0.1 widened to double becomes 0.1 again, and -0.00001 rounds to negative zero, which
    // the next line turns into 0.
    const double r = std::round(value * 1e4) / 1e4;
    return r == 0 ? 0 : r;  // no "-0.0"
}

void DumpObject(const scene::SceneObject& object, nlohmann::ordered_json& out) {
    nlohmann::ordered_json entry;
    entry["path"] = object.Path();
    entry["name"] = object.Name();
    entry["active"] = object.ActiveInHierarchy();
    nlohmann::ordered_json components = nlohmann::ordered_json::array();
    for (const scene::Component* component : object.GetComponents<scene::Component>()) {
        components.push_back(component->ClassName());
    }
    entry["components"] = std::move(components);
    const Rect rect = object.Transform().WorldRect();
    entry["rect"] = {Rounded(rect.xMin), Rounded(rect.yMin), Rounded(rect.xMax()),
                     Rounded(rect.yMax())};
    if (const auto* label = object.GetComponent<ui::TextLabel>()) {
        entry["text"] = label->Text();
    }
    // The parent goes in before its children, so the list is flat and depth-first; nesting shows
    // only in "path".
    out.push_back(std::move(entry));
    for (const auto& child : object.Children()) {
        DumpObject(*child, out);
    }
}

}  // namespace

nlohmann::ordered_json DumpScene(core::Engine& engine) {
    nlohmann::ordered_json dump;
    dump["frame"] = engine.GetTime().FrameCount();
    dump["time"] = Rounded(engine.GetTime().TimeSinceStart());
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    for (const auto& root : engine.GetScene().Roots()) {
        DumpObject(*root, objects);
    }
    dump["objects"] = std::move(objects);
    return dump;
}

void WriteSceneDump(core::Engine& engine, const std::filesystem::path& file) {
    // Builds the whole text before the file is opened, so an exception while dumping leaves an
    // existing file untouched.
    const std::string text = DumpScene(engine).dump(2) + "\n";
    std::error_code error;
    if (file.has_parent_path()) {
        // A failure here does not throw yet; its reason is added to the message if the write then
        // fails.
        std::filesystem::create_directories(file.parent_path(), error);
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a full disk may show only now; the check must come after it.
    out.close();
    if (!out) {
        throw std::runtime_error("Cannot write the scene dump " + file.string() +
                                 (error ? ": " + error.message() : std::string()));
    }
}

}  // namespace engine::app
