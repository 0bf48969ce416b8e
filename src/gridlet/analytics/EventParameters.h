#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace gridlet::analytics {

/// The parameters of one event: string keys to string values, in insertion order, keys unique.
class EventParameters {
  public:
    /// Throws std::invalid_argument when the key is already there.
    void Add(const std::string& key, const std::string& value) {
        for (const auto& entry : _entries) {
            if (entry.first == key) {
                throw std::invalid_argument("The event parameter \"" + key +
                                            "\" is given twice; the keys of one event must be "
                                            "distinct.");
            }
        }
        _entries.emplace_back(key, value);
    }
    const std::vector<std::pair<std::string, std::string>>& Entries() const { return _entries; }
    bool Empty() const { return _entries.empty(); }

  private:
    std::vector<std::pair<std::string, std::string>> _entries;
};

}  // namespace gridlet::analytics
