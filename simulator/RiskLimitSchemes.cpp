/*
 * Appends a fixed string of risk settings to the quoting parameter lines of scheme texts.
 * RunSchemes fetches the shipped schemes and, when asked, passes each text through WithRiskLimits,
 * which walks it line by line and lets IsQuotingLine pick the lines to extend. Other lines keep
 * their content and line endings.
 */
#include "RiskLimitSchemes.h"

#include <sstream>

namespace sim {

std::string ShippedRiskLimits() {
  // The string holds no line break, because it is appended to a key's value and a break would
  // split that line in two.
  return "<RiskPositionLimit>" + std::to_string(kShippedPositionLimit) +
         "</RiskPositionLimit><RiskPositionFromStart>1</RiskPositionFromStart>"
         "<RiskSkewShare>0.02</RiskSkewShare><RiskSkewStep>1</RiskSkewStep>"
         "<RiskSkewMaxShare>0.5</RiskSkewMaxShare><RiskStaleSeconds>30</RiskStaleSeconds>"
         "<RiskLossFromStart>50</RiskLossFromStart><RiskLossFromBest>50</RiskLossFromBest>"
         "<RiskRefusedInRow>20</RiskRefusedInRow>";
}

namespace {

const char* const kQuotingKeys[] = {"strategy.PriceModify", "strategy.RatioModify",
                                    "strategy.RespRatioModify"};

bool IsQuotingLine(const std::string& line) {
  for (const char* key : kQuotingKeys) {
    const std::string k = key;
    // The key must start the line; the next character after blanks must be '=', so a longer key
    // with the same beginning does not match.
    if (line.compare(0, k.size(), k) != 0) continue;
    const std::size_t rest = line.find_first_not_of(" \t", k.size());
    if (rest != std::string::npos && line[rest] == '=') return true;
  }
  return false;
}

}  // namespace

std::string WithRiskLimits(const std::string& scheme_text) {
  std::string out;
  std::istringstream in(scheme_text);
  std::string line;
  while (std::getline(in, line)) {
    const bool cr = !line.empty() && line.back() == '\r';
    // The '\r' comes off first, or the settings would land behind it.
    if (cr) line.pop_back();
    if (IsQuotingLine(line)) line += ShippedRiskLimits();
    out += line;
    if (cr) out += '\r';
    out += '\n';
  }
  // The loop ends each line with '\n'; a text without a final one loses it again here.
  if (!scheme_text.empty() && scheme_text.back() != '\n' && !out.empty()) out.pop_back();
  return out;
}

std::vector<ShippedScheme> RunSchemes(bool risk_limits) {
  std::vector<ShippedScheme> schemes = ShippedSchemes();
  if (risk_limits) {
    for (ShippedScheme& scheme : schemes) scheme.text = WithRiskLimits(scheme.text);
  }
  return schemes;
}

}  // namespace sim
