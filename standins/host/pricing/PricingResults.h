// Failure results of the theoretical-price service (function 5016), as the
// plug-in receives them from InvokeService.  0 is success.
#ifndef STANDINS_HOST_PRICING_PRICINGRESULTS_H_
#define STANDINS_HOST_PRICING_PRICINGRESULTS_H_

namespace host {

constexpr int kPricingOk = 0;
// The request has no "intercode" text column, or a row lacks its code.
constexpr int kPricingMalformedRequest = -930;
// The request asks for a risk type other than 0 (the model's values).
constexpr int kPricingUnsupportedRiskType = -931;
// The host has no usable pricing settings (pricing.ini missing or bad).
constexpr int kPricingNotConfigured = -932;
// The trading database cannot be opened or read.
constexpr int kPricingDatabaseUnavailable = -933;
// The trading database holds no valid trading date (tsysteminfo).
constexpr int kPricingNoTradingDate = -934;

}  // namespace host

#endif  // STANDINS_HOST_PRICING_PRICINGRESULTS_H_
