#include "engine/app/WindowPlacement.h"

#include <algorithm>
#include <cstdint>

namespace engine::app {

namespace {

// Beyond any display and any texture a renderer makes; only a window without displays to fit
// to is capped by it.
constexpr std::int64_t kMaxSide = 16384;

// Saved numbers can be anything: the arithmetic is done in 64 bits, where no sum of two ints
// overflows.
std::int64_t Overlap(std::int64_t a, std::int64_t aLength, std::int64_t b, std::int64_t bLength) {
    return std::max<std::int64_t>(0, std::min(a + aLength, b + bLength) - std::max(a, b));
}

std::int64_t Place(std::int64_t position, std::int64_t length, std::int64_t start,
                   std::int64_t room) {
    return std::max(start, std::min(position, start + room - length));
}

}  // namespace

WindowPlacement FitToDisplays(const WindowPlacement& wanted,
                              const std::vector<ScreenRect>& displays, const WindowSizes& sizes) {
    WindowPlacement out = wanted;
    const bool noSize = wanted.rect.width < 1 || wanted.rect.height < 1;
    std::int64_t w = noSize ? sizes.defaultWidth : wanted.rect.width;
    std::int64_t h = noSize ? sizes.defaultHeight : wanted.rect.height;
    const std::int64_t x = wanted.rect.x, y = wanted.rect.y;

    const ScreenRect* display = nullptr;
    std::int64_t best = 0;
    for (const ScreenRect& d : displays) {
        if (d.width < 1 || d.height < 1) {
            continue;
        }
        const std::int64_t area = Overlap(x, w, d.x, d.width) * Overlap(y, h, d.y, d.height);
        if (display == nullptr || area > best) {
            display = &d;
            best = area;
        }
    }
    const bool centre = display != nullptr && best == 0;
    if (centre) {
        display = nullptr;
        for (const ScreenRect& d : displays) {
            if (d.width >= 1 && d.height >= 1) {
                display = &d;  // the primary one, or the first that has a size
                break;
            }
        }
    }

    const std::int64_t roomW = display != nullptr ? display->width : kMaxSide;
    const std::int64_t roomH = display != nullptr ? display->height : kMaxSide;
    if (noSize && w > 0 && h > 0 && (w > roomW || h > roomH)) {
        // The default keeps its proportions: the board is portrait.
        const double scale = std::min(static_cast<double>(roomW) / static_cast<double>(w),
                                      static_cast<double>(roomH) / static_cast<double>(h));
        w = static_cast<std::int64_t>(static_cast<double>(w) * scale);
        h = static_cast<std::int64_t>(static_cast<double>(h) * scale);
    }
    w = std::min(std::max<std::int64_t>(w, std::max(1, sizes.minWidth)), roomW);
    h = std::min(std::max<std::int64_t>(h, std::max(1, sizes.minHeight)), roomH);
    out.rect.width = static_cast<int>(w);
    out.rect.height = static_cast<int>(h);

    if (display != nullptr) {
        const std::int64_t px = centre ? display->x + (display->width - w) / 2 : x;
        const std::int64_t py = centre ? display->y + (display->height - h) / 2 : y;
        out.rect.x = static_cast<int>(Place(px, w, display->x, display->width));
        out.rect.y = static_cast<int>(Place(py, h, display->y, display->height));
    }
    return out;
}

}  // namespace engine::app
