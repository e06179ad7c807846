#pragma once
// The PC character set (code page 437) in Unicode.
//
// Every one of the 256 codes has a visible glyph, as on the PC text screen:
// codes 1-31 and 127 are the graphic symbols (smileys, card suits, arrows
// 24-27, the filler bar 22, the house 127), not control characters, so no
// byte taken from a record can ever reach the terminal as a control code.
// Code 0 shows as a blank and 255 as a no-break space.
//
// Typed characters go the other way. Printable ASCII stays itself and the
// accented letters, symbols, box lines and blocks of codes 128-255 reach the
// program as their CP437 byte (a typed "é" is 130). The glyphs of codes 1-31
// and 127 are deliberately not mapped back: a pasted arrow must not arrive
// as a control key such as Ctrl-C. Anything else has no CP437 code.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace reelkeep::platform {

char32_t cp437ToUnicode(std::uint8_t code);

// The length of the UTF-8 sequence a lead byte starts (2-4), 0 for a byte
// that starts none.
std::size_t utf8Length(unsigned char lead);
// The character of one whole UTF-8 sequence; nullopt for an overlong form
// or a surrogate.
std::optional<char32_t> decodeUtf8(std::string_view sequence);
// The UTF-8 sequence of a character, for the libraries that take text so.
std::string encodeUtf8(char32_t character);

// A host program's UTF-8 output as CP437 text for ordinary screen output:
// line ends stay single LF codes (ordinary output takes each as a new
// line), tabs become blanks to the next multiple of 8, other control codes
// and malformed bytes are dropped, and characters without a CP437 code show
// as "?".
std::string cp437FromTerminalText(std::string_view utf8);

// The CP437 code of a typed character; nullopt when it has none.
std::optional<std::uint8_t> unicodeToCp437(char32_t character);

}  // namespace reelkeep::platform
