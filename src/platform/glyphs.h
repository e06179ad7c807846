#pragma once
// The drawing characters of the PC character set (code page 437) by name:
// the box lines, blocks and arrows the screens and printouts are drawn with.
// Each is the byte a screen cell or a printer line holds; the terminal shows
// it as its glyph (cp437.h).

namespace reelkeep::platform::glyph {

// ---- Single box lines -------------------------------------------------------
inline constexpr char kSingleHorizontal = '\xC4';   // ─
inline constexpr char kSingleVertical = '\xB3';     // │
inline constexpr char kSingleTopLeft = '\xDA';      // ┌
inline constexpr char kSingleTopRight = '\xBF';     // ┐
inline constexpr char kSingleBottomLeft = '\xC0';   // └
inline constexpr char kSingleBottomRight = '\xD9';  // ┘
inline constexpr char kSingleTeeRight = '\xC3';     // ├ (a line leaves to the right)
inline constexpr char kSingleTeeLeft = '\xB4';      // ┤
inline constexpr char kSingleTeeDown = '\xC2';      // ┬
inline constexpr char kSingleTeeUp = '\xC1';        // ┴
inline constexpr char kSingleCross = '\xC5';        // ┼

// ---- Double box lines -------------------------------------------------------
inline constexpr char kDoubleHorizontal = '\xCD';   // ═
inline constexpr char kDoubleVertical = '\xBA';     // ║
inline constexpr char kDoubleTopLeft = '\xC9';      // ╔
inline constexpr char kDoubleTopRight = '\xBB';     // ╗
inline constexpr char kDoubleBottomLeft = '\xC8';   // ╚
inline constexpr char kDoubleBottomRight = '\xBC';  // ╝
inline constexpr char kDoubleTeeRight = '\xCC';     // ╠
inline constexpr char kDoubleTeeLeft = '\xB9';      // ╣
inline constexpr char kDoubleTeeDown = '\xCB';      // ╦
inline constexpr char kDoubleTeeUp = '\xCA';        // ╩
inline constexpr char kDoubleCross = '\xCE';        // ╬

// ---- A double line meeting a single one -------------------------------------
// The ends of a title set into a double frame line.
inline constexpr char kSingleVerticalDoubleLeft = '\xB5';   // ╡
inline constexpr char kSingleVerticalDoubleRight = '\xC6';  // ╞

// ---- Blocks -----------------------------------------------------------------
inline constexpr char kFullBlock = '\xDB';       // █ (also the block cursor)
inline constexpr char kLowerHalfBlock = '\xDC';  // ▄
inline constexpr char kLeftHalfBlock = '\xDD';   // ▌
inline constexpr char kRightHalfBlock = '\xDE';  // ▐
inline constexpr char kUpperHalfBlock = '\xDF';  // ▀
inline constexpr char kLightShade = '\xB0';      // ░
inline constexpr char kMediumShade = '\xB1';     // ▒
inline constexpr char kDarkShade = '\xB2';       // ▓

// ---- Arrows and pointers ----------------------------------------------------
inline constexpr char kArrowUp = '\x18';       // ↑
inline constexpr char kArrowDown = '\x19';     // ↓
inline constexpr char kArrowRight = '\x1A';    // →
inline constexpr char kArrowLeft = '\x1B';     // ←
inline constexpr char kPointerRight = '\x10';  // ►
inline constexpr char kPointerLeft = '\x11';   // ◄
inline constexpr char kRightAngles = '\xAF';   // »

// The bar an entry field's empty places show.
inline constexpr char kFillerBar = '\x16';  // ▬
// The empty cells of a progress bar's track.
inline constexpr char kMiddleDot = '\xFA';  // ·

}  // namespace reelkeep::platform::glyph
