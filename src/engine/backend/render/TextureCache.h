#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine::backend::render {

struct CachedTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    int lineSkip = 0;           // text: pixels from one line to the next
    std::uint64_t version = 0;  // textures made in code: the version uploaded
    std::uint64_t serial = 0;   // new for every texture put in: tells pictures apart
    // Sliced sprites: texel columns [flatX0, flatX1) over which every row is one colour, and
    // rows [flatY0, flatY1) over which every column is: stretching along them changes nothing.
    int flatX0 = 0, flatX1 = 0, flatY0 = 0, flatY1 = 0;
};

/// Textures by key (what was rasterised, at which pixel size). An entry not used for a while is
/// freed; when a graphic makes a new texture (its size or text changed), the ones it made before
/// and did not use this frame go at the end of the frame, so animations cannot pile textures up;
/// and past the budget the least recently used go first. Owns its textures; destroy it before
/// the SDL_Renderer.
class TextureCache {
  public:
    static constexpr int kKeepFrames = 30;

    TextureCache() = default;
    ~TextureCache() { Clear(); }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void SetBudget(std::size_t bytes) { _budget = bytes; }

    /// Marks the entry used in this frame; null when absent.
    CachedTexture* Find(const std::string& key);
    /// Takes ownership of the texture (replacing an entry with the same key). `owner` is the
    /// graphic it was made for (only compared, never dereferenced); null for shared textures.
    CachedTexture& Put(const std::string& key, SDL_Texture* texture, int width, int height,
                       const void* owner = nullptr);

    void BeginFrame() {
        ++_frame;
        _createdThisFrame = 0;
    }
    /// Frees stale entries and keeps the rest within the budget (never one used this frame).
    void EndFrame();
    void Clear();

    int Count() const { return static_cast<int>(_entries.size()); }
    std::size_t Bytes() const { return _bytes; }
    int CreatedThisFrame() const { return _createdThisFrame; }

  private:
    struct Entry {
        CachedTexture value;
        std::size_t bytes = 0;
        std::uint64_t lastUsed = 0;
        const void* owner = nullptr;
    };
    void Erase(std::unordered_map<std::string, Entry>::iterator it);

    std::unordered_map<std::string, Entry> _entries;
    std::size_t _bytes = 0;
    std::size_t _budget = 64u << 20;
    std::uint64_t _frame = 0;
    int _createdThisFrame = 0;
    std::uint64_t _nextSerial = 1;
    std::unordered_set<const void*> _ownersWithNewTextures;
};

}  // namespace engine::backend::render
