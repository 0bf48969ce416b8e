/*
 * Composes the message for a failed handle dereference, such as "Weak<Foo> dereferenced without an
 * object", and throws it as DeadHandle.
 */
#include "engine/scene/Weak.h"

namespace engine::scene::detail {

void ThrowDeadHandle(std::string_view handle, std::string_view type, bool empty) {
    std::string message = std::string(handle) + "<" + std::string(type) + ">";
    message +=
        empty ? " dereferenced without an object" : " dereferenced after its object was destroyed";
    throw DeadHandle(message);
}

}  // namespace engine::scene::detail
