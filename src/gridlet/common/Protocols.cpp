/*
 * Demangles a type's name through the C++ ABI, falling back to the raw name on failure.
 */
#include "gridlet/common/Protocols.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace gridlet::common {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its buffer with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : type.name();
}

}  // namespace gridlet::common
