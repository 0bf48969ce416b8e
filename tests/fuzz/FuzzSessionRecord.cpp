// libFuzzer target: arbitrary bytes into the saved-game reader. It may refuse them, but only
// with its own format error, and what it accepts must survive being written and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gridlet/persistence/GameSessionData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using gridlet::persistence::GameSessionData;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const GameSessionData record = GameSessionData::Deserialize(text);
        if (!(GameSessionData::Deserialize(record.Serialize()) == record)) {
            std::abort();
        }
    } catch (const gridlet::persistence::GameSessionDataFormatError&) {
    }
    return 0;
}
