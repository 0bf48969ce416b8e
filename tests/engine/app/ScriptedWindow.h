#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Window.h"

namespace engine::app::testing {

/// A window without a display for the application loop: it hands out the events queued for a
/// frame (a frame ends at the Poll that finds none left), keeps a placement that Place sets,
/// and offers the displays a test gives it. Headless runs poll once a frame, so frame numbers
/// are the engine's, from 0.
class ScriptedWindow final : public Window {
  public:
    static WindowEvent Event(WindowEvent::Type type) {
        WindowEvent event;
        event.type = type;
        return event;
    }
    static WindowEvent KeyDown(Key key, bool ctrl = false) {
        WindowEvent event = Event(WindowEvent::Type::KeyDown);
        event.key = key;
        event.ctrl = ctrl;
        return event;
    }

    void At(int frame, WindowEvent event) { _events[frame].push_back(event); }
    /// The placement the player gives the window in that frame, with its event.
    void MoveAt(int frame, ScreenRect rect) {
        _moves[frame] = rect;
        At(frame, Event(WindowEvent::Type::Moved));
    }
    /// Runs at the start of every frame, before its events.
    std::function<void(int frame)> everyFrame;

    std::vector<ScreenRect> displays{{0, 0, 1920, 1080}};
    WindowPlacement placement{{100, 100, 540, 960}};
    std::vector<WindowPlacement> places;  // every Place, in order
    bool shown = false;

    void Open(const ApplicationConfig&, core::Log&) override {}
    std::optional<WindowEvent> Poll() override {
        if (!_frameStarted) {
            _frameStarted = true;
            if (everyFrame) {
                everyFrame(_frame);
            }
            if (auto move = _moves.find(_frame); move != _moves.end()) {
                placement.rect = move->second;
            }
        }
        std::vector<WindowEvent>& due = _events[_frame];
        if (_next < due.size()) {
            return due[_next++];
        }
        ++_frame;
        _next = 0;
        _frameStarted = false;
        return std::nullopt;
    }
    std::optional<WindowEvent> Wait(std::optional<double>) override { return Poll(); }
    void PostQuit() override { At(_frame, Event(WindowEvent::Type::Quit)); }

    WindowMetrics Metrics() const override { return {1080, 1920, 1, 0}; }
    void ToggleFullscreen() override {
        placement.fullscreen = !placement.fullscreen;
        At(_frame, Event(WindowEvent::Type::Resized));
    }
    WindowPlacement Placement() const override { return placement; }
    void Place(const WindowPlacement& p) override {
        placement = p;
        places.push_back(p);
    }
    std::vector<ScreenRect> Displays() const override { return displays; }
    void Show() override { shown = true; }
    const std::string& RendererName() const override { return _name; }
    void Render(scene::Scene&, const ui::Camera&) override {}
    void SaveScreenshot(const std::filesystem::path&) override {}
    void Present() override {}

  private:
    std::map<int, std::vector<WindowEvent>> _events;
    std::map<int, ScreenRect> _moves;
    int _frame = 0;
    std::size_t _next = 0;
    bool _frameStarted = false;
    std::string _name = "scripted";
};

}  // namespace engine::app::testing
