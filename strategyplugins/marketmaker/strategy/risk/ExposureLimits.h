// Hard limits: which sides of the cycle's order candidates may be sent, so
// that neither an option's net position nor an underlying's net delta or
// net vega can pass its limit, even if every live order on the adding side
// and every candidate sent were filled.
#ifndef STRATEGYPLUGINS_MARKETMAKER_STRATEGY_RISK_EXPOSURELIMITS_H_
#define STRATEGYPLUGINS_MARKETMAKER_STRATEGY_RISK_EXPOSURELIMITS_H_

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "risk/RiskSettings.h"

namespace risk {

// One option of the scheme in this cycle.
struct OptionExposure {
  std::string code;        // the option
  std::string underlying;  // its underlying ("" when not known)
  int net = 0;             // net position (long - short) as the limit counts it
  int liveBuy = 0;         // contracts of live buy orders not yet filled or cancelled
  int liveSale = 0;        // the same of live sale orders
  double delta = 0.0;      // per contract, from the pricing service
  double vega = 0.0;
  int buyAmount = 0;       // the candidate's buy (0: no buy in this cycle)
  int saleAmount = 0;      // the candidate's sale
};

// What may go out of one candidate.
struct SideVerdict {
  bool buy = true;
  bool sale = true;
};

// A limit that withheld a side: the option's position, or an underlying's
// delta or vega.
enum class LimitKind { kPosition, kDelta, kVega };
using LimitKey = std::pair<LimitKind, std::string>;  // the option or the underlying

// The verdict per option, in the order given.  Candidates are admitted in
// that order, buy before sale, each admitted side counting as live for the
// ones after it.  A side is withheld only when, with the live orders of
// its direction, it could carry an exposure past its limit in that
// direction, so the side that reduces an exposure over its limit still
// goes out.  *withheld (when given) receives every limit that withheld a
// side.
std::vector<SideVerdict> DecideSides(const RiskSettings& settings,
                                     const std::vector<OptionExposure>& options,
                                     std::set<LimitKey>* withheld);

// The limits reached and left between two cycles, so that the operator is
// told once of each.
class LimitWatch {
 public:
  // Takes the cycle's withheld set; fills what was not withheld before
  // (`reached`) and what is no longer (`cleared`).
  void Update(const std::set<LimitKey>& now, std::vector<LimitKey>* reached,
              std::vector<LimitKey>* cleared);
  const std::set<LimitKey>& current() const { return current_; }

 private:
  std::set<LimitKey> current_;
};

}  // namespace risk

#endif  // STRATEGYPLUGINS_MARKETMAKER_STRATEGY_RISK_EXPOSURELIMITS_H_
