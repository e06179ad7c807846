#pragma once
// A directory of its own for a benchmark's files, removed with everything in
// it when the benchmark ends.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace reelkeep::bench {

class BenchDirectory {
  public:
    BenchDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "reelkeep-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~BenchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    BenchDirectory(const BenchDirectory&) = delete;
    BenchDirectory& operator=(const BenchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The prefix the data layer puts in front of file names.
    std::string prefix() const { return path_.string() + "/"; }

  private:
    std::filesystem::path path_;
};

}  // namespace reelkeep::bench
