#pragma once
// Texts that reach a terminal or a log from outside the program's control
// (bytes of a record, a value from the settings file, a file name) can carry
// control characters: an escape sequence in a date field could retitle the
// terminal, clear it or rewrite what was printed before. Such characters
// are shown as visible escapes instead: a byte below 32 or 127 as \xNN, a C1
// control written in UTF-8 (U+0080-U+009F) as \u00NN. Line ends and tabs
// stay, so that lines and columns still work.

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace reelkeep::platform {

std::string visibleText(std::string_view text);

// A stream buffer that passes everything written through it on to another
// one as visibleText would show it.
class VisibleTextBuffer final : public std::streambuf {
  public:
    explicit VisibleTextBuffer(std::streambuf& target) : target_(target) {}
    ~VisibleTextBuffer() override;
    VisibleTextBuffer(const VisibleTextBuffer&) = delete;
    VisibleTextBuffer& operator=(const VisibleTextBuffer&) = delete;

  protected:
    int_type overflow(int_type c) override;
    int sync() override;

  private:
    void put(std::string_view bytes);
    // A lead byte of a two-byte UTF-8 character kept until its second byte
    // tells whether the pair is a C1 control.
    bool leadPending_ = false;
    std::streambuf& target_;
};

// A stream that shows what is written to it on `target` as visibleText
// would.
class VisibleTextStream final : public std::ostream {
  public:
    explicit VisibleTextStream(std::ostream& target)
        : std::ostream(nullptr), buffer_(*target.rdbuf()) {
        rdbuf(&buffer_);
    }

  private:
    VisibleTextBuffer buffer_;
};

}  // namespace reelkeep::platform
