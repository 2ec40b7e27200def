// Inventory skew: how far both quotes of an option move against the
// scheme's net position on it.  A long position lowers the bid and the ask
// (the scheme sells more readily and buys less), a short one raises them;
// the spread between them is kept.
#ifndef STRATEGYPLUGINS_MARKETMAKER_STRATEGY_RISK_INVENTORYSKEW_H_
#define STRATEGYPLUGINS_MARKETMAKER_STRATEGY_RISK_INVENTORYSKEW_H_

#include "risk/RiskSettings.h"

namespace risk {

// The signed move of both quotes, a whole number of ticks: -(skewShare *
// |net| / skewStep, at most skewMaxShare) * maxSpread for a long net
// position, the same upwards for a short one, rounded to the nearest tick.
// 0 when skew is off, the position is flat, or maxSpread or tick is not
// above 0.
double SkewShift(const RiskSettings& settings, int netPosition, double maxSpread, double tick);

// Moves both quotes by SkewShift.  Prices at or below 0 (no quote) are
// left, so a missing side stays missing.
void SkewQuotes(const RiskSettings& settings, int netPosition, double maxSpread, double tick,
                double* buyPrice, double* salePrice);

}  // namespace risk

#endif  // STRATEGYPLUGINS_MARKETMAKER_STRATEGY_RISK_INVENTORYSKEW_H_
