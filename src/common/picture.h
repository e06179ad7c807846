#pragma once
// Pictures: the fixed layouts every printed (and some displayed) value is put
// through. A picture is a text of fields and literal characters; the values
// fill its fields in order.
//
//   "#"        a digit place of a number field; the number is right-aligned
//              and rounded to the field's decimals (halves away from zero).
//   "."        the decimal point of a number field; the "#" after it are
//              the decimals. A field may also begin with it (".##").
//   ","        anywhere before the point of a number field: a comma between
//              every three digits before the point; it is one more place.
//   "\  \"     a text field as wide as the two backslashes and the blanks
//              between them: the text is cut or padded with blanks.
//   "!"        a text field of one character: the first of the text.
//   "_"        the next character is literal ("_%" prints "%").
//   anything else is printed as it is.
//
// A negative number takes a place for its "-". A number too wide for its
// field is printed in full behind a "%". A number below 1 gets a "0" before
// its point when the field has room for it.
//
// A single-precision number (float) is first taken to the seven significant
// digits it holds, the digits its number text shows, and rounded from
// there: 2.675f, held as 2.67499995..., prints as 2.68 in "#.##", as the
// written number does, so that a printed figure agrees with its number text
// (a report's sort key) to the places printed.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace reelkeep::common {

// A number for a number field or a text for a text field (viewed, not copied:
// the text must outlive the call).
using PictureValue = std::variant<double, float, std::string_view>;

// The picture with its fields filled by the values in order. Output stops
// before the first field that has no value left; values left over when the
// picture ends fill it again from its start. A value of the wrong kind for its
// field, or values for a picture without fields, is a fault of the calling
// program (std::invalid_argument); a number that is not finite is the
// runtime's overflow failure (platform::RunError).
std::string formatPicture(std::string_view picture, std::span<const PictureValue> values);
std::string formatPicture(std::string_view picture, std::initializer_list<PictureValue> values);

}  // namespace reelkeep::common
