#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::ui {

/// Named float properties that the renderer gives a visual meaning to. Images share a material
/// through a shared_ptr; to change one image only, copy the material and give the copy to it.
///
/// Properties the renderer understands (each multiplies the graphic's alpha, from the bottom
/// edge of its rectangle to the top edge):
/// - "_BottomAlpha", "_TopAlpha": the multiplier at the bottom and top edges (1 when unset),
///   linear in between;
/// - "_VerticalShadow", "_MinShaderAlpha", "_InterpolationSize": a horizontal band. The
///   multiplier is "_VerticalShadow" in the middle and falls linearly to "_MinShaderAlpha" at the
///   top and bottom edges over "_InterpolationSize" (a fraction of the half height, 0 to 1);
///   used only when "_VerticalShadow" is set.
class Material {
  public:
    explicit Material(std::string shaderName = "UI/Default") : _shaderName(std::move(shaderName)) {}

    /// The same name always gives the same id (looked up once, used many times).
    static int PropertyToID(std::string_view name);

    const std::string& ShaderName() const { return _shaderName; }

    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(PropertyToID(name), value); }
    /// 0 for a property that was never set.
    float GetFloat(int id) const { return GetFloatOr(id, 0.f); }
    float GetFloat(std::string_view name) const { return GetFloat(PropertyToID(name)); }
    float GetFloatOr(int id, float fallback) const;
    bool HasProperty(int id) const;
    bool HasProperty(std::string_view name) const { return HasProperty(PropertyToID(name)); }

  private:
    std::string _shaderName;
    std::vector<std::pair<int, float>> _floats;
};

}  // namespace engine::ui
