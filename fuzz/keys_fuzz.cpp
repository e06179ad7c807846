// Terminal input as it reaches the key decoder: bytes, curses key codes and
// escape waits running out, in any order. No input may give a key with
// neither a code nor a scan code, a waiting sequence always ends at the
// escape wait, and a plain character typed outside a sequence is that key.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/curses_wide.h"
#include "platform/terminal_keys.h"

using namespace reelkeep;

namespace {

enum class Event { kByte, kCursesKey, kTimeout, kMaxValue = kTimeout };

void drain(platform::KeyDecoder& decoder) {
    while (const auto key = decoder.take())
        fuzz::require(key->code != 0 || key->scan != 0, "a key has a code or a scan code");
}

void feedByte(platform::KeyDecoder& decoder, std::uint8_t byte) {
    const bool fresh = !decoder.waiting();
    drain(decoder);
    decoder.feed(byte);
    if (fresh && byte >= 0x20 && byte < 0x7F) {
        const auto key = decoder.take();
        fuzz::require(key && key->code == byte && !decoder.take(),
                      "a plain character is its own key");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    platform::KeyDecoder decoder;
    while (input.remaining_bytes() > 0) {
        switch (input.ConsumeEnum<Event>()) {
            case Event::kByte:
                feedByte(decoder, input.ConsumeIntegral<std::uint8_t>());
                break;
            case Event::kCursesKey:
                decoder.feed(input.ConsumeIntegralInRange(KEY_MIN, KEY_MAX));
                break;
            case Event::kTimeout:
                decoder.timeout();
                fuzz::require(!decoder.waiting(), "the escape wait ends every sequence");
                break;
        }
        drain(decoder);
    }
    return 0;
}
