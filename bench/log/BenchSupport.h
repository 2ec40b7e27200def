// Helpers shared by the logging benchmarks.
#ifndef BENCH_LOG_BENCHSUPPORT_H_
#define BENCH_LOG_BENCHSUPPORT_H_

#include <unistd.h>

#include <filesystem>
#include <string>

namespace logbench {

// The instrument code in every benchmark record.
constexpr char kCode[] = "10004321";

// A folder of its own under the system's temporary folder, removed again.
class BenchDir {
 public:
  explicit BenchDir(const char* name)
      : path_(std::filesystem::temp_directory_path() /
              (std::string("vexa-log-bench-") + name + "." +
               std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~BenchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string Join(const char* name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace logbench

#endif  // BENCH_LOG_BENCHSUPPORT_H_
