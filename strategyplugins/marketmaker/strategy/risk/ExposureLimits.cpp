#include "risk/ExposureLimits.h"

#include <map>

namespace risk {
namespace {

// Slack of the Greek comparisons: sums of doubles.
constexpr double kGreekTolerance = 1e-9;

// The worst an underlying's Greek can reach either way: the net exposure
// plus every live contribution of the same sign.
struct GreekBand {
  double up = 0.0;
  double down = 0.0;

  void AddLive(double contribution) {
    if (contribution > 0.0) up += contribution;
    if (contribution < 0.0) down += contribution;
  }
  bool Admits(double contribution, double limit) const {
    if (limit <= 0.0) return true;
    if (contribution > 0.0) return up + contribution <= limit + kGreekTolerance;
    if (contribution < 0.0) return down + contribution >= -limit - kGreekTolerance;
    return true;
  }
};

struct UnderlyingBands {
  GreekBand delta;
  GreekBand vega;
};

}  // namespace

std::vector<SideVerdict> DecideSides(const RiskSettings& settings,
                                     const std::vector<OptionExposure>& options,
                                     std::set<LimitKey>* withheld) {
  std::map<std::string, UnderlyingBands> bands;
  for (const OptionExposure& o : options) {
    UnderlyingBands& b = bands[o.underlying];
    b.delta.up += o.net * o.delta;
    b.delta.down += o.net * o.delta;
    b.vega.up += o.net * o.vega;
    b.vega.down += o.net * o.vega;
    b.delta.AddLive(o.liveBuy * o.delta);
    b.delta.AddLive(-o.liveSale * o.delta);
    b.vega.AddLive(o.liveBuy * o.vega);
    b.vega.AddLive(-o.liveSale * o.vega);
  }
  const long long positionLimit = settings.positionLimit;
  std::vector<SideVerdict> verdicts;
  verdicts.reserve(options.size());
  for (const OptionExposure& o : options) {
    UnderlyingBands& b = bands[o.underlying];
    SideVerdict verdict;
    // One side: `amount` contracts moving the position by `sign`.
    auto admit = [&](int amount, int sign) {
      if (amount <= 0) return true;
      bool ok = true;
      if (positionLimit > 0) {
        const long long worst = sign > 0 ? static_cast<long long>(o.net) + o.liveBuy + amount
                                         : static_cast<long long>(o.net) - o.liveSale - amount;
        if ((sign > 0 && worst > positionLimit) || (sign < 0 && worst < -positionLimit)) {
          ok = false;
          if (withheld != nullptr) withheld->insert({LimitKind::kPosition, o.code});
        }
      }
      const double delta = sign * amount * o.delta;
      const double vega = sign * amount * o.vega;
      if (!b.delta.Admits(delta, settings.deltaLimit)) {
        ok = false;
        if (withheld != nullptr) withheld->insert({LimitKind::kDelta, o.underlying});
      }
      if (!b.vega.Admits(vega, settings.vegaLimit)) {
        ok = false;
        if (withheld != nullptr) withheld->insert({LimitKind::kVega, o.underlying});
      }
      if (ok) {
        b.delta.AddLive(delta);
        b.vega.AddLive(vega);
      }
      return ok;
    };
    verdict.buy = admit(o.buyAmount, +1);
    verdict.sale = admit(o.saleAmount, -1);
    verdicts.push_back(verdict);
  }
  return verdicts;
}

void LimitWatch::Update(const std::set<LimitKey>& now, std::vector<LimitKey>* reached,
                        std::vector<LimitKey>* cleared) {
  for (const LimitKey& key : now) {
    if (current_.count(key) == 0) reached->push_back(key);
  }
  for (const LimitKey& key : current_) {
    if (now.count(key) == 0) cleared->push_back(key);
  }
  current_ = now;
}

}  // namespace risk
