/*
 * Translates between CP437 bytes, Unicode characters and UTF-8 through two constant glyph tables,
 * with no state kept between calls. A code picks its glyph by position, and the way back searches
 * the upper table and then a short list of look-alikes. For a host program's output,
 * cp437FromTerminalText() takes the length from the lead byte, checks the bytes that follow, and
 * only then decodes the sequence and looks up its code. That order matters, because the decoder
 * itself does not check the bytes it is given.
 */
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace reelkeep::platform {

namespace {

// Indexed by the code itself, so the order of the entries is the mapping: entry 3 is the heart of
// code 3.
constexpr std::array<char32_t, 32> kLowGlyphs = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};

// Entry i belongs to code 128 + i in both directions, so moving an entry changes what is shown as
// well as what is typed.
constexpr std::array<char32_t, 128> kHighGlyphs = {
    // 128-143
    U'\u00C7',
    U'\u00FC',
    U'\u00E9',
    U'\u00E2',
    U'\u00E4',
    U'\u00E0',
    U'\u00E5',
    U'\u00E7',
    U'\u00EA',
    U'\u00EB',
    U'\u00E8',
    U'\u00EF',
    U'\u00EE',
    U'\u00EC',
    U'\u00C4',
    U'\u00C5',
    // 144-159
    U'\u00C9',
    U'\u00E6',
    U'\u00C6',
    U'\u00F4',
    U'\u00F6',
    U'\u00F2',
    U'\u00FB',
    U'\u00F9',
    U'\u00FF',
    U'\u00D6',
    U'\u00DC',
    U'\u00A2',
    U'\u00A3',
    U'\u00A5',
    U'\u20A7',
    U'\u0192',
    // 160-175
    U'\u00E1',
    U'\u00ED',
    U'\u00F3',
    U'\u00FA',
    U'\u00F1',
    U'\u00D1',
    U'\u00AA',
    U'\u00BA',
    U'\u00BF',
    U'\u2310',
    U'\u00AC',
    U'\u00BD',
    U'\u00BC',
    U'\u00A1',
    U'\u00AB',
    U'\u00BB',
    // 176-191
    U'\u2591',
    U'\u2592',
    U'\u2593',
    U'\u2502',
    U'\u2524',
    U'\u2561',
    U'\u2562',
    U'\u2556',
    U'\u2555',
    U'\u2563',
    U'\u2551',
    U'\u2557',
    U'\u255D',
    U'\u255C',
    U'\u255B',
    U'\u2510',
    // 192-207
    U'\u2514',
    U'\u2534',
    U'\u252C',
    U'\u251C',
    U'\u2500',
    U'\u253C',
    U'\u255E',
    U'\u255F',
    U'\u255A',
    U'\u2554',
    U'\u2569',
    U'\u2566',
    U'\u2560',
    U'\u2550',
    U'\u256C',
    U'\u2567',
    // 208-223
    U'\u2568',
    U'\u2564',
    U'\u2565',
    U'\u2559',
    U'\u2558',
    U'\u2552',
    U'\u2553',
    U'\u256B',
    U'\u256A',
    U'\u2518',
    U'\u250C',
    U'\u2588',
    U'\u2584',
    U'\u258C',
    U'\u2590',
    U'\u2580',
    // 224-239
    U'\u03B1',
    U'\u00DF',
    U'\u0393',
    U'\u03C0',
    U'\u03A3',
    U'\u03C3',
    U'\u00B5',
    U'\u03C4',
    U'\u03A6',
    U'\u0398',
    U'\u03A9',
    U'\u03B4',
    U'\u221E',
    U'\u03C6',
    U'\u03B5',
    U'\u2229',
    // 240-255
    U'\u2261',
    U'\u00B1',
    U'\u2265',
    U'\u2264',
    U'\u2320',
    U'\u2321',
    U'\u00F7',
    U'\u2248',
    U'\u00B0',
    U'\u2219',
    U'\u00B7',
    U'\u221A',
    U'\u207F',
    U'\u00B2',
    U'\u25A0',
    U'\u00A0',
};

// Look-alikes people type for some of the Greek and symbol glyphs.
constexpr std::array<std::pair<char32_t, std::uint8_t>, 5> kTypedAliases = {{
    {U'\u03B2', 225},  // beta for sharp s
    {U'\u03BC', 230},  // Greek mu for micro sign
    {U'\u2126', 234},  // ohm sign for omega
    {U'\u2208', 238},  // element-of for epsilon
    {U'\u2205', 237},  // empty set for phi
}};

}  // namespace

char32_t cp437ToUnicode(std::uint8_t code) {
    if (code < 32) return kLowGlyphs[code];
    // 127 has to be caught before the ASCII test below, which would hand it on as the DEL control
    // character.
    if (code == 127) return U'\u2302';
    if (code < 128) return code;
    return kHighGlyphs[code - 128];
}

std::optional<std::uint8_t> unicodeToCp437(char32_t character) {
    // ASCII, control keys included, keeps its number. The low glyphs are not searched, so a typed
    // U+2022 gives nullopt although code 7 shows it.
    if (character < 128) return static_cast<std::uint8_t>(character);
    const auto* found = std::find(kHighGlyphs.begin(), kHighGlyphs.end(), character);
    if (found != kHighGlyphs.end())
        return static_cast<std::uint8_t>(128 + (found - kHighGlyphs.begin()));
    // Reached only when no glyph matches exactly: a Greek beta is not in the table and becomes
    // 225, the code of the sharp s.
    for (auto [alias, code] : kTypedAliases) {
        if (alias == character) return code;
    }
    return std::nullopt;
}

std::size_t utf8Length(unsigned char lead) {
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Needs a sequence of the length utf8Length() gave, with its following bytes already checked; an
// empty one would be read out of bounds.
std::optional<char32_t> decodeUtf8(std::string_view sequence) {
    // The shift leaves the lead byte's payload: 5 bits for two bytes, 4 for three, 3 for four. For
    // C3 A9 that is 3, then 3 * 64 + 0x29 = 0xE9.
    char32_t c = static_cast<unsigned char>(sequence[0]) & (0x7F >> sequence.size());
    for (std::size_t i = 1; i < sequence.size(); ++i) c = (c << 6) | (sequence[i] & 0x3F);
    // Indexed by sequence length, the smallest character that needs it. E0 80 AF decodes to 0x2F,
    // below 0x800, and is refused as overlong.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[sequence.size()] || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    return c;
}

std::string encodeUtf8(char32_t c) {
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    // Takes the six bits from `shift` up and marks them as a following byte. U+2502 becomes E2 94
    // 82.
    const auto follow = [&](int shift) { return byte(0x80 | ((c >> shift) & 0x3F)); };
    if (c < 0x80) return {byte(c)};
    if (c < 0x800) return {byte(0xC0 | (c >> 6)), follow(0)};
    if (c < 0x10000) return {byte(0xE0 | (c >> 12)), follow(6), follow(0)};
    return {byte(0xF0 | (c >> 18)), follow(12), follow(6), follow(0)};
}

std::string cp437FromTerminalText(std::string_view utf8) {
    constexpr int kTabStop = 8;
    std::string out;
    int column = 0;
    // Each code put takes one screen column; the tab stops depend on that count.
    auto put = [&](char code) {
        out.push_back(code);
        ++column;
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte == '\n') {
            out += '\n';
            column = 0;
            ++i;
        } else if (byte == '\t') {
            // At least one blank is put, even on a tab stop: from column 3 a tab gives 5 blanks,
            // from column 8 it gives 8.
            do put(' ');
            while (column % kTabStop != 0);
            ++i;
        } else if (byte < 32 || byte == 127) {
            ++i;  // carriage returns, bells, escapes: nothing to show
        } else if (byte < 128) {
            put(static_cast<char>(byte));
            ++i;
        } else {
            const std::size_t length = utf8Length(byte);
            // The length is compared with the text's end first, so the loop never looks past a
            // sequence cut short there.
            bool whole = length != 0 && i + length <= utf8.size();
            for (std::size_t k = 1; whole && k < length; ++k)
                whole = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
            if (!whole) {
                // Only the one byte is skipped, so good text right after it survives: C3 followed
                // by "A" still shows the "A".
                ++i;
                continue;
            }
            const auto c = decodeUtf8(utf8.substr(i, length));
            const auto code = c && *c >= 128 ? unicodeToCp437(*c) : std::nullopt;
            // A complete sequence puts exactly one code, whatever its length in bytes. One that
            // decodeUtf8() refuses also shows as "?", as does a character without a code.
            put(code ? static_cast<char>(*code) : '?');
            i += length;
        }
    }
    return out;
}

}  // namespace reelkeep::platform
