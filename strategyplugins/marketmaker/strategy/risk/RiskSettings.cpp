/*
 * Reads the risk tags of a parameter text into settings, starting from the defaults.
 * ReadRiskSettings runs each tag through one TagReader, which trims the value, checks it and
 * either stores it or records a fault. A bad value does not end the reading, so one pass collects
 * all faults, and callers have to look at faults before relying on the settings.
 */
#include "risk/RiskSettings.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "textread/LeadingInteger.h"
#include "params/ParamTextReader.h"

namespace risk {
namespace {

// Every risk tag starts so; a text without it is not read at all, so that
// a scheme without risk settings reads its text exactly once, as before.
const char kTagOpening[] = "<Risk";

// The largest share of the maximum spread a setting may name.
constexpr double kMaxShare = 10.0;

// Text of whitespace alone comes back empty, which both readers treat as a fault. The cast is
// needed because isspace is undefined for negative char values.
std::string Trimmed(const std::string& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
  return text.substr(first, last - first);
}

// Writes into the caller's RiskSettingsRead. A missing or faulty tag leaves the target at its
// default. It keeps a reference and a pointer, so both arguments must outlive it.
class TagReader {
 public:
  TagReader(const ParamTextReader& reader, RiskSettingsRead* read)
      : reader_(reader), read_(read) {}

  // An integer of digits only, at least `minimum`, at most `maximum`.
  void Integer(const char* tag, int minimum, int maximum, int* value) {
    std::string text;
    if (!Peek(tag, &text)) return;
    bool digits = !text.empty();
    // Signs, points and inner spaces all fail here: "-5" and "1.5" are faults, while "007" reads
    // as 7.
    for (char c : text) digits = digits && std::isdigit(static_cast<unsigned char>(c)) != 0;
    const int number = digits ? LeadingInteger(text.c_str()) : 0;
    if (!digits || number < minimum || number > maximum) {
      Fault(tag, text);
      return;
    }
    *value = number;
  }
  // A finite decimal number of 0 or more, at most `maximum`.
  void Decimal(const char* tag, double maximum, double* value) {
    std::string text;
    if (!Peek(tag, &text)) return;
    char* end = nullptr;
    const double number = text.empty() ? -1.0 : std::strtod(text.c_str(), &end);
    // Empty text leaves end null, "1.5x" leaves it on the x, and "inf" or "nan" parse but are not
    // finite. An exponent is accepted, so "1e3" reads as 1000.
    if (end == nullptr || *end != '\0' || !std::isfinite(number) || number < 0.0 ||
        number > maximum) {
      Fault(tag, text);
      return;
    }
    *value = number;
  }

 private:
  bool Peek(const char* tag, std::string* text) {
    if (!reader_.PeekNumberText(tag, text)) return false;
    // Set before the value is checked, so a faulty tag still counts as present.
    read_->present = true;
    *text = Trimmed(*text);
    return true;
  }
  void Fault(const char* tag, const std::string& text) { read_->faults.push_back({tag, text}); }

  const ParamTextReader& reader_;
  RiskSettingsRead* read_;
};

}  // namespace

RiskSettingsRead ReadRiskSettings(const std::string& paramText) {
  RiskSettingsRead read;
  if (paramText.find(kTagOpening) == std::string::npos) return read;
  const ParamTextReader reader(paramText.c_str());
  TagReader tags(reader, &read);
  RiskSettings& s = read.settings;
  constexpr int kMaxCount = 1000000000;
  const double kMaxAmount = 1e15;
  tags.Decimal(kTagSkewShare, kMaxShare, &s.skewShare);
  // The minimum is 1 because SkewShift divides by skewStep.
  tags.Integer(kTagSkewStep, 1, kMaxCount, &s.skewStep);
  tags.Decimal(kTagSkewMaxShare, kMaxShare, &s.skewMaxShare);
  tags.Integer(kTagPositionLimit, 0, kMaxCount, &s.positionLimit);
  tags.Integer(kTagPositionFromStart, 0, 1, &s.positionFromStart);
  tags.Decimal(kTagDeltaLimit, kMaxAmount, &s.deltaLimit);
  tags.Decimal(kTagVegaLimit, kMaxAmount, &s.vegaLimit);
  tags.Integer(kTagStaleSeconds, 0, kMaxCount, &s.staleSeconds);
  tags.Decimal(kTagLossFromStart, kMaxAmount, &s.lossFromStart);
  tags.Decimal(kTagLossFromBest, kMaxAmount, &s.lossFromBest);
  tags.Integer(kTagRefusedInRow, 0, kMaxCount, &s.refusedInRow);
  tags.Integer(kTagRefusedPause, 0, kMaxCount, &s.refusedPause);
  tags.Integer(kTagResumeOnRestart, 0, 1, &s.resumeOnRestart);
  return read;
}

std::string DescribeFault(const SettingFault& fault) { return fault.tag + "=" + fault.value; }

// These texts repeat the bounds passed in ReadRiskSettings, so a changed bound must be changed
// here too.
std::string RiskSettingRange(const std::string& tag) {
  if (tag == kTagSkewShare || tag == kTagSkewMaxShare) return "a decimal number from 0 to 10";
  if (tag == kTagSkewStep) return "a whole number of contracts from 1";
  if (tag == kTagPositionFromStart || tag == kTagResumeOnRestart) return "0 or 1";
  if (tag == kTagDeltaLimit || tag == kTagVegaLimit || tag == kTagLossFromStart ||
      tag == kTagLossFromBest) {
    return "a decimal number from 0 (0: off)";
  }
  // Also the answer for a tag that matches none of the names above.
  return "a whole number from 0 (0: off)";
}

}  // namespace risk
