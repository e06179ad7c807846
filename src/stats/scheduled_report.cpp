#include "stats/scheduled_report.h"

#include <cstring>

#include "common/errors.h"
#include "common/startup.h"
#include "platform/posix_file_system.h"
#include "platform/run_error.h"
#include "stats/criteria_file.h"
#include "stats/criteria_form.h"
#include "stats/program.h"
#include "stats/report.h"
#include "stats/start_up.h"

namespace reelkeep::stats {

namespace {

// A line that says how far the passes and the sort have come, written over
// itself; a pass shows its label and its share done, one figure a percent.
class ProgressLine final : public ReportView {
  public:
    explicit ProgressLine(std::ostream* out) : out_(out) {}
    ~ProgressLine() override {
        if (out_ && shown_) *out_ << "\n" << std::flush;
    }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    bool attended() const override { return false; }
    void passStarted(std::string_view, std::string_view label, long maximum) override {
        label_ = std::string(label);
        maximum_ = maximum > 0 ? maximum : 1;
        percent_ = -1;
        passAdvanced(0);
    }
    void passAdvanced(long count) override {
        const long percent = count * 100 / maximum_;
        if (percent == percent_) return;
        percent_ = percent;
        show(label_ + " " + std::to_string(percent) + "%");
    }
    bool goesOn() override { return true; }
    void sortStarted() override { show("WAIT FOR SORTING"); }
    void sortRemaining(long) override {}
    void printingStarts() override { show("PRINTING"); }
    void noMoviesFound() override {}

  private:
    void show(const std::string& text) {
        if (!out_) return;
        *out_ << "\r" << text << "\x1b[K" << std::flush;
        shown_ = true;
    }

    std::ostream* out_;
    std::string label_;
    long maximum_ = 1;
    long percent_ = -1;
    bool shown_ = false;
};

// A directory would read as an empty file, and so as the report of the
// form's starting answers: it is refused like a file that is not there.
std::string fileText(const std::string& path) {
    try {
        return platform::PosixFileSystem().readWhole(path);
    } catch (const platform::FileError& error) {
        throw CriteriaFileError(std::string("cannot be read: ") + std::strerror(error.error()));
    }
}

// The run-time failure in one line, as the error screen tells it: its
// number and text, the device, or what was wrong with the record.
std::string failureLine(const common::Failure& failure, const std::string& recordedFile) {
    std::string line = "error " + std::to_string(failure.code);
    const std::string text = common::errorText(failure.code, recordedFile);
    const auto first = text.find_first_not_of(' ');
    if (first != std::string::npos)
        line += ": " + text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (!failure.device.empty()) line += " - " + failure.device;
    if (!failure.detail.empty()) line += ": " + failure.detail;
    return line;
}

int scheduledReport(StatisticsProgram& program, const std::string& criteriaFile,
                    std::ostream* progress) {
    common::setToday(program.frame);
    startUp(program);
    prepareCriteria(program);
    applyCriteriaFile(fileText(criteriaFile), program.frame, *program.highestMovieNumber,
                      program.criteria);
    ProgressLine view(progress);
    if (runReport(program, view) == ReportOutcome::kPrinted) return kReportPrinted;
    program.frame.exitReason = std::string(kNoMoviesFoundMessage) + " (nothing printed)";
    return kNothingToReport;
}

}  // namespace

int runScheduledReport(common::Frame& frame, const std::string& criteriaFile,
                       std::ostream* progress) {
    StatisticsProgram program(frame);
    try {
        return scheduledReport(program, criteriaFile, progress);
    } catch (const CriteriaFileError& refused) {
        frame.exitReason = criteriaFile + ": " + refused.what();
        return kCriteriaRefused;
    } catch (const platform::RunError& error) {
        frame.exitReason = failureLine(common::failureOf(error), frame.errors.recordedFile);
        return kReportFailed;
    }
}

}  // namespace reelkeep::stats
