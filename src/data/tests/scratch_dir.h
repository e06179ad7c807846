#pragma once
// A data directory of its own for one test, removed with everything in it
// when the test ends, and byte-level helpers to build fixture files in it and
// look at what the code under test wrote.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace reelkeep::data::testing {

class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "reelkeep-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch directory");
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The prefix the data layer puts in front of file names.
    std::string prefix() const { return path_.string() + "/"; }

    void write(std::string_view name, std::string_view bytes) const {
        std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write fixture " + std::string(name));
    }
    std::string read(std::string_view name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + std::string(name));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(std::string_view name) const { return std::filesystem::exists(path_ / name); }

  private:
    std::filesystem::path path_;
};

// The positions at which two byte strings of the same length differ, as
// "offset-offset" ranges, so a failing test shows which field was touched.
inline std::string differingRanges(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return "lengths " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    }
    std::string ranges;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        std::size_t end = i;
        while (end + 1 < a.size() && a[end + 1] != b[end + 1]) ++end;
        if (!ranges.empty()) ranges += ' ';
        ranges += std::to_string(i) + "-" + std::to_string(end);
        i = end;
    }
    return ranges;
}

// `after` must be `before` with only the bytes from `offset` replaced by
// `value`: a write-back that touches anything else fails here.
inline void expectChangedOnly(std::string_view before, std::string_view after, std::size_t offset,
                              std::string_view value) {
    std::string expected(before);
    expected.replace(offset, value.size(), value);
    EXPECT_EQ(after, expected) << "differs at " << differingRanges(after, expected);
}

// Bytes that differ in every position of a record, so that a field read or
// written at the wrong place shows.
inline std::string patternedBytes(std::size_t length, char seed = 0) {
    static constexpr std::string_view kChars =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string bytes(length, ' ');
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = kChars[(i + static_cast<std::size_t>(seed)) % kChars.size()];
    }
    return bytes;
}

}  // namespace reelkeep::data::testing
