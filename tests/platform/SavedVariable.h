// Puts an environment variable back as it was when the test began.
#ifndef TESTS_PLATFORM_SAVED_VARIABLE_H_
#define TESTS_PLATFORM_SAVED_VARIABLE_H_

#include <string>

#include "platform/environment.h"

namespace platform_test {

class SavedVariable {
 public:
  explicit SavedVariable(const std::string& name) : name_(name) {
    had_value_ = platform::ReadEnvironmentVariable(name, &value_);
  }
  ~SavedVariable() {
    if (had_value_) {
      platform::WriteEnvironmentVariable(name_, value_);
    } else {
      platform::RemoveEnvironmentVariable(name_);
    }
  }
  SavedVariable(const SavedVariable&) = delete;
  SavedVariable& operator=(const SavedVariable&) = delete;

 private:
  std::string name_;
  std::string value_;
  bool had_value_ = false;
};

}  // namespace platform_test

#endif  // TESTS_PLATFORM_SAVED_VARIABLE_H_
