#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/backend/render/ArtCache.h"
#include "engine/backend/render/Damage.h"
#include "engine/backend/render/FontLocator.h"
#include "engine/backend/render/Mesh.h"
#include "engine/backend/render/TextureCache.h"
#include "engine/core/AppIdentity.h"
#include "engine/scene/Math.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::core {
class Log;
enum class LogType;
}  // namespace engine::core
namespace engine::scene {
class Scene;
}
namespace engine::ui {
class Camera;
class Image;
class RawImage;
class Sprite;
class TextLabel;
}  // namespace engine::ui

namespace engine::backend::render {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(Rgba, Rgba) = default;
};

/// Pixels read back from the renderer, top row first.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    /// Throws std::out_of_range outside the image.
    Rgba At(int x, int y) const;
    /// Throws std::runtime_error when the file cannot be written.
    void SavePng(const std::string& path) const;
};

/// Draws the interface of a scene with SDL2. Art is rasterised at the real pixel size and
/// cached; text goes through SDL2_ttf. Works with any SDL renderer, including the software one
/// on the offscreen video driver. It does not own the SDL_Renderer: destroy this first.
///
/// The camera maps world units to window pixels; when the renderer's output has more pixels
/// than the camera's window (HiDPI), drawing scales up to the output, so input and drawing can
/// use different pixel sizes.
class Renderer {
  public:
    explicit Renderer(SDL_Renderer* renderer, core::Log* log = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    Color BackgroundColor() const { return _background; }
    void SetBackgroundColor(Color color) { _background = color; }

    /// A font file for every label that names none; empty goes back to the search by the
    /// font preference.
    void SetFontPath(std::string path);
    /// What the search for the interface font looks for (the application's identity has it).
    void SetFontPreference(core::FontPreference preference);
    /// The interface font in use (searched on first use); empty when there is none.
    const std::string& FontPath();
    /// The texts' language as fontconfig names it ("ja", "zh-cn"; empty: any): a text with
    /// glyphs the label's font lacks is drawn in a fallback font with this language's forms.
    void SetTextLanguage(std::string language);

    /// Keeps rasterised art in `directory` between runs (empty: nowhere, the default).
    void SetArtCache(std::filesystem::path directory);

    /// Draws every graphic in draw order on the background colour. Does not present.
    ///
    /// On the software renderer the output keeps the last frame, so only the pixels whose
    /// drawing changed are drawn again: the draw list is compared with the last frame's, and
    /// what it covered or covers where it differs is cleared and drawn again under a clip. The
    /// result is the same picture a full redraw gives.
    void Render(scene::Scene& scene, const ui::Camera& camera);

    /// The output rectangles the last Render changed: empty when the picture stayed the same,
    /// the whole output after a full redraw. What to present.
    const std::vector<SDL_Rect>& Damage() const { return _damage; }
    /// True when the last Render drew the whole output.
    bool DrewEverything() const { return _drewEverything; }
    /// The next Render draws everything (the output lost its picture, or another renderer drew
    /// on it).
    void Invalidate() { _previousValid = false; }
    /// Off: every Render draws the whole output (the reference the partial path must match).
    void SetPartialRedraw(bool on) {
        _partialRedraw = on;
        _previousValid = false;
    }

    /// The pixels drawn so far in this frame (call after Render, before presenting: some
    /// renderers lose the picture when presenting). Throws std::runtime_error on failure.
    Screenshot Capture() const;
    /// Capture() written as a PNG file.
    void SaveScreenshot(const std::string& path) const { Capture().SavePng(path); }

    struct FrameStats {
        int drawCalls = 0;          // SDL draw calls made
        int commands = 0;           // in the frame's draw list
        long long drawnPixels = 0;  // the area cleared and drawn again
        int texturesCreated = 0;    // rasterised or uploaded during the frame
        int texturesCached = 0;
        std::size_t textureBytes = 0;
    };
    const FrameStats& LastFrame() const { return _stats; }

    /// Frees every cached texture and font.
    void ClearCaches();

    /// Texel columns [x0, x1) and rows [y0, y1) of a texture.
    struct FlatBands {
        int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    };

  private:
    void DrawImage(const ui::Image& image, float alpha, const Affine2& toPixels);
    void DrawRawImage(const ui::RawImage& image, float alpha, const Affine2& toPixels);
    void DrawText(const ui::TextLabel& label, float alpha, const Affine2& toPixels);
    /// Adds the mesh to the frame's draw list (with the texture, when not null).
    void Submit(const CachedTexture* texture, SDL_ScaleMode scale = SDL_ScaleModeLinear);
    void FillRects();
    void Record(const CachedTexture* texture, SDL_ScaleMode scale, bool fill,
                std::size_t firstVertex, std::size_t vertexCount, std::size_t firstIndex,
                std::size_t indexCount, bool exact, const SDL_Color* fillColor = nullptr);
    /// Compares the draw list with the last frame's and draws what changed.
    void Replay(int outW, int outH);
    void Draw(std::size_t command);
    /// The colour to bake into a texture instead of modulating it while drawing (white when
    /// modulating is cheap); the paint's tint loses what is baked.
    Color TakeTint(Paint& paint) const;
    /// Rasterises at width × height, except while the owner's size changes from frame to
    /// frame (a scale tween): then at the next size step up, so an animation costs a few
    /// rasterisations instead of one a frame. Updates width and height to the texture's size.
    const CachedTexture* SpriteTexture(const ui::Sprite& sprite, int& width, int& height,
                                       Color tint, const void* owner);
    const CachedTexture* CornerTexture(int radiusPx);
    TTF_Font* Font(const FontFace& face);
    /// The face that draws `text`: `primary`, or when it lacks a glyph of the text, an installed
    /// font that has them all (primary again when none has).
    const FontFace& FaceFor(const FontFace& primary, const std::string& text);
    /// The largest size up to `fontPx` at which the text, wrapped at `wrapPx`, is at most
    /// `roomPx` high.
    int WrappedFit(TTF_Font* font, const std::string& face, const std::string& text, int fontPx,
                   int wrapPx, int roomPx);
    /// Frees the surface. With `flat`, finds the flat bands within the ones it holds.
    SDL_Texture* MakeTexture(SDL_Surface* surface, Color tint, FlatBands* flat = nullptr);
    void ReportOnce(const std::string& key, core::LogType type, const std::string& message);

    SDL_Renderer* _renderer;
    core::Log* _log;
    bool _software;
    bool _ttfReady = false;
    Color _background;
    std::string _fontPath;
    core::FontPreference _fontPreference;
    bool _fontSearched = false;
    bool _fontFromSearch = false;
    TextureCache _cache;
    std::unique_ptr<ArtCache> _artCache;
    MeshBuilder _mesh;
    std::unordered_map<std::string, TTF_Font*> _fonts;  // by file and face index
    std::string _textLanguage;
    std::unordered_map<std::string, FontFace> _faceForText;
    std::vector<FontFace> _fallbacks;  // found so far, tried before asking fontconfig again
    std::unordered_map<std::string, int> _wrappedFit;
    std::unordered_set<std::string> _reported;
    struct RequestedSize {
        int width, height;
        std::uint64_t frame;    // last asked for
        std::uint64_t changed;  // when the size last changed
    };
    std::unordered_map<const void*, RequestedSize> _requested;  // owners are only compared
    std::uint64_t _frame = 0;
    std::pair<int, int> _lastOutput{0, 0};
    FrameStats _stats;

    /// One draw call: geometry with or without a texture, or an axis-aligned fill.
    struct Command {
        SDL_Texture* texture = nullptr;
        std::uint64_t serial = 0;  // of the texture: equal serials, equal pictures
        SDL_ScaleMode scale = SDL_ScaleModeLinear;
        bool fill = false;
        bool exact = false;  // clipping it draws the same pixels as drawing it whole
        std::uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        SDL_Rect bounds{};  // output pixels it may touch
        std::uint64_t hash = 0;
    };
    struct DrawList {
        std::vector<Command> commands;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;  // relative to the command's first vertex
        void Clear() {
            commands.clear();
            vertices.clear();
            indices.clear();
        }
    };
    bool Same(const DrawList& a, std::size_t i, const DrawList& b, std::size_t j) const;

    DrawList _list, _previous;
    bool _previousValid = false;
    bool _partialRedraw = true;
    Color _previousBackground;
    std::pair<int, int> _outputSize{0, 0};
    DamageRegion _region;
    std::vector<SDL_Rect> _damage;
    bool _drewEverything = false;
    std::vector<char> _oldKept, _newKept;
};

}  // namespace engine::backend::render

namespace engine::backend {
using render::Renderer;
using render::Screenshot;
}  // namespace engine::backend
