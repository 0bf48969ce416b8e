/*
 * Finds a shape template by the number after the last dash of its name, scanning in list order.
 */
#include "gridlet/gameplay/ShapeProvider.h"

#include <charconv>
#include <stdexcept>

namespace gridlet::gameplay {

const engine::scene::Template* ShapeProvider::GetShape(int id) const {
    for (const engine::scene::Template& shape : _shapes) {
        const std::string& name = shape.Name();
        const std::string last =
            name.substr(name.rfind('-') == std::string::npos ? 0 : name.rfind('-') + 1);
        int number = 0;
        const auto [end, error] = std::from_chars(last.data(), last.data() + last.size(), number);
        // The number must fill the whole suffix: "-12" gives 12, while "-12a" throws. Names are
        // parsed only as far as the first match.
        if (last.empty() || error != std::errc{} || end != last.data() + last.size()) {
            throw std::invalid_argument("Shape template '" + name + "' must end in -<id>.");
        }
        if (number == id) {
            return &shape;
        }
    }
    return nullptr;
}

}  // namespace gridlet::gameplay
