#pragma once

#include <SDL.h>

#include <cstddef>
#include <functional>
#include <vector>

namespace engine::backend::render {

/// Marks the items two draw lists have in common, in order: the common start and end, then the
/// longest common subsequence of what lies between. An item not kept changed. `same(i, j)`
/// compares old item i with new item j. Past `maxWork` comparisons the middle counts as changed
/// (correct, only less partial).
void MatchDrawLists(std::size_t oldCount, std::size_t newCount,
                    const std::function<bool(std::size_t, std::size_t)>& same,
                    std::vector<char>& oldKept, std::vector<char>& newKept,
                    std::size_t maxWork = std::size_t{1} << 18);

/// Output pixels to draw again, as a few rectangles: rectangles that overlap, or whose bounding
/// box wastes little, merge into it.
class DamageRegion {
  public:
    static constexpr std::size_t kMaxRects = 12;

    void Clear() { _rects.clear(); }
    /// Empty rectangles are ignored.
    void Add(const SDL_Rect& rect);
    bool Empty() const { return _rects.empty(); }
    bool Intersects(const SDL_Rect& rect) const;
    /// Inside one of the rectangles.
    bool Contains(const SDL_Rect& rect) const;
    long long Area() const;
    const std::vector<SDL_Rect>& Rects() const { return _rects; }

  private:
    std::vector<SDL_Rect> _rects;  // never overlapping
};

}  // namespace engine::backend::render
