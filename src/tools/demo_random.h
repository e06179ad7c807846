#pragma once
// The demo's source of variety: a fixed-seed generator whose every number
// is defined here (the standard library's distributions may differ between
// library versions), so that every run and every machine writes the same
// demo files byte for byte.

#include <cstdint>
#include <span>
#include <stdexcept>

namespace reelkeep::tools {

class DemoRandom {
  public:
    explicit DemoRandom(std::uint64_t seed) : state_(seed) {}

    // The next 64 bits (splitmix64).
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // 0 to n - 1.
    long below(long n) {
        if (n < 1) throw std::invalid_argument("nothing to choose from");
        return static_cast<long>(next() % static_cast<std::uint64_t>(n));
    }
    // lowest to highest, both included.
    long between(long lowest, long highest) { return lowest + below(highest - lowest + 1); }
    // True in `percent` of 100 cases.
    bool chance(long percent) { return below(100) < percent; }

    template <typename T>
    const T& pick(std::span<const T> choices) {
        return choices[static_cast<std::size_t>(below(static_cast<long>(choices.size())))];
    }

  private:
    std::uint64_t state_;
};

}  // namespace reelkeep::tools
