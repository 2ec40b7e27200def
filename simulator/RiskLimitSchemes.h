// The shipped schemes with risk limits on (vexa-simulator --risk-limits):
// the same files, the strategy's parameter text of each quoting scheme
// extended by the shipped risk settings, so that a rehearsal of the same
// seeded day with and without them compares the schemes alone.
#ifndef SIMULATOR_RISKLIMITSCHEMES_H_
#define SIMULATOR_RISKLIMITSCHEMES_H_

#include <string>
#include <vector>

#include "ShippedSchemes.h"

namespace sim {

// The risk settings added: a net position of at most 30 contracts per
// option counted from the day's start, inventory skew, and the kill switch
// on stale market data, the day's loss and refused orders.
std::string ShippedRiskLimits();
// Its net position limit per option.
constexpr int kShippedPositionLimit = 30;

// `scheme_text` (one [scheme] section) with ShippedRiskLimits() appended to
// the value of its strategy.PriceModify, strategy.RatioModify and
// strategy.RespRatioModify lines; a gather scheme is unchanged.
std::string WithRiskLimits(const std::string& scheme_text);

// The shipped schemes, with the risk limits when `risk_limits`.
std::vector<ShippedScheme> RunSchemes(bool risk_limits);

}  // namespace sim

#endif  // SIMULATOR_RISKLIMITSCHEMES_H_
