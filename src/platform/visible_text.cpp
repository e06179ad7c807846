/*
 * Replaces control characters with printable escapes, either in a whole string or byte by byte in
 * a stream. The buffer sets up no put area, so every byte written arrives in overflow(), which can
 * see only one at a time. It therefore holds back a 0xC2 until the next byte, or a sync(), settles
 * what to write.
 */
#include "platform/visible_text.h"

#include <cstdio>

namespace reelkeep::platform {

namespace {

constexpr unsigned char kUtf8C1Lead = 0xC2;

bool isControl(unsigned char c) {
    return (c < 0x20 && c != '\n' && c != '\t') || c == 0x7F;
}

bool isC1Second(unsigned char c) {
    return c >= 0x80 && c <= 0x9F;
}

std::string escaped(const char* format, unsigned char c) {
    char text[8];
    std::snprintf(text, sizeof text, format, static_cast<unsigned>(c));
    return text;
}

}  // namespace

std::string visibleText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == kUtf8C1Lead && i + 1 < text.size() &&
            isC1Second(static_cast<unsigned char>(text[i + 1]))) {
            shown += escaped("\\u%04X", static_cast<unsigned char>(text[++i]));
        } else if (isControl(c)) {
            shown += escaped("\\x%02X", c);
        } else {
            shown += text[i];
        }
    }
    return shown;
}

// Writes out a lead byte still held back, so the target buffer must outlive this one.
VisibleTextBuffer::~VisibleTextBuffer() {
    sync();
}

void VisibleTextBuffer::put(std::string_view bytes) {
    target_.sputn(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

VisibleTextBuffer::int_type VisibleTextBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const auto byte = static_cast<unsigned char>(traits_type::to_char_type(c));
    if (leadPending_) {
        leadPending_ = false;
        if (isC1Second(byte)) {
            put(escaped("\\u%04X", byte));
            return c;
        }
        put(std::string(1, static_cast<char>(kUtf8C1Lead)));
    }
    if (byte == kUtf8C1Lead) {
        leadPending_ = true;
    } else {
        put(visibleText(std::string(1, static_cast<char>(byte))));
    }
    return c;
}

int VisibleTextBuffer::sync() {
    if (leadPending_) put(std::string(1, static_cast<char>(kUtf8C1Lead)));
    leadPending_ = false;
    return target_.pubsync();
}

}  // namespace reelkeep::platform
