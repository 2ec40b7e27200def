// A scheme's risk settings: inventory skew, hard limits and the kill switch.
// They are read from tags of the scheme's strategy parameter text, beside
// the strategy's own tags; a scheme whose text carries none of them runs
// without any risk rule.  docs/risk-limits.md is the reference a desk reads.
#ifndef STRATEGYPLUGINS_MARKETMAKER_STRATEGY_RISK_RISKSETTINGS_H_
#define STRATEGYPLUGINS_MARKETMAKER_STRATEGY_RISK_RISKSETTINGS_H_

#include <string>
#include <vector>

namespace risk {

// The tags, each with its meaning in RiskSettings below.
inline constexpr char kTagSkewShare[] = "RiskSkewShare";
inline constexpr char kTagSkewStep[] = "RiskSkewStep";
inline constexpr char kTagSkewMaxShare[] = "RiskSkewMaxShare";
inline constexpr char kTagPositionLimit[] = "RiskPositionLimit";
inline constexpr char kTagPositionFromStart[] = "RiskPositionFromStart";
inline constexpr char kTagDeltaLimit[] = "RiskDeltaLimit";
inline constexpr char kTagVegaLimit[] = "RiskVegaLimit";
inline constexpr char kTagStaleSeconds[] = "RiskStaleSeconds";
inline constexpr char kTagLossFromStart[] = "RiskLossFromStart";
inline constexpr char kTagLossFromBest[] = "RiskLossFromBest";
inline constexpr char kTagRefusedInRow[] = "RiskRefusedInRow";
inline constexpr char kTagRefusedPause[] = "RiskRefusedPause";
inline constexpr char kTagResumeOnRestart[] = "RiskResumeOnRestart";

// Every risk tag, in the order of the reference.
inline constexpr const char* kRiskTags[] = {
    kTagSkewShare,     kTagSkewStep,      kTagSkewMaxShare,  kTagPositionLimit,
    kTagPositionFromStart, kTagDeltaLimit, kTagVegaLimit,    kTagStaleSeconds,
    kTagLossFromStart, kTagLossFromBest,  kTagRefusedInRow,  kTagRefusedPause,
    kTagResumeOnRestart};

// Every limit and share is off at 0.
struct RiskSettings {
  // Inventory skew: both quotes move against the net position by
  // skewShare of the option's maximum spread for every skewStep contracts,
  // at most skewMaxShare of it.
  double skewShare = 0.0;
  int skewStep = 1;
  double skewMaxShare = 1.0;
  // Hard limits: the net position per option (contracts), net delta and
  // net vega per underlying (the pricing service's Greeks times contracts).
  int positionLimit = 0;
  // 1: the net position is counted from the scheme's first cycle of the
  // day; 0: as the position table holds it.
  int positionFromStart = 0;
  double deltaLimit = 0.0;
  double vegaLimit = 0.0;
  // Kill switch: market data failed or unchanged this many seconds; the
  // day's mark-to-market loss from the day's start and from the day's best
  // (price times contracts); this many order requests refused in a row,
  // and the pause before a refused streak is forgotten.
  int staleSeconds = 0;
  double lossFromStart = 0.0;
  double lossFromBest = 0.0;
  int refusedInRow = 0;
  int refusedPause = 60;
  // 1: a stopped scheme quotes again only after a restart; 0: as soon as
  // the cause is gone.
  int resumeOnRestart = 0;

  bool SkewOn() const { return skewShare > 0.0; }
  bool LimitsOn() const { return positionLimit > 0 || deltaLimit > 0.0 || vegaLimit > 0.0; }
  bool KillSwitchOn() const {
    return staleSeconds > 0 || lossFromStart > 0.0 || lossFromBest > 0.0 || refusedInRow > 0;
  }
};

// A tag whose value is not a number in its range: the tag and the value
// as written.
struct SettingFault {
  std::string tag;
  std::string value;
};

// What the text says: `present` when any risk tag is there, the settings
// (defaults where a tag is missing) and every faulty tag.
struct RiskSettingsRead {
  bool present = false;
  RiskSettings settings;
  std::vector<SettingFault> faults;
};

// Reads the risk tags of a tagged parameter text ("<Tag>value</Tag>").
// A value must be a whole number (integers: digits only; shares and
// limits: a decimal number) not below 0, shares at most 10, switches 0 or
// 1; integers saturate as the other parameters do.  Prints nothing.
RiskSettingsRead ReadRiskSettings(const std::string& paramText);

// "Tag=value" of a fault, as the operator and the check command show it.
std::string DescribeFault(const SettingFault& fault);

// What a risk tag takes, e.g. "a whole number from 0", for the check
// command's findings.
std::string RiskSettingRange(const std::string& tag);

}  // namespace risk

#endif  // STRATEGYPLUGINS_MARKETMAKER_STRATEGY_RISK_RISKSETTINGS_H_
