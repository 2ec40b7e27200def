/*
 * Turns a net position into a price shift of whole ticks and adds it to the quotes that exist.
 */
#include "risk/InventorySkew.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace risk {

double SkewShift(const RiskSettings& settings, int netPosition, double maxSpread, double tick) {
  if (!settings.SkewOn() || netPosition == 0 || !(maxSpread > 0.0) || !(tick > 0.0)) return 0.0;
  const double steps = std::fabs(static_cast<double>(netPosition)) / settings.skewStep;
  const double share = std::min(settings.skewShare * steps, settings.skewMaxShare);
  // With skewShare 0.1, skewStep 10 and net 20, share is 0.2; maxSpread 0.05 and tick 0.001 make
  // that 10 ticks, so a long position moves both quotes by -0.01.
  const double ticks = std::round(share * maxSpread / tick);
  return (netPosition > 0 ? -ticks : ticks) * tick;
}

void SkewQuotes(const RiskSettings& settings, int netPosition, double maxSpread, double tick,
                double* buyPrice, double* salePrice) {
  const double shift = SkewShift(settings, netPosition, maxSpread, tick);
  if (shift == 0.0) return;
  if (*buyPrice > 0.0) *buyPrice += shift;
  if (*salePrice > 0.0) *salePrice += shift;
}

}  // namespace risk
