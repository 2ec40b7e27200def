// Helpers of the parameter tests.
#ifndef TESTS_MARKETMAKER_PARAMS_PARAMSTESTSUPPORT_H_
#define TESTS_MARKETMAKER_PARAMS_PARAMSTESTSUPPORT_H_

#include <string>

// True when `text` ends with `suffix`.
inline bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

#endif  // TESTS_MARKETMAKER_PARAMS_PARAMSTESTSUPPORT_H_
