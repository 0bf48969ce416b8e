/*
 * Draws a scene's images, raw images and labels through SDL, redrawing in software only what
 * changed since the last frame. Each graphic becomes a mesh plus a cached texture, which Submit
 * records as commands in _list; nothing reaches SDL's target until Replay compares that list with
 * _previous and draws all of it or just the damaged rectangles. The two lists are then swapped.
 * Textures are keyed by all that decides their pixels, so a draw method builds the key, looks it
 * up and rasterises on a miss. The mesh is shared, so each draw method clears and sets it up
 * first.
 */
#include "engine/backend/render/Renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "engine/backend/render/FontLocator.h"
#include "engine/backend/render/LineBreaks.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/TextLabel.h"

namespace engine::backend::render {

namespace {

// Beyond this a texture costs more memory than any screen needs; larger draws scale up.
constexpr int kMaxTexturePixels = 4096;
// Labels larger than this are drawn at 1024 pixels, which also bounds the size search in
// WrappedFit.
constexpr int kMaxFontPixels = 1024;
// Once this many different keys have been reported, ReportOnce stays silent, so changing texts
// cannot fill the log or the memory.
constexpr std::size_t kMaxReported = 256;
// Alpha below half a step of 8-bit colour draws nothing.
constexpr float kInvisible = 0.5f / 255.f;

bool SoftwareRenderer(SDL_Renderer* renderer) {
    // A null renderer makes SDL_GetRendererInfo fail and gives false. The constructor counts on
    // that, as this runs before its null check.
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

int ClampPixels(float v) {
    // At least one pixel, since a texture of size 0 cannot be created.
    return std::clamp(static_cast<int>(std::lround(v)), 1, kMaxTexturePixels);
}

bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; });
}

/// A white rounded square (2r + 2 pixels a side) whose corners are quarter circles of radius r,
/// antialiased by 4 × 4 supersampling. Its four corners round any rectangle.
SDL_Surface* MakeCornerSurface(int r) {
    // The two extra pixels lie between the arcs, so the arc centres are 2 pixels apart and each
    // corner quarter is exactly r by r texels.
    const int n = 2 * r + 2;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return nullptr;
    }
    const float radius = static_cast<float>(r);
    const float far = static_cast<float>(n) - radius;
    for (int y = 0; y < n; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < n; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    const float px = x + (sx + 0.5f) / 4, py = y + (sy + 0.5f) / 4;
                    // The distance is measured from the nearest arc centre and is 0 along an axis
                    // between them, so the straight edges and the middle come out fully covered.
                    const float dx = std::max({radius - px, 0.f, px - far});
                    const float dy = std::max({radius - py, 0.f, py - far});
                    inside += dx * dx + dy * dy <= radius * radius ? 1 : 0;
                }
            }
            // All 16 samples inside give 255, 8 of them give 127.
            const Uint32 alpha = static_cast<Uint32>(inside * 255 / 16);
            // Transparent pixels are white as well: linear filtering would otherwise mix a dark
            // rim into the edge.
            row[x] = (alpha << 24) | 0x00FFFFFFu;
        }
    }
    return surface;
}

/// Nine quads: the border (local units) keeps its size, edges and centre stretch. `border` is
/// left, bottom, right, top; `uvBorder` the same borders as fractions of the texture.
void AddNineSlice(MeshBuilder& mesh, Rect r, const float (&border)[4], const float (&uvBorder)[4]) {
    float left = border[0], bottom = border[1], right = border[2], top = border[3];
    // A rectangle smaller than its borders shrinks them, keeping their proportions.
    const float fit = std::min({1.f, left + right > 0 ? r.width / (left + right) : 1.f,
                                bottom + top > 0 ? r.height / (bottom + top) : 1.f});
    // With left and right borders of 20 and a width of 30, fit is 0.75 and the borders become 15
    // each. The middle column is then 0 wide and AddQuad drops it.
    left *= fit, bottom *= fit, right *= fit, top *= fit;
    const float xs[4] = {r.xMin, r.xMin + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.yMin, r.yMin + bottom, r.yMax() - top, r.yMax()};
    const float us[4] = {0, uvBorder[0], 1 - uvBorder[2], 1};
    const float vs[4] = {1, 1 - uvBorder[1], uvBorder[3], 0};  // v at each ys: texture rows go down
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // ys runs upwards and the texture's rows downwards, so the quad's top edge at ys[j +
            // 1] takes vs[j + 1] as its v0.
            mesh.AddQuad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                         {us[i], vs[j + 1], us[i + 1], vs[j]});
        }
    }
}

/// The parts of `within` over which an ARGB8888 surface is flat: every row one colour across
/// its columns, every column one colour down its rows. A band that is not flat is left empty.
Renderer::FlatBands FindFlatBands(const SDL_Surface* surface, Renderer::FlatBands within) {
    const auto pixel = [surface](int x, int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                               y * surface->pitch)[x];
    };
    Renderer::FlatBands flat = within;
    // The band comes from rounded border sizes and may reach past the surface; clamping keeps the
    // pixel reads below inside it.
    flat.x0 = std::clamp(flat.x0, 0, surface->w), flat.x1 = std::clamp(flat.x1, 0, surface->w);
    flat.y0 = std::clamp(flat.y0, 0, surface->h), flat.y1 = std::clamp(flat.y1, 0, surface->h);
    // Every row of the surface is tested, not just those in the y band, because the corner and
    // edge quads of a sliced sprite stretch across this band too. Emptying the band also ends the
    // outer loop.
    for (int y = 0; y < surface->h && flat.x1 > flat.x0; ++y) {
        for (int x = flat.x0 + 1; x < flat.x1; ++x) {
            if (pixel(x, y) != pixel(flat.x0, y)) {
                flat.x0 = flat.x1 = 0;
                break;
            }
        }
    }
    for (int x = 0; x < surface->w && flat.y1 > flat.y0; ++x) {
        for (int y = flat.y0 + 1; y < flat.y1; ++y) {
            if (pixel(x, y) != pixel(x, flat.y0)) {
                flat.y0 = flat.y1 = 0;
                break;
            }
        }
    }
    return flat;
}

/// The surface in ARGB8888, the format the software blitter blends fast onto the window's; frees
/// the one it was given. Byte-order RGBA (what SVG and text rasterise to) is swapped in place,
/// several times faster than SDL's general conversion.
SDL_Surface* ToArgb(SDL_Surface* surface) {
    if (surface == nullptr || surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        return surface;
    }
    // Only surfaces that need no lock take the quick path, as it reads the pixels directly. If the
    // new surface cannot be made, the general conversion below is still tried.
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32 && SDL_MUSTLOCK(surface) == 0) {
        SDL_Surface* argb =
            SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (argb != nullptr) {
            for (int y = 0; y < surface->h; ++y) {
                const auto* in = reinterpret_cast<const Uint32*>(
                    static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
                auto* out =
                    reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch);
                for (int x = 0; x < surface->w; ++x) {
                    const Uint32 p = in[x];
                    // Alpha and green stay and the other two bytes change places: 0x80302010
                    // becomes 0x80102030.
                    out[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
                }
            }
            SDL_FreeSurface(surface);
            return argb;
        }
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    // The source is freed even when the conversion failed, so the caller must not touch it after
    // the call in either case.
    SDL_FreeSurface(surface);
    return converted;
}

std::string TintKey(Color tint) {
    // White adds nothing to the key, so an untinted texture has one key whether or not a tint was
    // considered. Alpha is left out because TakeTint leaves it on the vertices.
    if (tint == Color{1, 1, 1, 1}) {
        return {};
    }
    char buffer[16];
    const auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    // Tints that round to the same bytes share one texture. The text takes 7 characters and its
    // terminator, well within the buffer.
    std::snprintf(buffer, sizeof buffer, "|%02x%02x%02x", byte(tint.r), byte(tint.g), byte(tint.b));
    return buffer;
}

}  // namespace

Rgba Screenshot::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        throw std::out_of_range("Pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") is outside the " + std::to_string(width) + " × " +
                                std::to_string(height) + " screenshot.");
    }
    // The cast comes before the multiplication, so the offset is computed in std::size_t rather
    // than in int.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void Screenshot::SavePng(const std::string& path) const {
    // The surface borrows the pixels of `rgba` instead of copying them, and freeing it leaves them
    // alone. SDL's parameter is not const, hence the cast; saving only reads.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height,
                                           32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        throw std::runtime_error("Could not write the screenshot '" + path +
                                 "': " + SDL_GetError());
    }
    // The result is kept so that the surface is freed before a failure throws.
    const int result = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (result != 0) {
        throw std::runtime_error("Could not write the screenshot '" + path +
                                 "': " + IMG_GetError());
    }
}

Renderer::Renderer(SDL_Renderer* renderer, core::Log* log)
    : _renderer(renderer),
      _log(log),
      _software(SoftwareRenderer(renderer)),
      _background(Color::Rgba(244, 237, 224)),
      _mesh(_software) {
    // The members above are initialised before this check runs, so none of their initialisers may
    // depend on a valid renderer.
    if (renderer == nullptr) {
        throw std::invalid_argument(
            "The renderer needs an SDL_Renderer; SDL_CreateRenderer failed earlier.");
    }
    // A failure here is not fatal: Font then returns null for each face and labels are skipped,
    // while images are still drawn.
    _ttfReady = TTF_Init() == 0;
    if (!_ttfReady) {
        ReportOnce("ttf", core::LogType::Error,
                   std::string("SDL_ttf did not start, text will not be drawn: ") + TTF_GetError());
    }
}

// The fonts must be closed before TTF_Quit shuts the library down. The SDL_Renderer is not
// destroyed here; it stays with the caller.
Renderer::~Renderer() {
    ClearCaches();
    if (_ttfReady) {
        TTF_Quit();
    }
}

void Renderer::ClearCaches() {
    _cache.Clear();
    for (auto& [path, font] : _fonts) {
        // A null entry is the memory of a font that did not open. Clearing the map gives such
        // fonts another try.
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
    _fonts.clear();
    _faceForText.clear();
    _fallbacks.clear();
    _wrappedFit.clear();
}

void Renderer::SetArtCache(std::filesystem::path directory) {
    _artCache =
        directory.empty() ? nullptr : std::make_unique<ArtCache>(std::move(directory), _log);
}

// A non-empty path counts as the result of a search, so FontPath returns it as it is. An empty one
// makes the next FontPath call search again.
void Renderer::SetFontPath(std::string path) {
    _fontPath = std::move(path);
    _fontSearched = !_fontPath.empty();
    _fontFromSearch = false;
}

void Renderer::SetFontPreference(core::FontPreference preference) {
    _fontPreference = std::move(preference);
    // Only a font that came from the search is given up; one set through SetFontPath outranks the
    // preference and stays.
    if (_fontSearched && _fontFromSearch) {
        _fontSearched = false;
    }
}

const std::string& Renderer::FontPath() {
    if (!_fontSearched) {
        // The flag is set whatever the search returns, so with no font installed the lookup is not
        // repeated for each label of each frame.
        _fontSearched = true;
        _fontPath = FindInterfaceFont(_fontPreference, _log);
        _fontFromSearch = true;
    }
    return _fontPath;
}

void Renderer::SetTextLanguage(std::string language) {
    if (language != _textLanguage) {
        _textLanguage = std::move(language);
        // Both maps hold choices made for the old language. Open fonts and text textures can stay,
        // because their keys name the face itself.
        _faceForText.clear();
        _fallbacks.clear();
    }
}

void Renderer::ReportOnce(const std::string& key, core::LogType type, const std::string& message) {
    // The limit is tested before the insertion, so the set stops growing at kMaxReported; a key
    // already in it is dropped by the failed insert.
    if (_reported.size() >= kMaxReported || !_reported.insert(key).second) {
        return;
    }
    if (_log != nullptr) {
        _log->Write(type, message);
    } else {
        std::fprintf(stderr, "%s: %s\n", core::LogTypeName(type), message.c_str());
    }
}

// Takes over the surface and frees it on every path. `flat` goes in as the bands to examine and
// comes out with those that really are flat.
SDL_Texture* Renderer::MakeTexture(SDL_Surface* surface, Color tint, FlatBands* flat) {
    if (surface == nullptr) {
        return nullptr;
    }
    surface = ToArgb(surface);
    if (surface == nullptr) {
        return nullptr;
    }
    if (!(tint == Color{1, 1, 1, 1})) {
        // The factors run to 256, not 255, so that a channel of 1 leaves the value as it was after
        // the shift by 8. At 0.5 the factor is 128 and 200 becomes 100. Alpha is not touched.
        const Uint32 r = std::lround(std::clamp(tint.r, 0.f, 1.f) * 256),
                     g = std::lround(std::clamp(tint.g, 0.f, 1.f) * 256),
                     b = std::lround(std::clamp(tint.b, 0.f, 1.f) * 256);
        for (int y = 0; y < surface->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                                  y * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                const Uint32 p = row[x];
                row[x] = (p & 0xFF000000u) | ((((p >> 16) & 0xFF) * r >> 8) << 16) |
                         ((((p >> 8) & 0xFF) * g >> 8) << 8) | ((p & 0xFF) * b >> 8);
            }
        }
    }
    // The bands are examined while the pixels are still in the surface, which is freed right after
    // the upload.
    if (flat != nullptr) {
        *flat = FindFlatBands(surface, *flat);
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    SDL_FreeSurface(surface);
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

// Splits the tint in two for the software renderer: the colour is returned for baking into the
// texture, and `paint` keeps just the alpha. It must run before SetPaint, which copies the paint.
// On other renderers the whole tint stays on the vertices and white is returned, so one texture
// serves all tints.
Color Renderer::TakeTint(Paint& paint) const {
    if (!_software) {
        return {1, 1, 1, 1};
    }
    // Modulating colour makes the software blitter several times slower; a texture per tint
    // costs a rasterisation when the tint changes, which is rare.
    const Color baked{paint.tint.r, paint.tint.g, paint.tint.b, 1};
    paint.tint = {1, 1, 1, paint.tint.a};
    return baked;
}

void Renderer::Render(scene::Scene& scene, const ui::Camera& camera) {
    _stats = {};
    _cache.BeginFrame();

    int outW = camera.WidthPx(), outH = camera.HeightPx();
    // If SDL cannot tell the output size, or gives an empty one, the camera's size stands in and
    // kx and ky become 1.
    if (SDL_GetRendererOutputSize(_renderer, &outW, &outH) != 0 || outW <= 0 || outH <= 0) {
        outW = camera.WidthPx();
        outH = camera.HeightPx();
    }
    // A new window size is no animation: the first frame after a resize is drawn sharp.
    if (outW != _lastOutput.first || outH != _lastOutput.second) {
        // With its record gone, each graphic is treated as new by SpriteTexture and is not taken
        // to be moving.
        _requested.clear();
        _lastOutput = {outW, outH};
    }
    // Room for three screens of art: the working set of a screen change fits.
    _cache.SetBudget(
        std::max<std::size_t>(32u << 20, static_cast<std::size_t>(outW) * outH * 4 * 3));

    _list.Clear();
    // Output pixels per camera pixel: an output of 2560 for a camera width of 1280 gives 2.
    const float kx = static_cast<float>(outW) / camera.WidthPx();
    const float ky = static_cast<float>(outH) / camera.HeightPx();
    const float s = camera.PixelsPerWorldUnit();
    // The minus turns the world's upward y into the output's downward y, and the translation puts
    // the world's origin in the middle of the output.
    const Affine2 worldToPixels{
        s * kx, 0, 0, -s * ky, camera.WidthPx() / 2.f * kx, camera.HeightPx() / 2.f * ky};

    // Drawing reads the graphics in place: nothing they call may change the tree under it.
    const auto lock = scene.LockStructure("renders");
    for (const ui::DrawItem& item : ui::CollectDrawItems(scene)) {
        // A graphic's own alpha and that of its groups are combined here, once. The draw methods
        // overwrite the alpha of the graphic's colour with this product, so it is not applied
        // twice.
        const float alpha = item.groupAlpha * item.graphic->Alpha();
        if (alpha < kInvisible) {
            continue;
        }
        // The right-hand transform acts first: local to world, then world to pixels.
        const Affine2 toPixels = worldToPixels * item.graphic->Transform().LocalToWorld();
        // A graphic of none of these three types draws nothing. Items are recorded in the order
        // given, and later ones cover earlier ones.
        if (const auto* image = dynamic_cast<const ui::Image*>(item.graphic)) {
            DrawImage(*image, alpha, toPixels);
        } else if (const auto* label = dynamic_cast<const ui::TextLabel*>(item.graphic)) {
            DrawText(*label, alpha, toPixels);
        } else if (const auto* raw = dynamic_cast<const ui::RawImage*>(item.graphic)) {
            DrawRawImage(*raw, alpha, toPixels);
        }
    }
    Replay(outW, outH);
    // This frame's list becomes the one that the next frame compares with. The older list's
    // storage is reused once it has been cleared at the start of the next Render.
    std::swap(_list, _previous);

    _stats.texturesCreated = _cache.CreatedThisFrame();
    _cache.EndFrame();
    ++_frame;
    if (_requested.size() > 4096) {
        // After frame 10 the counter is 11, and entries last asked for in frame 8 or earlier go.
        // Below the size limit they may stay, as the owner address serves as a key and is not
        // followed.
        std::erase_if(_requested,
                      [this](const auto& entry) { return entry.second.frame + 2 < _frame; });
    }
    _stats.texturesCached = _cache.Count();
    _stats.textureBytes = _cache.Bytes();
}

// Turns the finished mesh into commands. It has to be called before the mesh is cleared, and once
// per texture, because each command has a single one.
void Renderer::Submit(const CachedTexture* texture, SDL_ScaleMode scale) {
    if (_mesh.Empty()) {
        return;
    }
    if (texture == nullptr && _software && _mesh.AxisAligned()) {
        FillRects();
        return;
    }
    const auto& v = _mesh.Vertices();
    const auto& i = _mesh.Indices();
    // A whole mesh in one command, marked as not exact: it may not be clipped in part. With a
    // hardware renderer the mark has no effect, as Replay redraws everything there.
    if (!_software || !_mesh.AxisAligned()) {
        Record(texture, scale, false, 0, v.size(), 0, i.size(), false);
        return;
    }
    // Quads one by one: each is an exact blit when its texels map one to one onto pixels, and
    // a change elsewhere then draws only the quads it touches.
    for (std::size_t q = 0; q + 3 < v.size(); q += 4) {
        // Different corner colours mean interpolation over triangles, and a clipped triangle can
        // sample differently from a whole one. Such a quad does not count as exact.
        bool exact = v[q].color.r == v[q + 2].color.r && v[q].color.g == v[q + 2].color.g &&
                     v[q].color.b == v[q + 2].color.b && v[q].color.a == v[q + 2].color.a &&
                     std::memcmp(&v[q].color, &v[q + 1].color, sizeof(SDL_Color)) == 0 &&
                     std::memcmp(&v[q].color, &v[q + 3].color, sizeof(SDL_Color)) == 0;
        if (texture != nullptr) {
            // Along each axis: one texel to a pixel, or stretched within a flat band. The blit
            // takes the texels [floor(lo), floor(hi)) (see MeshBuilder::SnapToTexels).
            const auto axisExact = [](float t0, float t1, float p0, float p1, int texels, int flat0,
                                      int flat1) {
                const float lo = std::min(t0, t1) * texels, hi = std::max(t0, t1) * texels;
                // The tolerance absorbs the 0.001 texel that SnapToTexels adds. A span of 64
                // texels on 64 pixels passes, while 64 on 80 passes only inside a flat band, where
                // each texel has the same colour anyway.
                return std::abs((hi - lo) - std::abs(p1 - p0)) < 0.05f ||
                       (flat1 > flat0 && std::floor(lo) >= flat0 && std::floor(hi) <= flat1);
            };
            exact =
                exact &&
                axisExact(v[q].tex_coord.x, v[q + 2].tex_coord.x, v[q].position.x,
                          v[q + 2].position.x, texture->width, texture->flatX0, texture->flatX1) &&
                axisExact(v[q].tex_coord.y, v[q + 2].tex_coord.y, v[q].position.y,
                          v[q + 2].position.y, texture->height, texture->flatY0, texture->flatY1);
        }
        // AddQuad leaves four vertices and six indices per quad, so the third quad starts at
        // vertex 8 and index 12.
        Record(texture, scale, false, q, 4, q / 4 * 6, 6, exact);
    }
}

void Renderer::FillRects() {
    // Opaque rectangles are filled without blending: several times faster in software. The
    // first graphic of a frame (typically a full-screen backdrop) lies on the plain background
    // colour, so its blend can be worked out here once instead of per pixel.
    const auto byte = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    const SDL_Color under{byte(_background.r), byte(_background.g), byte(_background.b), 255};
    // Read before the loop, so every quad of the first graphic is mixed with the background, not
    // just its first. That is right as long as the quads of one mesh do not overlap.
    const bool onBackground = _list.commands.empty();
    const auto& v = _mesh.Vertices();
    for (std::size_t q = 0; q + 3 < v.size(); q += 4) {
        // The first vertex speaks for the whole rectangle, which requires uniform quads; the
        // strips made by MeshBuilder are.
        SDL_Color c = v[q].color;
        if (onBackground && c.a != 255) {
            const auto mix = [a = c.a](Uint8 top, Uint8 bottom) {
                // The 127 rounds to nearest: 255 over 0 at alpha 128 gives (32640 + 127) / 255 =
                // 128. The result is opaque, so Draw can fill it without blending.
                return static_cast<Uint8>((top * a + bottom * (255 - a) + 127) / 255);
            };
            c = {mix(c.r, under.r), mix(c.g, under.g), mix(c.b, under.b), 255};
        }
        Record(nullptr, SDL_ScaleModeLinear, true, q, 4, q / 4 * 6, 6, true, &c);
    }
}

// Copies part of the mesh into _list, because the mesh is cleared for the next graphic long before
// Replay draws. A fill colour, if given, replaces the colour of the copied vertices.
void Renderer::Record(const CachedTexture* texture, SDL_ScaleMode scale, bool fill,
                      std::size_t firstVertex, std::size_t vertexCount, std::size_t firstIndex,
                      std::size_t indexCount, bool exact, const SDL_Color* fillColor) {
    const auto& v = _mesh.Vertices();
    const auto& idx = _mesh.Indices();
    Command c;
    c.texture = texture != nullptr ? texture->texture : nullptr;
    // The serial tells textures apart where the pointer cannot: a new texture may be given the
    // address of a destroyed one. Commands without a texture have 0.
    c.serial = texture != nullptr ? texture->serial : 0;
    c.scale = scale;
    c.fill = fill;
    c.exact = exact;
    c.firstVertex = static_cast<std::uint32_t>(_list.vertices.size());
    c.vertexCount = static_cast<std::uint32_t>(vertexCount);
    c.firstIndex = static_cast<std::uint32_t>(_list.indices.size());
    c.indexCount = static_cast<std::uint32_t>(indexCount);
    // The bounds start inside out, so the first vertex sets all four of them.
    float xMin = 1e9f, yMin = 1e9f, xMax = -1e9f, yMax = -1e9f;
    for (std::size_t k = firstVertex; k < firstVertex + vertexCount; ++k) {
        SDL_Vertex vertex = v[k];
        if (fillColor != nullptr) {
            vertex.color = *fillColor;
        }
        _list.vertices.push_back(vertex);
        xMin = std::min(xMin, vertex.position.x), xMax = std::max(xMax, vertex.position.x);
        yMin = std::min(yMin, vertex.position.y), yMax = std::max(yMax, vertex.position.y);
    }
    for (std::size_t k = firstIndex; k < firstIndex + indexCount; ++k) {
        // Indices are made relative to the command's own first vertex, as Draw passes SDL a
        // pointer to it: 8, 9, 10 become 0, 1, 2. It also lets equal quads compare equal wherever
        // they stood in their meshes.
        _list.indices.push_back(idx[k] - static_cast<int>(firstVertex));
    }
    // A pixel of margin: rounding in the blitters never reaches past it.
    const auto lo = [](float p) { return static_cast<int>(std::max(-1e6f, std::floor(p))) - 1; };
    // The limit comes before the cast because converting a float beyond the range of int is
    // undefined. A quad from x = 10 to 20 gets bounds from 9 to 21, a width of 12.
    const auto hi = [](float p) { return static_cast<int>(std::min(1e6f, std::ceil(p))) + 1; };
    c.bounds = {lo(xMin), lo(yMin), hi(xMax) - lo(xMin), hi(yMax) - lo(yMin)};
    // FNV-1a over everything that decides the pixels.
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t k = 0; k < size; ++k) {
            h = (h ^ bytes[k]) * 1099511628211ull;
        }
    };
    mix(&c.serial, sizeof c.serial);
    // Scale mode and fill share one number without clashing: the fill takes the lowest bit, the
    // mode the ones above.
    const int flags = static_cast<int>(c.scale) * 2 + (c.fill ? 1 : 0);
    mix(&flags, sizeof flags);
    // The vertices and indices are hashed from the list, after the copy, so that a replaced fill
    // colour and the relative indices count.
    mix(_list.vertices.data() + c.firstVertex, c.vertexCount * sizeof(SDL_Vertex));
    mix(_list.indices.data() + c.firstIndex, c.indexCount * sizeof(int));
    c.hash = h;
    _list.commands.push_back(c);
}

bool Renderer::Same(const DrawList& a, std::size_t i, const DrawList& b, std::size_t j) const {
    const Command& x = a.commands[i];
    const Command& y = b.commands[j];
    // The hash rejects nearly all different pairs at once; the bytes are still compared, since two
    // different commands may share a hash. SDL_Vertex has no padding, so memcmp sees nothing but
    // real values.
    return x.hash == y.hash && x.serial == y.serial && x.scale == y.scale && x.fill == y.fill &&
           x.vertexCount == y.vertexCount && x.indexCount == y.indexCount &&
           std::memcmp(a.vertices.data() + x.firstVertex, b.vertices.data() + y.firstVertex,
                       x.vertexCount * sizeof(SDL_Vertex)) == 0 &&
           std::memcmp(a.indices.data() + x.firstIndex, b.indices.data() + y.firstIndex,
                       x.indexCount * sizeof(int)) == 0;
}

void Renderer::Draw(std::size_t index) {
    const Command& c = _list.commands[index];
    const SDL_Vertex* v = _list.vertices.data() + c.firstVertex;
    if (c.fill) {
        const SDL_Color color = v[0].color;
        // Vertices 0 and 2 are the top-left and bottom-right corners in the order that Emit
        // demands.
        const SDL_FRect rect{v[0].position.x, v[0].position.y, v[2].position.x - v[0].position.x,
                             v[2].position.y - v[0].position.y};
        // The draw blend mode is state of the SDL_Renderer and is left over from the last fill or
        // clear, so it is set for each fill.
        SDL_SetRenderDrawBlendMode(_renderer,
                                   color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(_renderer, &rect);
        ++_stats.drawCalls;
        return;
    }
    if (c.texture != nullptr) {
        // The scale mode belongs to the texture, not to the draw call, so it is set again each
        // time.
        SDL_SetTextureScaleMode(c.texture, c.scale);
    }
    if (SDL_RenderGeometry(_renderer, c.texture, v, static_cast<int>(c.vertexCount),
                           _list.indices.data() + c.firstIndex,
                           static_cast<int>(c.indexCount)) != 0) {
        // One key for all failures: the same error would otherwise be logged for many commands in
        // each frame. A failed command is left out of the draw count.
        ReportOnce("geometry", core::LogType::Error,
                   std::string("SDL_RenderGeometry failed: ") + SDL_GetError());
        return;
    }
    ++_stats.drawCalls;
}

// Decides how much to redraw and does it. Damage is gathered from commands that vanished and
// commands that are new, widened until no inexact command is cut, and given up for a full redraw
// when it grows too large. _damage ends up with the rectangles that were painted.
void Renderer::Replay(int outW, int outH) {
    const SDL_Rect output{0, 0, outW, outH};
    _stats.commands = static_cast<int>(_list.commands.size());
    for (Command& c : _list.commands) {
        SDL_Rect clipped{};
        // Bounds are cut to the output so that the invisible part of a graphic adds no damage; a
        // command wholly outside gets an empty rectangle.
        if (SDL_IntersectRect(&c.bounds, &output, &clipped) != SDL_TRUE) {
            clipped = {0, 0, 0, 0};
        }
        c.bounds = clipped;
    }
    // A partial redraw builds on what the last frame left in the target, so a first frame, a new
    // size, a new background colour or a renderer other than the software one means drawing
    // everything.
    bool full = !_partialRedraw || !_software || !_previousValid ||
                _outputSize != std::pair{outW, outH} || !(_previousBackground == _background);
    _region.Clear();
    if (!full) {
        MatchDrawLists(
            _previous.commands.size(), _list.commands.size(),
            [this](std::size_t i, std::size_t j) { return Same(_previous, i, _list, j); }, _oldKept,
            _newKept);
        for (std::size_t i = 0; i < _previous.commands.size(); ++i) {
            if (!_oldKept[i]) {
                // Where an old command is gone or has moved away, what lies beneath it must be
                // painted again. The new bounds are added below, so a moved graphic damages both
                // places.
                _region.Add(_previous.commands[i].bounds);
            }
        }
        for (std::size_t j = 0; j < _list.commands.size(); ++j) {
            if (!_newKept[j]) {
                _region.Add(_list.commands[j].bounds);
            }
        }
        // A stretched blit or a triangle clipped in part samples differently from the whole:
        // such a command is drawn whole or not at all.
        bool settled = false;
        // Adding one command's bounds can make the region cut another, hence the repetition. Eight
        // passes bound the work, and if the region still grows in the last one, everything is
        // redrawn.
        for (int pass = 0; pass < 8 && !settled; ++pass) {
            settled = true;
            for (const Command& c : _list.commands) {
                // Exact commands are left out: clipping them gives the same pixels as drawing them
                // whole.
                if (!c.exact && _region.Intersects(c.bounds) && !_region.Contains(c.bounds)) {
                    _region.Add(c.bounds);
                    settled = false;
                }
            }
        }
        // Past half the output one full redraw is cheaper than clipped ones.
        full = !settled || _region.Area() * 2 > static_cast<long long>(outW) * outH;
    }
    // From here on these values describe the frame being drawn, for the comparison in the next
    // call; they must not be set before the tests above have read the old ones.
    _previousValid = true;
    _outputSize = {outW, outH};
    _previousBackground = _background;
    _drewEverything = full;
    _damage.clear();

    const auto byte = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    const auto clear = [&](const SDL_Rect* rect) {
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, byte(_background.r), byte(_background.g),
                               byte(_background.b), 255);
        // SDL_RenderClear ignores the clip rectangle and would wipe the parts that are to be kept,
        // so a single dirty rectangle is filled instead.
        if (rect == nullptr) {
            SDL_RenderClear(_renderer);
        } else {
            SDL_RenderFillRect(_renderer, rect);
        }
    };
    if (full) {
        // A clip rectangle left on the renderer would cut the commands drawn below.
        SDL_RenderSetClipRect(_renderer, nullptr);
        clear(nullptr);
        for (std::size_t k = 0; k < _list.commands.size(); ++k) {
            Draw(k);
        }
        _damage.push_back(output);
        _stats.drawnPixels = static_cast<long long>(outW) * outH;
        return;
    }
    // Each dirty rectangle is built up from the bare background with all commands that touch it,
    // in list order, so that the layers and their blending come out as in a full redraw. A command
    // that touches two rectangles is drawn twice, so drawCalls can exceed the number of commands.
    for (const SDL_Rect& dirty : _region.Rects()) {
        SDL_Rect rect{};
        if (SDL_IntersectRect(&dirty, &output, &rect) != SDL_TRUE) {
            continue;
        }
        SDL_RenderSetClipRect(_renderer, &rect);
        clear(&rect);
        for (std::size_t k = 0; k < _list.commands.size(); ++k) {
            if (SDL_HasIntersection(&_list.commands[k].bounds, &rect) == SDL_TRUE) {
                Draw(k);
            }
        }
        _damage.push_back(rect);
        _stats.drawnPixels += static_cast<long long>(rect.w) * rect.h;
    }
    // The clip is lifted so that whatever draws on this renderer next is not confined to the last
    // rectangle.
    SDL_RenderSetClipRect(_renderer, nullptr);
}

namespace {

/// Sizes in steps of a quarter octave (about 19 %), rounded up so that drawing only shrinks.
constexpr std::uint64_t kSettleFrames = 8;
// Marks a size that has not changed so far. It needs its own test in SpriteTexture: adding
// kSettleFrames to it wraps round to 7 and would make the first frames count as moving.
constexpr std::uint64_t kNever = ~std::uint64_t{0};

int SizeStepUp(int pixels) {
    // For 100 pixels the logarithm is about 6.64, which rounds up to 6.75 and gives 108. All sizes
    // from 91 to 107 end there, so a tween through them needs one texture.
    const double step = std::ceil(std::log2(std::max(pixels, 1)) * 4) / 4;
    return std::max(pixels, static_cast<int>(std::ceil(std::exp2(step))));
}

}  // namespace

// `width` and `height` go in as the size wanted and come out as the size rasterised, which can be
// larger for a moving graphic or smaller for a huge one. The caller gives the new values to the
// mesh. Null means the sprite could not be rasterised.
const CachedTexture* Renderer::SpriteTexture(const ui::Sprite& sprite, int& width, int& height,
                                             Color tint, const void* owner) {
    // Without an owner there is no history to compare with, and the size is used as asked.
    if (owner != nullptr) {
        // A graphic seen for the first time starts with kNever, so it is drawn at its exact size
        // at once.
        auto [it, added] =
            _requested.try_emplace(owner, RequestedSize{width, height, _frame, kNever});
        RequestedSize& last = it->second;
        if (!added && (last.width != width || last.height != height)) {
            // A change in frame 100 counts as movement up to frame 107; from frame 108 on the
            // exact size is used again.
            last.changed = _frame;
        }
        last.width = width;
        last.height = height;
        last.frame = _frame;
        // Whole-pixel sizes of a slow tween change every few frames: it counts as moving until
        // the size has held for a while.
        if (last.changed != kNever && _frame < last.changed + kSettleFrames) {
            width = SizeStepUp(width);
            height = SizeStepUp(height);
        }
    }
    // Art far larger than the output (a leaf zoomed in for the intro) is rasterised at most at
    // one and a half times the output and drawn stretched: its pixels are never all on screen.
    const float cap = std::min(1.5f * _lastOutput.first / std::max(width, 1),
                               1.5f * _lastOutput.second / std::max(height, 1));
    // For an output of 1280 × 720 and art of 3840 × 1080 the cap is 0.5, from the width, and the
    // art is rasterised at 1920 × 540. One factor for both sides keeps the proportions.
    if (_lastOutput.first > 0 && cap < 1) {
        width = std::max(1, static_cast<int>(width * cap));
        height = std::max(1, static_cast<int>(height * cap));
    }
    // The key is built after the size has been stepped and capped, so that requests which end at
    // the same size find the same texture.
    const std::string key = "svg|" + sprite.Id() + "|" + std::to_string(width) + "x" +
                            std::to_string(height) + TintKey(tint);
    if (const CachedTexture* cached = _cache.Find(key)) {
        return cached;
    }
    const std::string svg = sprite.SvgForPixelSize(width, height);
    // The art cache is asked with the SVG text and the size, and spares the rasterisation when it
    // has that picture. It is reached just on a miss in the texture cache.
    SDL_Surface* surface = _artCache != nullptr ? _artCache->Load(svg, width, height) : nullptr;
    if (surface == nullptr) {
        // The stream reads straight from `svg` without a copy, so the string has to outlive it.
        // IMG_LoadSizedSVG_RW does not close the stream, hence the explicit close below.
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        surface = ToArgb(rw != nullptr ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr);
        if (rw != nullptr) {
            SDL_RWclose(rw);
        }
        // Stored before MakeTexture bakes in the tint, so one stored picture serves all tints of
        // the sprite.
        if (surface != nullptr && _artCache != nullptr) {
            _artCache->Store(svg, *surface);
        }
    }
    // A sliced sprite's middle bands stretch: knowing they are flat lets a partial redraw clip
    // them.
    FlatBands flat;
    const ui::SpriteBorder border = sprite.Border();
    const bool sliced = !border.IsZero() && sprite.Size().x > 0 && sprite.Size().y > 0;
    if (sliced) {
        const float sx = width / sprite.Size().x, sy = height / sprite.Size().y;
        // Rounding inwards keeps out a texel partly covered by a border. With a left and right
        // border of 10 on a sprite 100 wide, rasterised at 125, the band runs from 13 to 112.
        flat = {static_cast<int>(std::ceil(border.left * sx)),
                static_cast<int>(std::floor(width - border.right * sx)),
                static_cast<int>(std::ceil(border.top * sy)),
                static_cast<int>(std::floor(height - border.bottom * sy))};
    }
    // The surface is gone after this call, whether or not a texture came back.
    SDL_Texture* texture = MakeTexture(surface, tint, sliced ? &flat : nullptr);
    if (texture == nullptr) {
        ReportOnce("svg|" + sprite.Id(), core::LogType::Error,
                   "Sprite '" + sprite.Id() + "' could not be rasterised at " +
                       std::to_string(width) + " × " + std::to_string(height) +
                       " pixels: " + IMG_GetError());
        return nullptr;
    }
    CachedTexture& cached = _cache.Put(key, texture, width, height, owner);
    // For a sprite without borders the bands keep their default values; for a sliced one they are
    // those that MakeTexture found to be flat.
    cached.flatX0 = flat.x0, cached.flatX1 = flat.x1, cached.flatY0 = flat.y0,
    cached.flatY1 = flat.y1;
    return &cached;
}

const CachedTexture* Renderer::CornerTexture(int radiusPx) {
    // The radius alone is the key: the picture is white and takes its colour from the vertices, so
    // rounded rectangles of all colours share it.
    const std::string key = "corner|" + std::to_string(radiusPx);
    if (const CachedTexture* cached = _cache.Find(key)) {
        return cached;
    }
    SDL_Texture* texture = MakeTexture(MakeCornerSurface(radiusPx), {1, 1, 1, 1});
    if (texture == nullptr) {
        ReportOnce("corner", core::LogType::Error,
                   std::string("Could not make a rounded-corner texture: ") + SDL_GetError());
        return nullptr;
    }
    // Must agree with the side length in MakeCornerSurface, as the cache is told this size rather
    // than reading it from the texture.
    const int n = 2 * radiusPx + 2;
    return &_cache.Put(key, texture, n, n);
}

// Draws an image in one of three ways: without a sprite as a plain or rounded rectangle, with a
// bordered sprite of the sliced type as nine quads, otherwise as one quad with the sprite
// stretched or fitted.
void Renderer::DrawImage(const ui::Image& image, float alpha, const Affine2& toPixels) {
    const Rect rect = image.Transform().GetRect();
    const AlphaProfile profile = AlphaProfile::FromMaterial(image.GetMaterial().get());
    Paint paint;
    paint.tint = image.GetColor();
    paint.tint.a = alpha;
    // The paint, and the mesh's copy of it, point to this local profile, so quads may be added
    // only while it is alive. Each draw method sets a paint of its own before its first quad.
    paint.profile = &profile;
    paint.profileBottom = rect.yMin;
    paint.profileTop = rect.yMax();

    _mesh.Clear();
    _mesh.SetTransform(toPixels);
    const Vector2 scale = _mesh.Scale();
    const auto& sprite = image.GetSprite();

    if (!sprite) {
        _mesh.SetPaint(paint);
        // More than half the shorter side would make the corner quads overlap.
        const float radius = std::min({image.CornerRadius(), rect.width / 2, rect.height / 2});
        // Rounded up, so that the corner texture is at least as large as it is drawn. The upper
        // limit of 2047 gives a texture of exactly 4096 pixels a side.
        const int radiusPx =
            std::min(static_cast<int>(std::ceil(radius * std::max(scale.x, scale.y))),
                     kMaxTexturePixels / 2 - 1);
        if (radiusPx >= 1) {
            // Four antialiased corners from one small texture; the rest is plain fills.
            const CachedTexture* corner = CornerTexture(radiusPx);
            if (corner == nullptr) {
                return;
            }
            _mesh.SetTextureSize(2 * radiusPx + 2, 2 * radiusPx + 2);
            // The share of the texture that one quarter circle takes up: at a radius of 10 it is
            // 10 of 22 texels.
            const float uv = radiusPx / (2.f * radiusPx + 2);
            const float r = radius;
            _mesh.AddQuad({rect.xMin, rect.yMax() - r, r, r}, {0, 0, uv, uv});
            _mesh.AddQuad({rect.xMax() - r, rect.yMax() - r, r, r}, {1 - uv, 0, 1, uv});
            _mesh.AddQuad({rect.xMin, rect.yMin, r, r}, {0, 1 - uv, uv, 1});
            _mesh.AddQuad({rect.xMax() - r, rect.yMin, r, r}, {1 - uv, 1 - uv, 1, 1});
            Submit(corner);
            // The fills need a new batch because they have no texture. Clear also resets the
            // texture size, so their coordinates are not snapped, while transform and paint remain
            // in force.
            _mesh.Clear();
            // A strip between the upper corners, the full-width middle and a strip between the
            // lower corners. They meet without overlapping, which a translucent colour would show
            // as a darker band.
            _mesh.AddQuad({rect.xMin + r, rect.yMax() - r, rect.width - 2 * r, r});
            _mesh.AddQuad({rect.xMin, rect.yMin + r, rect.width, rect.height - 2 * r});
            _mesh.AddQuad({rect.xMin + r, rect.yMin, rect.width - 2 * r, r});
        } else {
            _mesh.AddQuad(rect);
        }
        Submit(nullptr);
        return;
    }

    // Comes before SetPaint, so that the mesh gets the paint without the colour that goes into the
    // texture; the other way round the colour would be applied twice.
    const Color tint = TakeTint(paint);
    _mesh.SetPaint(paint);
    const Vector2 spriteSize = sprite->Size();
    if (image.Type() == ui::ImageType::Sliced && !sprite->Border().IsZero()) {
        // The whole sprite at the drawing scale: its corners come out at their own size.
        int w = ClampPixels(spriteSize.x * scale.x);
        int h = ClampPixels(spriteSize.y * scale.y);
        const CachedTexture* texture = SpriteTexture(*sprite, w, h, tint, &image);
        if (texture == nullptr) {
            return;
        }
        // These are the sizes SpriteTexture settled on, not the ones asked for; snapping and the
        // exactness test depend on the real texel count.
        _mesh.SetTextureSize(w, h);
        const ui::SpriteBorder b = sprite->Border();
        // The order left, bottom, right, top is the one AddNineSlice unpacks.
        const float border[4] = {b.left, b.bottom, b.right, b.top};
        const float uvBorder[4] = {b.left / spriteSize.x, b.bottom / spriteSize.y,
                                   b.right / spriteSize.x, b.top / spriteSize.y};
        AddNineSlice(_mesh, rect, border, uvBorder);
        Submit(texture);
        return;
    }

    Rect drawn = rect;
    if (image.PreserveAspect() && rect.width > 0 && rect.height > 0) {
        // A square sprite of 50 in a rectangle of 200 × 100 gets the smaller factor, 2: it is
        // drawn 100 × 100 and starts 50 units from the left edge.
        const float fit = std::min(rect.width / spriteSize.x, rect.height / spriteSize.y);
        const Vector2 size{spriteSize.x * fit, spriteSize.y * fit};
        drawn = {rect.xMin + (rect.width - size.x) / 2, rect.yMin + (rect.height - size.y) / 2,
                 size.x, size.y};
    }
    // Asks the mesh for the size it will really cover after rounding, so that a sprite at rest has
    // one texel per pixel and can be blitted exactly.
    const Vector2 px = _mesh.PixelSize(drawn);
    if (px.x < 1 || px.y < 1) {
        return;
    }
    int w = ClampPixels(px.x), h = ClampPixels(px.y);
    const CachedTexture* texture = SpriteTexture(*sprite, w, h, tint, &image);
    if (texture == nullptr) {
        return;
    }
    _mesh.SetTextureSize(w, h);
    _mesh.AddQuad(drawn);
    Submit(texture);
}

// Draws a texture supplied by the program. Its colour stays on the vertices in software too:
// TakeTint is not used here, since the texels are uploaded as they are.
void Renderer::DrawRawImage(const ui::RawImage& image, float alpha, const Affine2& toPixels) {
    const auto& source = image.GetTexture();
    if (!source) {
        return;
    }
    const std::string key = "raw|" + std::to_string(source->Id());
    CachedTexture* cached = _cache.Find(key);
    // The id finds the texture and the version tells whether its content has changed since the
    // upload. An unchanged one is not uploaded again.
    if (cached == nullptr || cached->version != source->Version()) {
        SDL_Texture* texture =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                              source->Width(), source->Height());
        const std::vector<std::uint8_t> texels = source->RgbaTopDown();
        if (texture == nullptr ||
            SDL_UpdateTexture(texture, nullptr, texels.data(), source->Width() * 4) != 0) {
            ReportOnce("raw", core::LogType::Error,
                       std::string("Could not upload a texture: ") + SDL_GetError());
            // Not in the cache yet, so nothing else would destroy it.
            if (texture != nullptr) {
                SDL_DestroyTexture(texture);
            }
            return;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        cached = &_cache.Put(key, texture, source->Width(), source->Height());
        // The version is set on the cache's entry after Put; without it the texture would be
        // uploaded again in the next frame.
        cached->version = source->Version();
    }
    const SDL_ScaleMode scale =
        source->Filter() == ui::FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    const Rect rect = image.Transform().GetRect();
    const Rect uv = image.UvRect();
    Color tint = image.GetColor();
    tint.a = alpha;
    const AlphaProfile profile = AlphaProfile::FromMaterial(image.GetMaterial().get());
    Paint paint;
    paint.tint = tint;
    paint.profile = &profile;
    paint.profileBottom = rect.yMin;
    paint.profileTop = rect.yMax();
    _mesh.Clear();
    _mesh.SetTransform(toPixels);
    _mesh.SetPaint(paint);
    _mesh.SetTextureSize(source->Width(), source->Height());
    // The image's rectangle counts v from the bottom, the mesh from the top. The lowest quarter,
    // from 0 to 0.25, becomes v0 = 0.75 and v1 = 1.
    _mesh.AddQuad(rect, {uv.xMin, 1 - uv.yMax(), uv.xMax(), 1 - uv.yMin});
    Submit(cached, scale);
}

// Opens a face on first use and keeps it open until ClearCaches. All labels share the one object,
// including its current size and alignment, so a caller sets those before measuring or rendering.
TTF_Font* Renderer::Font(const FontFace& face) {
    if (!_ttfReady || face.file.empty()) {
        return nullptr;
    }
    // The index is part of the key because one collection file holds several faces.
    const std::string key = face.file + "#" + std::to_string(face.index);
    if (auto it = _fonts.find(key); it != _fonts.end()) {
        return it->second;
    }
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), 32, face.index);
    if (font == nullptr) {
        ReportOnce("font|" + key, core::LogType::Error,
                   "Font '" + face.file +
                       "' could not be opened, its labels will not be drawn: " + TTF_GetError());
    }
    _fonts.emplace(key, font);  // a failure is remembered too: no retry every frame
    return font;
}

namespace {

// The text's code points, without the controls and spaces every font can do without.
std::vector<char32_t> DrawnCodepoints(const std::string& text) {
    std::vector<char32_t> codepoints;
    for (const Character& ch : Characters(text)) {
        // Line breaks and tabs have no glyph in many fonts; counted as missing they would send an
        // ordinary text to a fallback font.
        if (ch.c > 0x20 && ch.c != 0x7f && ch.c != 0xa0) {
            codepoints.push_back(ch.c);
        }
    }
    return codepoints;
}

bool ProvidesAll(TTF_Font* font, const std::vector<char32_t>& codepoints) {
    for (char32_t c : codepoints) {
        if (TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) == 0) {
            return false;
        }
    }
    return true;
}

// Bounds both the face choices and the fitted sizes. When a map is full it is emptied as a whole,
// and texts still in use are simply worked out again.
constexpr std::size_t kMaxRememberedTexts = 4096;

}  // namespace

// Returns a reference into _faceForText, valid until that map is cleared; that can happen in a
// later call for a new text.
const FontFace& Renderer::FaceFor(const FontFace& primary, const std::string& text) {
    const std::string key = primary.file + "#" + std::to_string(primary.index) + "|" + text;
    if (auto it = _faceForText.find(key); it != _faceForText.end()) {
        return it->second;
    }
    if (_faceForText.size() >= kMaxRememberedTexts) {
        _faceForText.clear();  // scores make new texts all game long
    }
    FontFace face = primary;
    TTF_Font* font = Font(primary);
    std::vector<char32_t> missing;
    // If the primary font does not open, nothing counts as missing and its face is returned.
    // DrawText then gets a null font and skips the label.
    if (font != nullptr) {
        for (char32_t c : DrawnCodepoints(text)) {
            if (TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) == 0) {
                missing.push_back(c);
            }
        }
    }
    if (!missing.empty()) {
        bool found = false;
        // Fonts found for earlier texts are tried before fontconfig is asked, which saves a search
        // and keeps related texts in one font. The whole text moves to the fallback face, not just
        // the missing characters.
        for (const FontFace& fallback : _fallbacks) {
            if (TTF_Font* other = Font(fallback); other != nullptr && ProvidesAll(other, missing)) {
                face = fallback;
                found = true;
                break;
            }
        }
        if (!found) {
            // A font that is found but cannot be opened is not accepted. The primary face is then
            // kept, so the label is still drawn as far as that font can.
            if (FontFace fallback = FindFallbackFont(missing, _textLanguage);
                !fallback.file.empty() && Font(fallback) != nullptr) {
                _fallbacks.push_back(fallback);
                face = fallback;
            } else {
                ReportOnce("glyphs|" + text, core::LogType::Warning,
                           "No installed font has every glyph of '" + text +
                               "'; install fonts-noto-cjk for Chinese and Japanese texts.");
            }
        }
    }
    // The choice is remembered even when no font was found, so the search does not run again for
    // the same text in the next frame.
    return _faceForText.emplace(key, std::move(face)).first->second;
}

// Finds the largest size, up to `fontPx`, at which the wrapped text is no higher than `roomPx`. It
// leaves the font at the last size tried, so the caller has to set the size again before
// rendering.
int Renderer::WrappedFit(TTF_Font* font, const std::string& face, const std::string& text,
                         int fontPx, int wrapPx, int roomPx) {
    const std::string key = face + "|" + std::to_string(fontPx) + "|" + std::to_string(wrapPx) +
                            "|" + std::to_string(roomPx) + "|" + text;
    if (auto it = _wrappedFit.find(key); it != _wrappedFit.end()) {
        return it->second;
    }
    if (_wrappedFit.size() >= kMaxRememberedTexts) {
        _wrappedFit.clear();
    }
    // The wrapped block's height at a size; a cheap 8-bit render, as SDL_ttf measures no block.
    const auto height = [&](int px) {
        // The size comes first because the line breaks depend on the width of the glyphs. DrawText
        // breaks and wraps in the same way; otherwise the height found here would not be the
        // height drawn.
        TTF_SetFontSize(font, px);
        int wrap = wrapPx;
        const std::string lines = BreakIdeographicLines(font, text, wrap);
        SDL_Surface* surface = TTF_RenderUTF8_Solid_Wrapped(font, lines.c_str(), SDL_Color{},
                                                            static_cast<Uint32>(wrap));
        const int h = surface != nullptr ? surface->h : 0;
        SDL_FreeSurface(surface);
        return h;
    };
    int fits = fontPx;
    // The size asked for is tried first, so a text that fits costs one render and no search.
    if (height(fontPx) > roomPx) {
        int low = 1, high = fontPx - 1;  // the largest size that fits lies in [low, high]
        fits = 1;
        while (low <= high) {
            // The search relies on the height growing with the size. From 40 with 25 as the
            // largest fit it tries 20, 30, 25, 27 and 26, and keeps 25. If not even 1 fits, the
            // answer is still 1.
            const int middle = (low + high) / 2;
            if (height(middle) <= roomPx) {
                fits = middle;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
    }
    _wrappedFit.emplace(key, fits);
    return fits;
}

void Renderer::DrawText(const ui::TextLabel& label, float alpha, const Affine2& toPixels) {
    const std::string& text = label.Text();
    if (text.empty() || Blank(text) || label.FontSize() <= 0) {
        return;
    }
    const FontFace& face =
        FaceFor({label.FontPath().empty() ? FontPath() : label.FontPath(), 0}, text);
    TTF_Font* font = Font(face);
    if (font == nullptr) {
        return;
    }
    const std::string path = face.file + "#" + std::to_string(face.index);
    _mesh.Clear();
    _mesh.SetTransform(toPixels);
    const Vector2 scale = _mesh.Scale();
    const Rect rect = label.Transform().GetRect();
    // The font size follows the vertical scale, while widths for wrapping and fitting use the
    // horizontal one.
    int fontPx =
        std::min(static_cast<int>(std::lround(label.FontSize() * scale.y)), kMaxFontPixels);
    if (fontPx < 1 || scale.x <= 0) {
        return;
    }
    // A width of 0 stands for no wrapping, so a wrapping label in a very narrow rectangle gets at
    // least 1.
    const int wrapPx =
        label.WordWrapping() ? std::max(1, static_cast<int>(rect.width * scale.x)) : 0;
    if (label.ShrinkToFit() && !label.WordWrapping()) {
        const int room = static_cast<int>(rect.width * scale.x);
        int measured = 0;
        TTF_SetFontSize(font, fontPx);
        if (TTF_SizeUTF8(font, text.c_str(), &measured, nullptr) == 0 && measured > room) {
            // Width is taken to be proportional to size: at 40 pixels, with 400 measured and room
            // for 300, the size becomes 30. The division rounds down, on the side that fits.
            fontPx = std::max(1, fontPx * room / measured);
        }
    } else if (label.ShrinkToFit()) {
        fontPx = WrappedFit(font, path, text, fontPx, wrapPx,
                            std::max(1, static_cast<int>(rect.height * scale.y)));
    }
    const float hf = ui::HorizontalFraction(label.Alignment());
    const float vf = ui::VerticalFraction(label.Alignment());

    Paint paint;
    paint.tint = label.GetColor();
    paint.tint.a = alpha;
    // With a gradient the corner colours have to stay on the vertices in any case, so the label's
    // colour stays there with them and the texture is left white.
    const Color tint = label.EnableVertexGradient() ? Color{1, 1, 1, 1} : TakeTint(paint);
    // Everything that changes the picture is in the key. Alpha is not, so a fading label keeps its
    // texture. The text stands last because it can hold any character, the separator included.
    const std::string key = "text|" + path + "|" + std::to_string(fontPx) + "|" +
                            std::to_string(wrapPx) + "|" + std::to_string(hf) + TintKey(tint) +
                            "|" + text;
    CachedTexture* cached = _cache.Find(key);
    if (cached == nullptr) {
        // The shared font may still have the size or alignment of another label, or the last size
        // tried while fitting.
        TTF_SetFontSize(font, fontPx);
        TTF_SetFontWrappedAlign(font, hf == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : hf == 1 ? TTF_WRAPPED_ALIGN_RIGHT
                                                : TTF_WRAPPED_ALIGN_CENTER);
        // A copy, because BreakIdeographicLines sets it to 0 when it has placed the breaks itself.
        int wrap = wrapPx;
        const std::string lines = BreakIdeographicLines(font, text, wrap);
        SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
            font, lines.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap));
        // The size is read now because MakeTexture frees the surface.
        const int width = surface != nullptr ? surface->w : 0,
                  height = surface != nullptr ? surface->h : 0;
        SDL_Texture* texture = MakeTexture(surface, tint);
        if (texture == nullptr) {
            ReportOnce("text|" + text, core::LogType::Error,
                       "Label text '" + text + "' could not be drawn: " + TTF_GetError());
            return;
        }
        cached = &_cache.Put(key, texture, width, height, &label);
        // Noted while the font has this label's size. The gradient code needs it in later frames
        // too, when the texture comes from the cache and the font may have another size.
        cached->lineSkip = std::max(1, TTF_FontLineSkip(font));
    }

    // The text block in local units, placed in the rectangle as the alignment says.
    const float w = cached->width / scale.x, h = cached->height / scale.y;
    // Local y grows upwards, so a vertical fraction of 0 puts the block at the bottom. A text
    // larger than its rectangle makes the difference negative and sticks out accordingly, on both
    // sides when centred.
    const Rect block{rect.xMin + (rect.width - w) * hf, rect.yMin + (rect.height - h) * vf, w, h};
    _mesh.SetTextureSize(cached->width, cached->height);

    if (!label.EnableVertexGradient()) {
        _mesh.SetPaint(paint);
        _mesh.AddQuad(block);
        Submit(cached);
        return;
    }
    // The gradient spans each line, from its top to its bottom.
    const ui::VertexGradient& g = label.ColorGradient();
    paint.topLeft = g.topLeft;
    paint.topRight = g.topRight;
    paint.bottomLeft = g.bottomLeft;
    paint.bottomRight = g.bottomRight;
    // A block 96 pixels high with a line skip of 32 has 3 lines. Rounding absorbs a height that is
    // not an exact multiple, and the result is at least 1, as it is used as a divisor.
    const int lines = std::max(
        1, static_cast<int>(std::lround(static_cast<float>(cached->height) / cached->lineSkip)));
    const float lineH = h / lines;
    for (int i = 0; i < lines; ++i) {
        const Rect line{block.xMin, block.yMax() - (i + 1) * lineH, w, lineH};
        // Set before SetPaint, which copies the paint; that is why each line needs its own call.
        paint.gradientBox = line;
        _mesh.SetPaint(paint);
        _mesh.AddQuad(line,
                      {0, static_cast<float>(i) / lines, 1, static_cast<float>(i + 1) / lines});
    }
    // All lines are in one mesh and share the texture, so a single call records them.
    Submit(cached);
}

// Copies what is in the render target now. It belongs after Render and before the frame is
// presented, because the target's content is undefined once SDL_RenderPresent has run.
Screenshot Renderer::Capture() const {
    Screenshot shot;
    if (SDL_GetRendererOutputSize(_renderer, &shot.width, &shot.height) != 0) {
        throw std::runtime_error(std::string("Could not read the renderer's size: ") +
                                 SDL_GetError());
    }
    shot.rgba.resize(static_cast<std::size_t>(shot.width) * shot.height * 4);
    // The rows are packed without padding, width * 4 bytes each, which is the layout that At and
    // SavePng assume.
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot.rgba.data(),
                             shot.width * 4) != 0) {
        throw std::runtime_error(std::string("Could not read the rendered pixels: ") +
                                 SDL_GetError());
    }
    return shot;
}

}  // namespace engine::backend::render
