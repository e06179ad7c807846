/*
 * Checks the CP437 table in both directions, and the UTF-8 coding of characters. The drawing
 * direction is held to chosen codes, to the named drawing characters and to a sweep over codes 1
 * to 255. The typing direction is then checked by sending codes 128 to 255 through both functions,
 * so a wrong table entry can fail several tests at once. The two directions are not mirror images:
 * code 1 draws U+263A, but U+263A typed gives no code. The tests share no state and can run in any
 * order.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/glyphs.h"

namespace reelkeep::platform {
namespace {

TEST(Cp437, GlyphsOfCodesTheScreensUse) {
    struct Case {
        int code;
        char32_t glyph;
    };
    for (auto c :
         {Case{0, U' '},        Case{1, U'\u263A'},   Case{7, U'\u2022'},   Case{13, U'\u266A'},
          Case{16, U'\u25BA'},  Case{22, U'\u25AC'},  Case{24, U'\u2191'},  Case{25, U'\u2193'},
          Case{26, U'\u2192'},  Case{27, U'\u2190'},  Case{65, U'A'},       Case{126, U'~'},
          Case{127, U'\u2302'}, Case{130, U'\u00E9'}, Case{175, U'\u00BB'}, Case{179, U'\u2502'},
          Case{186, U'\u2551'}, Case{187, U'\u2557'}, Case{196, U'\u2500'}, Case{205, U'\u2550'},
          Case{201, U'\u2554'}, Case{219, U'\u2588'}, Case{220, U'\u2584'}, Case{223, U'\u2580'},
          Case{225, U'\u00DF'}, Case{249, U'\u2219'}, Case{250, U'\u00B7'}, Case{254, U'\u25A0'},
          Case{255, U'\u00A0'}}) {
        // The code is held as an int so that a failure prints it as a number; a std::uint8_t would
        // be streamed as a character.
        EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(c.code)), c.glyph) << c.code;
    }
}

// A name that held the wrong byte would draw a wrong corner or a broken
// line somewhere: every named drawing character shows the glyph it names.
TEST(Cp437, NamedDrawingCharactersShowTheirGlyphs) {
    struct Case {
        char code;
        char32_t glyph;
    };
    using namespace glyph;
    for (auto c : {Case{kSingleHorizontal, U'\u2500'},
                   Case{kSingleVertical, U'\u2502'},
                   Case{kSingleTopLeft, U'\u250C'},
                   Case{kSingleTopRight, U'\u2510'},
                   Case{kSingleBottomLeft, U'\u2514'},
                   Case{kSingleBottomRight, U'\u2518'},
                   Case{kSingleTeeRight, U'\u251C'},
                   Case{kSingleTeeLeft, U'\u2524'},
                   Case{kSingleTeeDown, U'\u252C'},
                   Case{kSingleTeeUp, U'\u2534'},
                   Case{kSingleCross, U'\u253C'},
                   Case{kDoubleHorizontal, U'\u2550'},
                   Case{kDoubleVertical, U'\u2551'},
                   Case{kDoubleTopLeft, U'\u2554'},
                   Case{kDoubleTopRight, U'\u2557'},
                   Case{kDoubleBottomLeft, U'\u255A'},
                   Case{kDoubleBottomRight, U'\u255D'},
                   Case{kDoubleTeeRight, U'\u2560'},
                   Case{kDoubleTeeLeft, U'\u2563'},
                   Case{kDoubleTeeDown, U'\u2566'},
                   Case{kDoubleTeeUp, U'\u2569'},
                   Case{kDoubleCross, U'\u256C'},
                   Case{kSingleVerticalDoubleLeft, U'\u2561'},
                   Case{kSingleVerticalDoubleRight, U'\u255E'},
                   Case{kFullBlock, U'\u2588'},
                   Case{kLowerHalfBlock, U'\u2584'},
                   Case{kLeftHalfBlock, U'\u258C'},
                   Case{kRightHalfBlock, U'\u2590'},
                   Case{kUpperHalfBlock, U'\u2580'},
                   Case{kLightShade, U'\u2591'},
                   Case{kMediumShade, U'\u2592'},
                   Case{kDarkShade, U'\u2593'},
                   Case{kArrowUp, U'\u2191'},
                   Case{kArrowDown, U'\u2193'},
                   Case{kArrowRight, U'\u2192'},
                   Case{kArrowLeft, U'\u2190'},
                   Case{kPointerRight, U'\u25BA'},
                   Case{kPointerLeft, U'\u25C4'},
                   Case{kRightAngles, U'\u00BB'},
                   Case{kFillerBar, U'\u25AC'}}) {
        // The names are plain chars, which may be signed: code 196 is then held as -60, and the
        // cast to std::uint8_t makes it 196 again. The message needs the second cast to print a
        // number.
        EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(c.code)), c.glyph)
            << static_cast<int>(static_cast<std::uint8_t>(c.code));
    }
}

TEST(Cp437, NoCodeReachesTheTerminalAsAControlCharacterAndGlyphsAreDistinct) {
    std::set<char32_t> seen;
    // Starts at 1 because code 0 draws a space just as code 32 does, and would fail the check for
    // repeats.
    for (int code = 1; code < 256; ++code) {
        const char32_t glyph = cp437ToUnicode(static_cast<std::uint8_t>(code));
        EXPECT_GE(glyph, U' ') << code;
        // DEL and the control characters 0x80 to 0x9F are ruled out here. Code 255 just passes, as
        // its no-break space is 0xA0.
        EXPECT_FALSE(glyph >= 0x7F && glyph < 0xA0) << code;
        EXPECT_TRUE(seen.insert(glyph).second) << "code " << code << " repeats a glyph";
    }
}

TEST(Cp437, Utf8SequencesOfEveryLength) {
    struct Case {
        char32_t character;
        std::string utf8;
    };
    // U+07FF is the last character that fits two bytes. For U+00E9 the upper bits 00011 go into
    // 0xC3 and the lower six, 101001, into 0xA9.
    for (const auto& c : {Case{U'A', "A"}, Case{U'\u00E9', "\xC3\xA9"}, Case{U'\u07FF', "\xDF\xBF"},
                          Case{U'\u2591', "\xE2\x96\x91"}, Case{U'\uFFFD', "\xEF\xBF\xBD"},
                          Case{U'\U0001F600', "\xF0\x9F\x98\x80"}}) {
        EXPECT_EQ(encodeUtf8(c.character), c.utf8) << static_cast<unsigned>(c.character);
        // The single byte "A" is checked for encoding only; decoding is tried on two, three and
        // four bytes.
        if (c.utf8.size() > 1) {
            EXPECT_EQ(decodeUtf8(c.utf8), c.character);
        }
    }
}

TEST(Cp437, TypedCharactersReachTheProgramAsTheirCode) {
    // Starts at 128 because the symbols of lower codes do not come back: 127 draws U+2302, which
    // typed gives no code.
    for (int code = 128; code < 256; ++code) {
        EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(code))), code) << code;
    }
    struct Case {
        char32_t typed;
        std::optional<std::uint8_t> code;
    };
    // Several characters may share a code: 225 draws U+00DF, yet a typed U+03B2 gives 225 too.
    // Carriage return stays 13, although code 13 draws U+266A.
    for (auto c : {Case{U'a', 'a'}, Case{U'\r', 13}, Case{U'\u00E9', 130}, Case{U'\u00D1', 165},
                   Case{U'\u03B2', 225}, Case{U'\u03BC', 230},
                   // Symbols of the low codes would arrive as control keys.
                   Case{U'\u263A', std::nullopt}, Case{U'\u2192', std::nullopt},
                   Case{U'\u2302', std::nullopt},
                   // Characters the PC cannot show.
                   Case{U'\u20AC', std::nullopt}, Case{U'\u00C0', std::nullopt},
                   Case{U'\U0001F600', std::nullopt}}) {
        // An expected std::nullopt matches only an empty result, so a dropped character may not
        // come back as code 0.
        EXPECT_EQ(unicodeToCp437(c.typed), c.code) << static_cast<unsigned>(c.typed);
    }
}

}  // namespace
}  // namespace reelkeep::platform
