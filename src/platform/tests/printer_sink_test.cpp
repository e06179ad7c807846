/*
 * Tests the sink that sends printouts to a file, a command, a device or a PDF document, as a
 * setting text chooses. A printout runs from the first write to finish(), and the same sink then
 * takes the next one. Failures arrive as run-time errors from either call, with a code and a text
 * naming the destination and the reason. Real files, shell commands and device nodes are used,
 * inside a temporary folder wherever something has to be made.
 */
#include "platform/printer_sink.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/run_error.h"

namespace reelkeep::platform {
namespace {

namespace fs = std::filesystem;

class PrinterSinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/printer-test-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // A file that cannot be opened reads as empty text, so a missing printout shows up as a
    // difference in content.
    static std::string contents(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static void writeFile(const std::string& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }

    // The run-time error a printout to the setting ends with, 0 for none;
    // the error's device text into `device` when one is asked for.
    static int printoutError(const std::string& setting, const std::string& bytes,
                             std::string* device = nullptr) {
        // Built outside the try block, so a setting that cannot be read throws past this helper
        // and is not taken for a printing error.
        PrinterSink printer(setting);
        try {
            // Both calls are covered, because a failure may show only when the printout is
            // finished, as with a command's exit status.
            printer.write(bytes);
            printer.finish();
        } catch (const RunError& error) {
            const std::string target = parsePrinterDestination(setting)->target;
            EXPECT_TRUE(error.device().starts_with("LPT1: " + target + ": ")) << error.device();
            if (device) *device = error.device();
            return error.code();
        }
        return 0;
    }

    fs::path dir_;
};

TEST(PrinterDestination, SettingForms) {
    using Kind = PrinterDestination::Kind;
    struct Case {
        const char* setting;
        std::optional<Kind> kind;
        const char* target;
    };
    // The word before the colon counts in any case, and the target is kept as written, inner
    // blanks included. An empty or blank target, an unknown word or a missing colon gives no
    // destination.
    for (auto c : {Case{"file:reelkeep.prn", Kind::File, "reelkeep.prn"},
                   Case{"pipe:lp -d front desk", Kind::Pipe, "lp -d front desk"},
                   Case{"device:/dev/usb/lp0", Kind::Device, "/dev/usb/lp0"},
                   Case{"Pdf:day.pdf", Kind::Pdf, "day.pdf"}, Case{"pdf:", std::nullopt, ""},
                   Case{"FILE:/tmp/x", Kind::File, "/tmp/x"}, Case{"file:", std::nullopt, ""},
                   Case{"pipe:   ", std::nullopt, ""}, Case{"lp", std::nullopt, ""},
                   Case{"", std::nullopt, ""}, Case{"printer:/dev/lp0", std::nullopt, ""}}) {
        const auto destination = parsePrinterDestination(c.setting);
        // Has to stop the test on a mismatch, since the lines below read both optionals.
        ASSERT_EQ(destination.has_value(), c.kind.has_value()) << c.setting;
        if (!destination) continue;
        EXPECT_EQ(destination->kind, *c.kind) << c.setting;
        EXPECT_EQ(destination->target, c.target) << c.setting;
    }
    EXPECT_THROW(PrinterSink("lp"), std::invalid_argument);
}

TEST_F(PrinterSinkTest, FilePrintoutsAreAppendedByteForByte) {
    const std::string file = path("out.prn");
    writeFile(file, "earlier\n");
    PrinterSink printer("file:" + file);
    printer.write("LINE 1\r\n");
    // Printer control texts hold any byte, NUL included.
    const std::string control{'\x1b', 'E', '\x0c', '\0', 'e', 'n', 'd'};
    printer.write(control);
    printer.finish();
    // The same sink goes on after finish() and adds to the end, so neither the earlier content nor
    // the first printout is lost.
    printer.write("second printout\f");
    printer.finish();
    EXPECT_EQ(contents(file), "earlier\nLINE 1\r\n" + control + "second printout\f");
}

TEST_F(PrinterSinkTest, PipedPrintoutReachesTheCommandByTheEndOfThePrintout) {
    const std::string file = path("piped.prn");
    // The path is quoted for the shell. What the command itself prints, here "noise", must not end
    // up in the printout.
    PrinterSink printer("pipe:cat > '" + file + "'; echo noise");
    const std::string big(300000, 'x');  // more than a pipe holds
    printer.write(big);
    printer.write("\f");
    // finish() has to wait for the command to end; otherwise the file could still be incomplete
    // when it is read.
    printer.finish();
    EXPECT_EQ(contents(file), big + "\f");
}

TEST_F(PrinterSinkTest, DeviceIsWrittenButNeverCreated) {
    const std::string device = path("lp0");
    writeFile(device, "");
    EXPECT_EQ(printoutError("device:" + device, "TEXT"), 0);
    EXPECT_EQ(contents(device), "TEXT");
    // A device that does not exist is an error, where a file: setting would have created it.
    EXPECT_EQ(printoutError("device:" + path("lp1"), "TEXT"), kDeviceUnavailable);
    EXPECT_FALSE(fs::exists(path("lp1")));
}

TEST_F(PrinterSinkTest, FailuresAreThePrintersDeviceErrorsNamingDestinationAndReason) {
    struct Case {
        std::string setting;
        int code;
        // How the device text goes on after the destination (the shell's own
        // words for a command it cannot find differ from shell to shell).
        std::string reason;
    };
    // A destination that cannot be reached at all is unavailable: a path that does not open, or a
    // command the shell cannot find. One that starts and then goes wrong is a fault, whether by
    // exit status, by signal or by a full device.
    for (const auto& c : std::vector<Case>{
             {"pipe:false", kDeviceFault, "the print command failed"},
             {"pipe:cat >/dev/null; exit 3", kDeviceFault, "the print command failed"},
             {"pipe:kill -9 $$", kDeviceFault, "the print command failed"},
             {"pipe:no-such-print-command-here", kDeviceUnavailable, "the print command failed: "},
             {"device:/dev/full", kDeviceFault, "No space left on device"},
             {"file:" + path("missing/dir/out.prn"), kDeviceUnavailable,
              "No such file or directory"},
             {"device:" + dir_.string(), kDeviceUnavailable, "Is a directory"},
         }) {
        std::string device;
        EXPECT_EQ(printoutError(c.setting, "PRINTOUT\f", &device), c.code) << c.setting;
        const std::string target = parsePrinterDestination(c.setting)->target;
        EXPECT_TRUE(device.starts_with("LPT1: " + target + ": " + c.reason)) << device;
    }
}

TEST_F(PrinterSinkTest, CommandThatStopsReadingIsAFaultNotTheProgramsEnd) {
    // The command ends at once; the printout goes on writing into the pipe.
    EXPECT_EQ(printoutError("pipe:true", std::string(1 << 20, 'x')), kDeviceFault);
    // Writing to a pipe nobody reads raises SIGPIPE, which by default ends the program. The broken
    // pipe must not hide the command's own status either: 127, the shell's answer for a command
    // not found, still gives unavailable.
    EXPECT_EQ(printoutError("pipe:exit 127", std::string(1 << 20, 'x')), kDeviceUnavailable);
}

TEST_F(PrinterSinkTest, NextPrintoutStartsAfreshAfterAFailure) {
    const std::string file = path("later/out.prn");
    PrinterSink printer("file:" + file);
    // The folder is missing, so the first write already fails. Once it exists the same sink opens
    // the file anew, and nothing of the lost text comes along.
    EXPECT_THROW(printer.write("lost"), RunError);
    fs::create_directory(path("later"));
    printer.write("kept");
    printer.finish();
    EXPECT_EQ(contents(file), "kept");
}

TEST_F(PrinterSinkTest, EachPdfPrintoutIsAFileOfItsOwn) {
    struct Case {
        std::string setting;
        std::vector<std::string> files;  // of three printouts, in order
    };
    // The dot in the folder's name must not be taken for the start of a file extension.
    fs::create_directory(path("v1.2"));
    writeFile(path("kept.pdf"), "earlier");
    // The number goes before the extension and starts at 2, so day.pdf is followed by day-2.pdf. A
    // name already taken is passed over, which makes kept-2.pdf the first of its row. Without an
    // extension the number goes at the end, and a name that is nothing but ".pdf" counts as having
    // none.
    for (const auto& c : std::vector<Case>{
             {"pdf:" + path("day.pdf"), {"day.pdf", "day-2.pdf", "day-3.pdf"}},
             {"pdf:" + path("kept.pdf"), {"kept-2.pdf", "kept-3.pdf", "kept-4.pdf"}},
             {"pdf:" + path("v1.2/list"), {"v1.2/list", "v1.2/list-2", "v1.2/list-3"}},
             {"pdf:" + path(".pdf"), {".pdf", ".pdf-2", ".pdf-3"}},
         }) {
        PrinterSink printer(c.setting);
        for (const std::string& file : c.files) {
            printer.write("PRINTOUT\r\n\f");
            printer.finish();
            EXPECT_EQ(contents(path(file)).substr(0, 5), "%PDF-") << file;
        }
    }
    EXPECT_EQ(contents(path("kept.pdf")), "earlier");
}

TEST_F(PrinterSinkTest, PdfOfAPrintoutThatPutsNothingOnPaperIsNotMade) {
    PrinterSink printer("pdf:" + path("blank.pdf"));
    // Style controls and line ends put no ink on a sheet. The "2" is written as \x32 because as a
    // plain digit it would join the escape before it.
    printer.write("\x12\x1b\x32\r\n\r\n");
    printer.finish();
    EXPECT_FALSE(fs::exists(path("blank.pdf")));
    // The next printout takes the name.
    printer.write("TEXT");
    printer.finish();
    EXPECT_TRUE(fs::exists(path("blank.pdf")));
}

TEST_F(PrinterSinkTest, UnfinishedPdfPrintoutIsWrittenAsFarAsItCame) {
    {
        // The inner block ends the sink's life without finish(), so its destructor has to write
        // the document before the file is read.
        PrinterSink printer("pdf:" + path("cut.pdf"));
        printer.write("FIRST SHEET\f");
    }
    EXPECT_EQ(contents(path("cut.pdf")).substr(0, 5), "%PDF-");
}

TEST_F(PrinterSinkTest, PdfThatCannotBeMadeIsUnavailable) {
    // A folder standing at the target is an error, unlike an existing file, which only moves the
    // printout on to the next number.
    for (const std::string& target : {path("missing/dir/out.pdf"), dir_.string()}) {
        EXPECT_EQ(printoutError("pdf:" + target, "PRINTOUT\f"), kDeviceUnavailable) << target;
    }
}

TEST_F(PrinterSinkTest, NothingIsOpenedForAnEmptyPrintout) {
    PrinterSink printer("file:" + path("never.prn"));
    // Neither building the sink nor writing no bytes may create the file.
    printer.write("");
    printer.finish();
    EXPECT_FALSE(fs::exists(path("never.prn")));
}

}  // namespace
}  // namespace reelkeep::platform
