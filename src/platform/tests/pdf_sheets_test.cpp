// Printouts drawn into PDF documents, checked by rendering the pages back
// with poppler's pdftoppm and reading their text with pdftotext.

#include "platform/pdf_sheets.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/printer_sink.h"

namespace reelkeep::platform {
namespace {

namespace fs = std::filesystem;

// Kept as a string of its own and joined with +, because a hex escape takes in every hex digit
// after it: "\x1b2" would be read as one number, not as ESC and "2".
const std::string kEsc = "\x1b";
// Rendered at 72 dots per inch, a dot is a point.
constexpr int kDotsPerInch = 72;
// A quarter of an inch, 18 dots.
constexpr int kMargin = kDotsPerInch / 4;
// Six lines to the inch: 72 / 6 = 12.
constexpr int kLinePoints = 12;

// A grey page as pdftoppm writes it (binary PGM).
struct Page {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> dots;

    // Dots are stored row by row from the top, 0 for black and 255 for white. The cut at 128
    // leaves out the pale edges of smoothed glyphs. The place is not checked, so x and y must lie
    // on the page.
    bool inked(int x, int y) const { return dots[static_cast<std::size_t>(y * width + x)] < 128; }
};

// The smallest box holding every inked dot of a page.
struct Ink {
    // The edges are inclusive, hence the + 1 in the sizes: one dot at 5 has left and right 5 and a
    // width of 1. A right edge of -1 marks a page without ink.
    int left = 0, top = 0, right = -1, bottom = -1;
    bool none() const { return right < 0; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

Ink inkOf(const Page& page) {
    // Starts inside out, with left and top past the page and right and bottom before it, so that
    // the first inked dot sets all four. A blank page keeps right at -1, which none() looks for.
    Ink ink{page.width, page.height, -1, -1};
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
            if (!page.inked(x, y)) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

Page readPgm(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int maximum = 0;
    Page page;
    in >> magic >> page.width >> page.height >> maximum;
    // Takes the single whitespace byte between the header and the dots, which >> leaves unread.
    // Without it every dot would move on by one.
    in.get();
    page.dots.resize(static_cast<std::size_t>(page.width * page.height));
    in.read(reinterpret_cast<char*>(page.dots.data()),
            static_cast<std::streamsize>(page.dots.size()));
    // ASSERT_EQ cannot be used here, since it returns without a value and this function returns a
    // page.
    EXPECT_EQ(magic, "P5");
    return page;
}

bool havePoppler() {
    return std::system(
               "command -v pdftoppm >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1") == 0;
}

class PdfSheetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Checked before the folder is made. TearDown runs after a skip too and then finds dir_
        // empty, which is why it tests for that.
        if (!havePoppler()) {
            GTEST_SKIP() << "pdftoppm and pdftotext (Debian poppler-utils) are not installed: "
                            "the PDF pages cannot be rendered back to check them";
        }
        // An array and not a pointer to a literal, because mkdtemp writes the final name over the
        // X's.
        char name[] = "/tmp/pdf-sheets-test-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // The printout through the pdf: printer, its pages rendered back.
    std::vector<Page> pagesOf(const std::string& bytes) {
        print(bytes);
        const std::string command = "pdftoppm -r " + std::to_string(kDotsPerInch) + " -gray '" +
                                    pdf().string() + "' '" + (dir_ / "page").string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::vector<fs::path> files;
        // Takes every picture in the folder, including those of an earlier call. Tests that print
        // more than once keep to one page each time, so the new picture replaces the old.
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().extension() == ".pgm") files.push_back(entry.path());
        // The folder is listed in no set order; the page numbers in the file names put the pages
        // right.
        std::sort(files.begin(), files.end());
        std::vector<Page> pages;
        for (const auto& file : files) pages.push_back(readPgm(file));
        return pages;
    }

    Ink inkOfOnlyPage(const std::string& bytes) {
        const auto pages = pagesOf(bytes);
        EXPECT_EQ(pages.size(), 1u);
        // The failed check above does not stop the test, so a printout without pages must not be
        // indexed.
        return pages.empty() ? Ink{} : inkOf(pages[0]);
    }

    std::string textOf(const std::string& bytes) {
        print(bytes);
        const fs::path text = dir_ / "text.txt";
        const std::string command =
            "pdftotext -layout '" + pdf().string() + "' '" + text.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(text);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

  private:
    fs::path pdf() const { return dir_ / "printout.pdf"; }
    void print(const std::string& bytes) {
        // A name already in use would send the printout to a numbered file beside it, and the old
        // document would be checked instead.
        fs::remove(pdf());
        PrinterSink printer("pdf:" + pdf().string());
        printer.write(bytes);
        printer.finish();
    }

    fs::path dir_;
};

TEST_F(PdfSheetsTest, EverySheetIsALetterPage) {
    // Three form feeds end FIRST, SECOND and a blank sheet; the text after the last one makes the
    // fourth sheet.
    const auto pages = pagesOf("FIRST\r\n\fSECOND\r\n\f\fFOURTH");
    ASSERT_EQ(pages.size(), 4u);
    for (const Page& page : pages) {
        EXPECT_EQ(page.width, 612);
        EXPECT_EQ(page.height, 792);
    }
    EXPECT_TRUE(inkOf(pages[2]).none()) << "the blank sheet the second form feed ejected";
    EXPECT_FALSE(inkOf(pages[3]).none());
}

TEST_F(PdfSheetsTest, TextLandsOnItsLineAndColumn) {
    struct Case {
        const char* what;
        std::string bytes;
        int line;    // from 0
        int column;  // in characters of 10 per inch, from 0
    };
    for (const Case& c : {
             Case{"the first line", "X\r\n", 0, 0},
             Case{"after blanks", "          X\r\n", 0, 10},
             Case{"the sixtieth line", std::string(59, '\n') + "X", 59, 0},
             Case{"the last line at 8 per inch", kEsc + "0" + std::string(87, '\n') + "X", 87, 0},
         }) {
        const Ink ink = inkOfOnlyPage(c.bytes);
        const int spacing = c.line >= 66 ? 9 : kLinePoints;
        const int top = c.line * spacing;
        EXPECT_GE(ink.top, top) << c.what;
        EXPECT_LE(ink.bottom, top + kLinePoints) << c.what;
        // Column 10 begins at 18 + 10 * 72 / 10 = 90 dots; the 2 dots allow for the blank edge of
        // the glyph.
        EXPECT_NEAR(ink.left, kMargin + c.column * 72 / 10, 2) << c.what;
    }
}

TEST_F(PdfSheetsTest, PitchSetsTheWidthOfTheCharacters) {
    struct Case {
        const char* what;
        std::string style;
        double perInch;
    };
    const std::string text(20, 'H');
    for (const Case& c : {
             Case{"10 per inch", "", 10},
             Case{"condensed", "\x0f", 120.0 / 7},
             Case{"double width", "\x0e", 5},
             Case{"condensed double width", "\x0f\x0e", 60.0 / 7},
         }) {
        // Twenty characters take 144 dots at 10 per inch and 84 condensed. Half a character and
        // one dot are allowed either way.
        const Ink ink = inkOfOnlyPage(c.style + text + "\r\n");
        // The last H's right side stops short of its cell by its side bearing.
        EXPECT_NEAR(ink.width(), 20 / c.perInch * kDotsPerInch, 72 / c.perInch / 2 + 1) << c.what;
    }
    // 131 condensed characters of 4.2 points take about 550, so from the margin at 18 they end
    // near 568, short of 594.
    const Ink wide = inkOfOnlyPage("\x0f" + std::string(131, '=') + "\r\n");
    EXPECT_LT(wide.right, 612 - kMargin) << "a 131-character listing line fits the sheet";
}

TEST_F(PdfSheetsTest, UnderlineRunsBeneathTheTextAndItsBlanks) {
    // Without underlining, the trailing blanks leave no ink and only the X is measured.
    // Underlined, the ink reaches across all 21 cells, about 151 dots.
    EXPECT_TRUE(inkOfOnlyPage("X" + std::string(20, ' ') + "\r\n").width() < 10);
    const Ink ink = inkOfOnlyPage("X" + kEsc + "-1" + std::string(20, ' ') + kEsc + "-0\r\n");
    EXPECT_NEAR(ink.width(), 21 * 72 / 10, 2);
    EXPECT_GT(ink.bottom, 9) << "below the baseline";
}

TEST_F(PdfSheetsTest, PcCharactersReadAsTheirGlyphsAndControlTextsNotAtAll) {
    // The literal is split after \x01 because the C, A and F that follow are hex digits and would
    // join the escape.
    const std::string text = textOf("\x12" + kEsc + "2" + kEsc +
                                    "X\x01"
                                    "CAF\x82 " +
                                    kEsc + "-1\xc9\xcd\xbb" + kEsc +
                                    "-0 \x0e"
                                    "WIDE\x14\x07\r\n");
    // The text comes back as UTF-8: CP437 code 0x82 is é, and the three codes checked next are the
    // double box corners and line.
    EXPECT_NE(text.find("CAF\xC3\xA9"), std::string::npos) << text;
    EXPECT_NE(text.find("\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"), std::string::npos) << text;
    EXPECT_NE(text.find("W"), std::string::npos) << text;
    // None of these characters occurs in the printed words, so a match could only come from a
    // control text.
    for (const char* control : {"X", "-1", "-0", "2"})
        EXPECT_EQ(text.find(control), std::string::npos) << control << " in " << text;
}

TEST(PdfSheets, DocumentThatCannotBeWrittenSaysWhy) {
    // This device opens normally and refuses every write for lack of space, so the error arises
    // while the document is written. An empty result would mean success.
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    PrinterPaper paper;
    paper.feed("TEXT\f");
    EXPECT_NE(writePdf(paper.takeSheets(), full), "");
    ::close(full);
}

}  // namespace
}  // namespace reelkeep::platform
