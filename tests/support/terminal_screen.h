#pragma once
// What a person would see on an xterm that a program draws on: the bytes
// the program writes to its terminal, interpreted as far as curses uses
// them (cursor moves, erasing, scrolling regions, inserting and deleting,
// repeats; colours and modes are dropped), so a test reads the screen as
// rows of text instead of guessing at the escape sequences curses chose.

#include <string>
#include <string_view>
#include <vector>

namespace reelkeep::testing {

class TerminalScreen {
  public:
    TerminalScreen(int rows, int columns);

    void feed(std::string_view bytes);

    // Rows from 1, as UTF-8 text.
    std::string row(int row) const;
    // Every row, each ending with a newline.
    std::string text() const;
    bool shows(std::string_view text) const;
    int cursorRow() const { return cursorRow_ + 1; }
    int cursorColumn() const { return cursorColumn_ + 1; }

  private:
    enum class State { Text, Escape, Charset, Csi, Osc, OscEscape };

    void feedByte(unsigned char byte);
    void feedText(unsigned char byte);
    void feedEscape(unsigned char byte);
    void feedCsi(unsigned char byte);
    void control(unsigned char byte);
    void put(const std::string& glyph);
    void runCsi(char final);
    int parameter(std::size_t index, int fallback) const;

    void lineFeed();
    void reverseLineFeed();
    void moveTo(int row, int column);
    void eraseInLine(int mode);
    void eraseInDisplay(int mode);
    void scrollUp(int top, int count);
    void scrollDown(int top, int count);
    void blank(int row, int from, int to);
    std::vector<std::string>& line(int row) { return cells_[static_cast<std::size_t>(row)]; }

    int rows_;
    int columns_;
    std::vector<std::vector<std::string>> cells_;
    int cursorRow_ = 0;
    int cursorColumn_ = 0;
    bool wrapPending_ = false;
    int savedRow_ = 0;
    int savedColumn_ = 0;
    int marginTop_ = 0;
    int marginBottom_;
    std::string lastGlyph_ = " ";

    State state_ = State::Text;
    std::string utf8_;
    std::size_t utf8Length_ = 0;
    std::string csi_;
};

}  // namespace reelkeep::testing
