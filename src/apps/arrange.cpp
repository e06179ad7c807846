// arrange: the data directory tool (fresh, demo, check, re-index).

#include "tools/arrange.h"

#include <iostream>
#include <string>
#include <vector>

#include "platform/clock.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    reelkeep::platform::SystemClock clock;
    return reelkeep::tools::runArrange(arguments, std::cout, std::cerr, clock.today());
}
