#pragma once
// A curses screen for the tests of the terminal's display and keys.

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/curses_wide.h"

namespace reelkeep::platform {

// A curses screen of the given terminal type and size that writes to
// nowhere; what the display drew is read back from curses' own window.
class CursesScreen {
  public:
    CursesScreen(const char* type, int lines, int columns) {
        setenv("LINES", std::to_string(lines).c_str(), 1);
        setenv("COLUMNS", std::to_string(columns).c_str(), 1);
        out_ = std::fopen("/dev/null", "w");
        in_ = std::fopen("/dev/null", "r");
        screen_ = newterm(type, out_, in_);
        if (screen_ == nullptr) throw std::runtime_error(std::string("no terminfo for ") + type);
        set_term(screen_);
    }
    ~CursesScreen() {
        endwin();
        delscreen(screen_);
        std::fclose(out_);
        std::fclose(in_);
        unsetenv("LINES");
        unsetenv("COLUMNS");
    }

    struct Shown {
        wchar_t glyph;
        short foreground;
        short background;
        attr_t attributes;
    };
    Shown at(int row, int column) const {
        cchar_t cell;
        mvwin_wch(stdscr, row - 1, column - 1, &cell);
        wchar_t text[16] = {};
        attr_t attributes = 0;
        short pair = 0;
        getcchar(&cell, text, &attributes, &pair, nullptr);
        short foreground = 0, background = 0;
        pair_content(pair, &foreground, &background);
        return {text[0], foreground, background,
                attributes & (A_BOLD | A_BLINK | A_REVERSE | A_UNDERLINE)};
    }
    std::string row(int row) const {
        std::string text;
        for (int column = 1; column <= COLS; ++column)
            text.push_back(static_cast<char>(at(row, column).glyph));
        return text;
    }

    bool shows(const std::string& text) const {
        for (int r = 1; r <= LINES; ++r) {
            if (row(r).find(text) != std::string::npos) return true;
        }
        return false;
    }

  private:
    FILE* out_ = nullptr;
    FILE* in_ = nullptr;
    SCREEN* screen_ = nullptr;
};

}  // namespace reelkeep::platform
