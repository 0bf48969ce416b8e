/*
 * Keeps a material's floats in a small list searched by integer id, with ids drawn from one
 * process-wide name table.
 */
#include "engine/ui/Material.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>

namespace engine::ui {

int Material::PropertyToID(std::string_view name) {
    static std::mutex mutex;
    static std::unordered_map<std::string, int> ids;
    std::lock_guard lock(mutex);
    // The size is read before the insertion, so ids count up from 1: with two names stored, a new
    // one gets 3. They depend on call order, so don't save them between runs.
    auto [it, inserted] = ids.try_emplace(std::string(name), static_cast<int>(ids.size()) + 1);
    return it->second;
}

void Material::SetFloat(int id, float value) {
    auto it =
        std::find_if(_floats.begin(), _floats.end(), [id](const auto& p) { return p.first == id; });
    if (it != _floats.end()) {
        it->second = value;
    } else {
        _floats.emplace_back(id, value);
    }
}

// A stored 0 counts as set; the fallback is for missing ids.
float Material::GetFloatOr(int id, float fallback) const {
    for (const auto& [key, value] : _floats) {
        if (key == id) {
            return value;
        }
    }
    return fallback;
}

bool Material::HasProperty(int id) const {
    return std::any_of(_floats.begin(), _floats.end(),
                       [id](const auto& p) { return p.first == id; });
}

}  // namespace engine::ui
