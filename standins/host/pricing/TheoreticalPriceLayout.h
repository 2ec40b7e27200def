// Layout of the theoretical-price call (function 5016).  The request has
// the columns "risk_type" (integer, 0) and "intercode" (text), one row per
// option; the answer has one row per option that could be priced, with its
// code and the model's values in the units of BlackScholes.h (volatility as
// a fraction per year).
#ifndef STANDINS_HOST_PRICING_THEORETICALPRICELAYOUT_H_
#define STANDINS_HOST_PRICING_THEORETICALPRICELAYOUT_H_

namespace host {

// Request.
constexpr const char kPriceRequestRiskTypeColumn[] = "risk_type";
constexpr const char kPriceRequestCodeColumn[] = "intercode";
// The one risk type answered: the model's price and Greeks.
constexpr int kPriceRiskTypeModel = 0;

// Answer.
constexpr const char kPriceAnswerCodeColumn[] = "vc_inter_code";
constexpr const char kPriceAnswerDeltaColumn[] = "en_delta";
constexpr const char kPriceAnswerGammaColumn[] = "en_gamma";
constexpr const char kPriceAnswerThetaColumn[] = "en_theta";
constexpr const char kPriceAnswerVegaColumn[] = "en_vega";
constexpr const char kPriceAnswerRhoColumn[] = "en_rho";
constexpr const char kPriceAnswerPriceColumn[] = "en_theory_price";
constexpr const char kPriceAnswerVolatilityColumn[] = "en_vol";
// Widths and scales the answer's columns are declared with.
constexpr int kPriceAnswerCodeWidth = 32;
constexpr int kPriceAnswerNumberWidth = 32;
constexpr int kPriceAnswerNumberScale = 8;

}  // namespace host

#endif  // STANDINS_HOST_PRICING_THEORETICALPRICELAYOUT_H_
