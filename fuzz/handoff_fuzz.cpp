// The hand-off block as it arrives from another program: the decoder takes
// only the bytes the encoder makes, so anything it accepts must encode back
// to the very same bytes, and everything else is refused with its format
// error.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/handoff_codec.h"
#include "fuzz_support.h"

using namespace reelkeep;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const common::HandOffBlock block = common::decodeHandOff(bytes);
        fuzz::require(common::encodeHandOff(block) == bytes,
                      "an accepted block encodes back to its bytes");
    } catch (const common::HandOffFormatError&) {
    }
    return 0;
}
