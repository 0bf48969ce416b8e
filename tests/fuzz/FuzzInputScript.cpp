// libFuzzer target: arbitrary bytes into the input-script parser, which may refuse them only
// with its own error naming the line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        (void)engine::app::InputScript::Parse(text);
    } catch (const engine::app::InputScriptError&) {
    }
    return 0;
}
