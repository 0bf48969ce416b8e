/*
 * Keeps textures under string keys and adds up their bytes, judging age by a frame number. Find
 * and Put stamp an entry with the current frame; EndFrame compares the stamps with that number to
 * choose what to free, so it belongs after the frame's drawing and before the next BeginFrame.
 * Put, Erase and Clear keep the byte total in step with the map.
 */
#include "engine/backend/render/TextureCache.h"

#include <algorithm>
#include <vector>

namespace engine::backend::render {

CachedTexture* TextureCache::Find(const std::string& key) {
    auto it = _entries.find(key);
    if (it == _entries.end()) {
        return nullptr;
    }
    it->second.lastUsed = _frame;
    return &it->second.value;
}

CachedTexture& TextureCache::Put(const std::string& key, SDL_Texture* texture, int width,
                                 int height, const void* owner) {
    // Destroys the old texture first; overwriting the entry would leak it and leave its bytes
    // counted.
    if (auto it = _entries.find(key); it != _entries.end()) {
        Erase(it);
    }
    Entry entry;
    entry.value = {texture, width, height};
    entry.value.serial = _nextSerial++;
    // Counted at four bytes a pixel: 256 x 128 makes 131072.
    entry.bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    entry.lastUsed = _frame;
    entry.owner = owner;
    if (owner != nullptr) {
        _ownersWithNewTextures.insert(owner);
    }
    _bytes += entry.bytes;
    ++_createdThisFrame;
    return _entries.insert_or_assign(key, entry).first->second.value;
}

void TextureCache::Erase(std::unordered_map<std::string, Entry>::iterator it) {
    SDL_DestroyTexture(it->second.value.texture);
    _bytes -= it->second.bytes;
    _entries.erase(it);
}

void TextureCache::EndFrame() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        auto next = std::next(it);
        const Entry& e = it->second;
        const bool superseded =
            e.lastUsed < _frame && e.owner != nullptr && _ownersWithNewTextures.count(e.owner) > 0;
        // By age alone, an entry last used in frame 10 stays through frame 40 and goes in frame
        // 41.
        if (superseded || e.lastUsed + kKeepFrames < _frame) {
            Erase(it);
        }
        it = next;
    }
    if (_bytes <= _budget) {
        return;
    }
    // Entries used this frame are not listed, so the total may stay above the budget.
    std::vector<std::pair<std::uint64_t, std::string>> byAge;
    for (const auto& [key, entry] : _entries) {
        if (entry.lastUsed < _frame) {
            byAge.emplace_back(entry.lastUsed, key);
        }
    }
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [lastUsed, key] : byAge) {
        if (_bytes <= _budget) {
            break;
        }
        Erase(_entries.find(key));
    }
}

void TextureCache::Clear() {
    for (auto& [key, entry] : _entries) {
        SDL_DestroyTexture(entry.value.texture);
    }
    _entries.clear();
    _bytes = 0;
}

}  // namespace engine::backend::render
