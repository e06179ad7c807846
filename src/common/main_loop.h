#pragma once
// The program's screen loop: it runs one place of the program at a time,
// keeps the error screen's two counters, and is the error trap and the
// place every jump across screens lands. Both programs run on it, each with
// its own enumeration of places (the customer program's menu entry, add and
// edit functions ...; the diagnostic program's one screen), and so can the
// statistics program with its criteria pages and report run.
//
// A place runs to its end and names the place to run next (none ends the
// program). A place that has to leave from deep inside throws one of the
// jumps of jumps.h instead; the loop catches it after the stack has unwound,
// so no place ever calls the place it returns to and a long session never
// grows the stack:
//   GoTo<Place>         that place runs next;
//   ResetToFirstScreen  the first place runs next, as a new beginning;
//   ExitToSystem        the program ends, with the jump's status (its
//                       reason into Frame::exitReason);
//   ProgramSwitch       the message screen, the program's files closed when
//                       the switch asks for it, the next program started
//                       (program_switch.h).
// Every platform::RunError, and every other std::exception (as the program's
// own fault, code 99), shows the error screen (errors.h); its reset begins
// at the first place again without repeating the start-up, its X ends the
// program. Nothing else is caught: what is not an exception of the program
// (a test script's end) passes through untouched.
//
// The counters (Frame::errors): counter1 is the number of places run since
// the program last began at its first place, counter2 how many times it has
// begun there (1 from the start-up on, one more for every reset). The
// start-up runs at 0/1.

#include <functional>
#include <optional>

#include "common/frame.h"
#include "common/jumps.h"

namespace reelkeep::common {

template <typename Place>
struct ProgramPlaces {
    // The program's own start-up (opening KEYS.FIL), run once with the error
    // trap in place after today's date is set; a failure goes to the error
    // screen, whose reset then goes straight to the first place.
    std::function<void(Frame&)> startUp;
    // Where the program begins, after its start-up and after every reset.
    Place first{};
    // Runs one place to its end: the place to run next, or none when the
    // program ends.
    std::function<std::optional<Place>(Frame&, Place)> run;
    // Closes the program's files before a program switch that asks for it.
    std::function<void(Frame&)> closeFiles;
};

// The exit status of a program that ends.
inline constexpr int kEndedNormally = 0;
// The error screen itself failed (it could not even show the failure).
inline constexpr int kErrorScreenFailed = 70;

namespace detail {

// The program's places as the loop sees them, whatever their type.
class PlaceSequence {
  public:
    // The first place runs next.
    virtual void beginAtFirst() = 0;
    // Runs the current place and moves on to the place it names or jumps to;
    // false when the program ends.
    virtual bool runCurrent(Frame& frame) = 0;

  protected:
    ~PlaceSequence() = default;
};

int runPlaces(Frame& frame, PlaceSequence& places, const std::function<void(Frame&)>& startUp,
              const std::function<void(Frame&)>& closeFiles);

}  // namespace detail

// Runs the program from its start-up until it ends: returns the exit status
// when it exits to the system (ExitToSystem, X on the error screen, a place
// that names no next place). A program switch that starts its program never
// returns here.
template <typename Place>
int runProgram(Frame& frame, const ProgramPlaces<Place>& program) {
    class Sequence final : public detail::PlaceSequence {
      public:
        explicit Sequence(const ProgramPlaces<Place>& program) : program_(program) {}

        void beginAtFirst() override { current_ = program_.first; }
        bool runCurrent(Frame& frame) override {
            try {
                const std::optional<Place> next = program_.run(frame, current_);
                if (!next) return false;
                current_ = *next;
            } catch (const GoTo<Place>& jump) {
                current_ = jump.place;
            }
            return true;
        }

      private:
        const ProgramPlaces<Place>& program_;
        Place current_{};
    };
    Sequence places(program);
    return detail::runPlaces(frame, places, program.startUp, program.closeFiles);
}

}  // namespace reelkeep::common
