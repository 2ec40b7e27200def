// Fuzz target of the order replies as the plug-in reads them: the input is
// the text of one reply's result lines ("EntrustMsg0", "EntrustMsg1" ...),
// one per line, each cut into its fields by ParseEntrustResultLine.  The
// other values of an order, cancel or pricing reply reach the plug-in as
// numbers and texts the host's reader has already converted.  Every line
// gives its fields without a crash or a sanitizer report, and the numbers
// are those strtol reads, clamped to the int range.
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "params/GetField.h"
#include "process/EntrustResultLine.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

int ClampedNumber(const std::string& field) {
  const long long value = std::strtoll(field.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

void CheckLine(const std::string& line) {
  const EntrustResultLine result = ParseEntrustResultLine(line);
  const auto field = [&line](int index) { return GetField(line, index, kResultLineSeparator); };
  Check(result.batch == field(kResultFieldBatch));
  Check(result.serial == field(kResultFieldSerial));
  Check(result.reason == field(kResultFieldReason));
  Check(result.warning == ClampedNumber(field(kResultFieldWarning)));
  Check(result.failed == ClampedNumber(field(kResultFieldFailed)));
  Check(result.quoteRequestKey == ClampedNumber(field(kResultFieldQuoteKey)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The host hands the lines over NUL-terminated.
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    CheckLine(std::string(text.c_str() + start, text.c_str() + end).c_str());
    start = end + 1;
  }
  return 0;
}
