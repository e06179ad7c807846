// The printouts of both programs on real printers: raw jobs through a CUPS
// queue of a private scheduler, and PDF documents of the pdf: printer.
//
// patr's printout is a customer's list of last titles as page 3 prints it;
// tally's is made of its report printer's pieces (a wide condensed listing
// page and a narrow section, each with its page header and closing lines),
// as its reports print them.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "customer/tests/editor_fixture.h"
#include "data/company_file.h"
#include "data/stock.h"
#include "platform/printer_sink.h"
#include "platform/run_error.h"
#include "stats/report_printer.h"
#include "support/shell_command.h"

namespace reelkeep {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::CommandRun;
using testing::runCommand;
using testing::shellQuoted;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A customer's last titles as page 3 prints them.
std::string patrLastTitlesPrintout() {
    customer::testing::EditorFixture f;
    data::kTitleFile.open(f.setup, data::OpenMode::kCreate);
    long number = 0;
    for (const char* name : {"CASABLANCA", "METROPOLIS", "THE GENERAL"}) {
        data::TitleRecord title;
        title.setText(data::TitleField::kTitle, name);
        data::kTitleFile.write(f.setup, ++number, title);
    }
    f.fileCustomers(1);
    f.setB(1, data::CustomerB::kLastTitles, "2    1    3    ");
    f.edit(1, 3);
    f.h.press(testing::F(9)).type("y").press(testing::kEnter).press(testing::kEsc);
    EXPECT_TRUE(f.runEditor());
    return f.h.printer().output;
}

// A report of tally as its report printer prints it: a page of the wide
// ranked listing in condensed print, then a narrow profile section.
std::string tallyReportPrintout() {
    testing::Harness h(common::kStatisticsProgram, "TALLY.EXE");
    common::fillBlockFromSettings(h.block(), common::Settings{});
    h.block().companySettings[data::company::kName] = "MAIN STREET VIDEO";
    h.frame().todayText = "12-22-2026";
    stats::ReportPrinter report(h.frame());
    report.startReport(false, false);
    report.startWidePage();
    report.page.title = "Top 10 Movies by Number of Rentals";
    report.pageHeader();
    auto& printout = report.printout();
    printout.line();
    printout.line(
        "Rank   No.  Movie Title                      # Rents  Dollars  Rnt/Mon  Dol/Mon   "
        "R.O.I.     Cost  Date Added  #Days  Stat");
    for (int rank = 1; rank <= 10; ++rank)
        printout.line("  " + std::to_string(rank) + "   1" + std::to_string(rank) +
                      "  CASABLANCA                            12    34.00");
    report.endOfReport(stats::kWidePage);
    report.endWidePages();
    report.page = {.number = 1, .wide = false, .title = "Movie Profile", .secondTitle = {}};
    report.pageHeader();
    printout.line("Category      Copies   Rentals");
    report.endOfReport(stats::kNarrowPage);
    report.finish();
    return h.printer().output;
}

// Prints one printout as the programs do, to the printer setting.
void print(const std::string& setting, const std::string& bytes) {
    platform::PrinterSink printer(setting);
    printer.write(bytes);
    printer.finish();
}

std::string findProgram(const std::string& name) {
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    path += ":/usr/sbin:/sbin";
    std::stringstream dirs(path);
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string candidate = dir + "/" + name;
        if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// A CUPS scheduler of the test's own: configuration, spool, state and logs
// in a fresh directory, reached only through a local socket there (no
// network port). Its queues' backend keeps the bytes of every job in a file
// of its own, so a test sees exactly what reached the printer.
class PrivateCups {
  public:
    PrivateCups() = default;
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;
    ~PrivateCups() {
        stop();
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // Empty when the scheduler answers; otherwise why it does not.
    std::string start() {
        for (const char* name : {"cupsd", "lp", "lpstat", "lpadmin"}) {
            programs_[name] = findProgram(name);
            if (programs_[name].empty())
                return std::string(name) + " is not installed (Debian packages cups, cups-client)";
        }
        char name[] = "/tmp/reelkeep-cups-XXXXXX";
        if (!::mkdtemp(name)) return "no temporary directory";
        dir_ = name;
        // The scheduler's jobs and backends run as its own user, which must
        // reach the spool and the backend and write the job files.
        fs::permissions(dir_, fs::perms(0755));
        writeConfiguration();
        launch();
        return waitUntilAnswering();
    }

    std::string lp(const std::string& queue) const {
        return program("lp") + " -h " + shellQuoted(socket()) + " -d " + queue + " -o raw";
    }

    CommandRun lpadmin(const std::string& arguments) const {
        return runCommand(program("lpadmin") + " -h " + shellQuoted(socket()) + " " + arguments);
    }
    CommandRun lpstat(const std::string& arguments) const {
        return runCommand(program("lpstat") + " -h " + shellQuoted(socket()) + " " + arguments);
    }

    // A raw queue that passes every job on unchanged to its job files.
    void addRawQueue(const std::string& queue) const {
        const std::string arguments =
            "-p " + queue + " -E -v capture:" + (dir_ / "out" / queue).string() + " -m raw";
        // A scheduler that has just started may still refuse a connection
        // while it sets itself up on a busy machine: ask again for a while.
        CommandRun added = lpadmin(arguments);
        for (int tries = 0; added.status != 0 && tries < 50; ++tries) {
            std::this_thread::sleep_for(100ms);
            added = lpadmin(arguments);
        }
        ASSERT_EQ(added.status, 0) << added.output;
    }

    // The bytes the queue's printer received for a job.
    std::string job(const std::string& queue, int number) const {
        return contents(dir_ / "out" / (queue + "-" + std::to_string(number)));
    }

    // True once no job of the queue is waiting or printing, within a bound.
    bool allJobsDone(const std::string& queue) const {
        for (int tries = 0; tries < 200; ++tries) {
            const auto pending = lpstat("-W not-completed -o " + queue);
            if (pending.status == 0 && pending.output.empty()) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

  private:
    std::string program(const std::string& name) const { return programs_.at(name); }
    std::string socket() const { return (dir_ / "cups.sock").string(); }

    void writeConfiguration() {
        for (const char* sub :
             {"conf", "spool", "cache", "state", "log", "tmp", "out", "serverbin/backend"})
            fs::create_directories(dir_ / sub);
        fs::permissions(dir_ / "out", fs::perms::all);
        fs::permissions(dir_ / "tmp", fs::perms(01777));
        for (const char* sub : {"filter", "daemon", "cgi-bin", "notifier", "monitor"})
            fs::create_symlink(fs::path("/usr/lib/cups") / sub, dir_ / "serverbin" / sub);

        std::ofstream(dir_ / "conf/cupsd.conf")
            << "Listen " << socket() << "\n"
            << "Browsing No\nBrowseLocalProtocols none\nWebInterface No\nLogLevel warn\n"
            << "DefaultAuthType None\n"
            << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
            << "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
        const auto at = [&](const char* sub) { return (dir_ / sub).string(); };
        std::ofstream(dir_ / "conf/cups-files.conf")
            << "ServerRoot " << at("conf") << "\nServerBin " << at("serverbin") << "\nRequestRoot "
            << at("spool") << "\nCacheDir " << at("cache") << "\nStateDir " << at("state")
            << "\nTempDir " << at("tmp") << "\nErrorLog " << at("log/error_log") << "\nAccessLog "
            << at("log/access_log") << "\nPageLog " << at("log/page_log") << "\nPrintcap "
            << at("state/printcap") << "\n";

        // Without arguments a backend names the devices it finds; with them
        // it prints job $1, from file $6 or its input.
        const fs::path backend = dir_ / "serverbin/backend/capture";
        std::ofstream(backend) << "#!/bin/sh\n"
                                  "[ $# -eq 0 ] && { echo 'direct capture \"Unknown\" \"Job "
                                  "files\"'; exit 0; }\n"
                                  "if [ $# -ge 6 ]; then cat \"$6\"; else cat; fi "
                                  "> \"${DEVICE_URI#capture:}-$1\"\n";
        fs::permissions(backend, fs::perms(0755));
    }

    void launch() {
        const std::string cupsd = program("cupsd");
        const std::string configuration = (dir_ / "conf/cupsd.conf").string();
        const std::string files = (dir_ / "conf/cups-files.conf").string();
        const std::string log = (dir_ / "log/cupsd.out").string();
        pid_ = ::fork();
        if (pid_ != 0) return;
        // The scheduler ends with the test even when the test dies.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int output = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int input = ::open("/dev/null", O_RDONLY);
        ::dup2(input, STDIN_FILENO);
        ::dup2(output, STDOUT_FILENO);
        ::dup2(output, STDERR_FILENO);
        ::execl(cupsd.c_str(), "cupsd", "-f", "-c", configuration.c_str(), "-s", files.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }

    std::string waitUntilAnswering() {
        for (int tries = 0; tries < 100; ++tries) {
            int status = 0;
            if (pid_ < 0 || ::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return "cupsd ended at its start: " + contents(dir_ / "log/cupsd.out") +
                       contents(dir_ / "log/error_log");
            }
            // lpstat ends well whether or not it reached the scheduler; only
            // its answer tells.
            if (lpstat("-r").output.starts_with("scheduler is running")) return {};
            std::this_thread::sleep_for(100ms);
        }
        return "cupsd did not answer on " + socket() + ": " + contents(dir_ / "log/error_log");
    }

    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        for (int tries = 0; tries < 100; ++tries) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(50ms);
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    fs::path dir_;
    pid_t pid_ = -1;
    std::map<std::string, std::string> programs_;
};

TEST(CupsPrinting, PrintoutsOfBothProgramsCompleteAsRawJobsByteForByte) {
    PrivateCups cups;
    if (const std::string why = cups.start(); !why.empty())
        GTEST_SKIP() << "no private CUPS scheduler could start, so printing to a CUPS queue is "
                        "not tried: "
                     << why;
    cups.addRawQueue("frontdesk");
    if (::testing::Test::HasFatalFailure()) return;

    const std::string patr = patrLastTitlesPrintout();
    const std::string tally = tallyReportPrintout();
    ASSERT_NE(patr.find("LAST 20 MOVIE TITLES RENTED"), std::string::npos);
    ASSERT_NE(tally.find("End of Report."), std::string::npos);
    print("pipe:" + cups.lp("frontdesk"), patr);
    print("pipe:" + cups.lp("frontdesk"), tally);

    ASSERT_TRUE(cups.allJobsDone("frontdesk")) << cups.lpstat("-o").output;
    const std::string completed = cups.lpstat("-W completed -o frontdesk").output;
    EXPECT_NE(completed.find("frontdesk-1 "), std::string::npos) << completed;
    EXPECT_NE(completed.find("frontdesk-2 "), std::string::npos) << completed;
    // Control texts, form feeds and CR LF line ends reach the printer unchanged.
    EXPECT_EQ(cups.job("frontdesk", 1), patr);
    EXPECT_EQ(cups.job("frontdesk", 2), tally);
}

TEST(CupsPrinting, JobToAQueueTheSchedulerDoesNotHaveIsAPrinterFault) {
    PrivateCups cups;
    if (const std::string why = cups.start(); !why.empty())
        GTEST_SKIP() << "no private CUPS scheduler could start: " << why;
    try {
        print("pipe:" + cups.lp("backoffice"), "PRINTOUT\r\n\f");
        ADD_FAILURE() << "the print command's failure went unnoticed";
    } catch (const platform::RunError& error) {
        EXPECT_EQ(error.code(), platform::kDeviceFault);
        EXPECT_NE(std::string(error.what()).find("lp:"), std::string::npos)
            << "the detail tells what lp said: " << error.what();
    }
}

TEST(PdfPrinting, PrintoutsOfBothProgramsComeOutOnTheirSheets) {
    if (findProgram("pdftotext").empty() || findProgram("pdfinfo").empty())
        GTEST_SKIP() << "pdftotext and pdfinfo (Debian poppler-utils) are not installed: the "
                        "PDF printouts cannot be read back";
    char name[] = "/tmp/reelkeep-pdf-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    const fs::path dir = name;
    const std::string setting = "pdf:" + (dir / "printout.pdf").string();
    print(setting, patrLastTitlesPrintout());
    print(setting, tallyReportPrintout());

    struct Case {
        const char* file;
        const char* pages;
        std::vector<std::string> texts;
    };
    for (const Case& c : {
             Case{
                 "printout.pdf", "1", {"PAT ANAME'S", "LAST 20 MOVIE TITLES RENTED", "METROPOLIS"}},
             Case{"printout-2.pdf",
                  "2",
                  {"Top 10 Movies by Number of Rentals", "Page Number: 1", "End of Report.",
                   "Movie Profile", std::string(131, '=')}},
         }) {
        const std::string pdf = shellQuoted((dir / c.file).string());
        const auto info = runCommand("pdfinfo " + pdf);
        EXPECT_NE(info.output.find("Pages:           " + std::string(c.pages) + "\n"),
                  std::string::npos)
            << c.file << ": " << info.output;
        const auto text = runCommand("pdftotext -layout " + pdf + " -");
        for (const std::string& expected : c.texts)
            EXPECT_NE(text.output.find(expected), std::string::npos)
                << c.file << " lacks " << expected << ":\n"
                << text.output;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace reelkeep
