// A scratch folder for one test under $VEXA_TEST_TMPDIR, made the current
// directory for the test's lifetime (the configuration readers look there).
#ifndef TESTS_STRATEGYPLUGINS_PUBLIC_CONFIG_SCRATCHDIRECTORY_H_
#define TESTS_STRATEGYPLUGINS_PUBLIC_CONFIG_SCRATCHDIRECTORY_H_

#include <string>

class ScratchDirectory {
 public:
  // Creates "<tmp>/<test name>.<pid>.<n>", empty, and enters `subdirectory`
  // of it (created; "" enters the folder itself).
  explicit ScratchDirectory(const std::string& subdirectory = "");
  // Returns to the previous current directory and removes the folder.
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // The scratch folder and the directory that was entered.
  const std::string& root() const { return root_; }
  const std::string& current() const { return current_; }

  // Paths relative to the current directory of the test.
  std::string Path(const std::string& relative) const;
  // Writes `content` to Path(relative), creating parent folders.
  void WriteFile(const std::string& relative, const std::string& content) const;
  // The whole content of Path(relative); "" when it cannot be read.
  std::string ReadFile(const std::string& relative) const;
  bool Exists(const std::string& relative) const;

 private:
  std::string previous_;
  std::string root_;
  std::string current_;
};

#endif  // TESTS_STRATEGYPLUGINS_PUBLIC_CONFIG_SCRATCHDIRECTORY_H_
