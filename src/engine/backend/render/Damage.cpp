/*
 * Works out which parts of a picture must be drawn again. MatchDrawLists flags the items two draw
 * lists share, so that the unflagged ones are the changes. DamageRegion collects rectangles: Add
 * merges them until they are few and disjoint, and the queries scan that list. The two halves do
 * not call each other.
 */
#include "engine/backend/render/Damage.h"

#include <algorithm>
#include <cstdint>

namespace engine::backend::render {

void MatchDrawLists(std::size_t oldCount, std::size_t newCount,
                    const std::function<bool(std::size_t, std::size_t)>& same,
                    std::vector<char>& oldKept, std::vector<char>& newKept, std::size_t maxWork) {
    oldKept.assign(oldCount, 0);
    newKept.assign(newCount, 0);
    std::size_t head = 0;
    // Trimming the equal ends keeps the table below small. Old A B C D against new A X C D leaves
    // only B against X, so n and m are both 1.
    while (head < oldCount && head < newCount && same(head, head)) {
        oldKept[head] = newKept[head] = 1;
        ++head;
    }
    std::size_t oldEnd = oldCount, newEnd = newCount;
    // Stopping at `head` keeps an item from being matched twice: with old A and new A A, the
    // single old item is already used by the head.
    while (oldEnd > head && newEnd > head && same(oldEnd - 1, newEnd - 1)) {
        oldKept[--oldEnd] = newKept[--newEnd] = 1;
    }
    const std::size_t n = oldEnd - head, m = newEnd - head;
    if (n == 0 || m == 0 || n * m > maxWork) {
        return;
    }
    // lcs[i][j]: the longest common subsequence of old[head + i..] and new[head + j..].
    std::vector<std::uint32_t> lcs((n + 1) * (m + 1), 0);
    const auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& {
        return lcs[i * (m + 1) + j];
    };
    // Filled from the far corner, because each cell needs its neighbours at i + 1 and j + 1. The
    // extra last row and column stay 0 and stand for an exhausted list.
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            at(i, j) = same(head + i, head + j) ? at(i + 1, j + 1) + 1
                                                : std::max(at(i + 1, j), at(i, j + 1));
        }
    }
    std::size_t i = 0, j = 0;
    while (i < n && j < m) {
        // The count alone does not prove a match. With old A B and new B, at(0, 0) is 1 and at(1,
        // 1) + 1 is 1 too, yet A differs from B; so `same` is asked again, A is skipped and B is
        // kept.
        if (at(i, j) == at(i + 1, j + 1) + 1 && same(head + i, head + j)) {
            oldKept[head + i] = newKept[head + j] = 1;
            ++i, ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
}

namespace {

// Widened before the multiplication, so that large sides do not overflow an int.
long long AreaOf(const SDL_Rect& r) {
    return static_cast<long long>(r.w) * r.h;
}

SDL_Rect Bounding(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

}  // namespace

void DamageRegion::Add(const SDL_Rect& rect) {
    if (rect.w <= 0 || rect.h <= 0) {
        return;
    }
    SDL_Rect grown = rect;
    // Swallow every rectangle the new one overlaps or nearly joins, until none is left:
    // the result stays disjoint.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t k = 0; k < _rects.size(); ++k) {
            const SDL_Rect u = Bounding(grown, _rects[k]);
            const bool overlap = SDL_HasIntersection(&grown, &_rects[k]) == SDL_TRUE;
            // Two 100 by 100 squares with a gap of 20 have a box of 22000 against a limit of 20000
            // * 5 / 4 + 1024 = 26024, so they merge. With a gap of 100 the box is 30000 and they
            // stay apart.
            if (overlap || AreaOf(u) <= (AreaOf(grown) + AreaOf(_rects[k])) * 5 / 4 + 1024) {
                grown = u;
                _rects.erase(_rects.begin() + static_cast<std::ptrdiff_t>(k));
                merged = true;
                // The scan restarts, since the grown rectangle may now reach ones already passed
                // and the erase has shifted the indices.
                break;
            }
        }
    }
    _rects.push_back(grown);
    if (_rects.size() > kMaxRects) {
        // Too many: merge the pair that wastes least.
        std::size_t best = 0, other = 1;
        // -1 means no pair yet; it cannot be a real value, since the box of two disjoint
        // rectangles is at least as large as both together.
        long long waste = -1;
        for (std::size_t a = 0; a < _rects.size(); ++a) {
            for (std::size_t b = a + 1; b < _rects.size(); ++b) {
                const long long w =
                    AreaOf(Bounding(_rects[a], _rects[b])) - AreaOf(_rects[a]) - AreaOf(_rects[b]);
                if (waste < 0 || w < waste) {
                    waste = w, best = a, other = b;
                }
            }
        }
        const SDL_Rect u = Bounding(_rects[best], _rects[other]);
        // `other` is the higher index, so erasing it first leaves `best` valid.
        _rects.erase(_rects.begin() + static_cast<std::ptrdiff_t>(other));
        _rects.erase(_rects.begin() + static_cast<std::ptrdiff_t>(best));
        // The merged box may overlap others, so it goes through Add again. From 13 rectangles two
        // are gone and one comes back, so the limit of 12 holds.
        Add(u);
    }
}

bool DamageRegion::Intersects(const SDL_Rect& rect) const {
    return std::any_of(_rects.begin(), _rects.end(), [&](const SDL_Rect& r) {
        return SDL_HasIntersection(&r, &rect) == SDL_TRUE;
    });
}

// A rectangle covered only by several of them together gives false.
bool DamageRegion::Contains(const SDL_Rect& rect) const {
    return std::any_of(_rects.begin(), _rects.end(), [&](const SDL_Rect& r) {
        return rect.x >= r.x && rect.y >= r.y && rect.x + rect.w <= r.x + r.w &&
               rect.y + rect.h <= r.y + r.h;
    });
}

long long DamageRegion::Area() const {
    long long area = 0;
    // The rectangles are disjoint, so no pixel is counted twice.
    for (const SDL_Rect& r : _rects) {
        area += AreaOf(r);
    }
    return area;
}

}  // namespace engine::backend::render
