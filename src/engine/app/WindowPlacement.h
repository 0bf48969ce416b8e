#pragma once

#include <vector>

namespace engine::app {

/// A rectangle of the desktop, in screen coordinates.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const ScreenRect&) const = default;
};

/// Where the window is and how big, as a desktop remembers it between runs. The rectangle is
/// the window's content area when it is neither full screen nor maximised; those states keep
/// it, so that leaving them goes back to it.
struct WindowPlacement {
    ScreenRect rect;
    bool fullscreen = false;
    bool maximized = false;

    bool operator==(const WindowPlacement&) const = default;
};

/// The sizes a placement is fitted with: the window's smallest size and the size it opens with.
struct WindowSizes {
    int minWidth = 0;
    int minHeight = 0;
    int defaultWidth = 0;
    int defaultHeight = 0;
};

/// `wanted` moved and sized to lie on the current displays (their usable areas, the primary
/// one first), whatever its numbers are:
/// - a width or height below one is no size: the default size stands in, shrunk to the display
///   keeping its proportions;
/// - the display is the one the rectangle overlaps most; overlapping none, it is centred on the
///   primary display;
/// - the size is at least the minimum and at most the display's (the display wins over a
///   minimum larger than it), and the window is moved inside the display.
/// With no display known the size is fitted alone and the position kept.
WindowPlacement FitToDisplays(const WindowPlacement& wanted,
                              const std::vector<ScreenRect>& displays, const WindowSizes& sizes);

}  // namespace engine::app
