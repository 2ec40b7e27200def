// Column names of the statements and of the pricing service that the
// strategy base reads, and the fields of its pricing request.
#ifndef STRATEGYPLUGINS_MARKETMAKER_STRATEGY_STRATEGYCOLUMNS_H_
#define STRATEGYPLUGINS_MARKETMAKER_STRATEGY_STRATEGYCOLUMNS_H_

namespace strategycol {

inline constexpr char kColInterCode[] = "vc_inter_code";
inline constexpr char kColReportCode[] = "vc_report_code";
inline constexpr char kColMarketNo[] = "c_market_no";
inline constexpr char kColStockType[] = "c_stock_type";
inline constexpr char kColMonthType[] = "c_month_type";
inline constexpr char kColWarrantType[] = "c_warrant_type";
inline constexpr char kColUpLimitedPrice[] = "en_uplimited_price";
inline constexpr char kColDownLimitedPrice[] = "en_downlimited_price";
inline constexpr char kColExercisePrice[] = "en_exercise_price";
inline constexpr char kColQuoteNow[] = "c_quote_now";
inline constexpr char kColLongCurrentAmount[] = "l_long_current_amount";
inline constexpr char kColShortCurrentAmount[] = "l_short_current_amount";
inline constexpr char kColLongEnableAmount[] = "l_long_enable_amount";
inline constexpr char kColShortEnableAmount[] = "l_short_enable_amount";
inline constexpr char kColDelta[] = "en_delta";
inline constexpr char kColGamma[] = "en_gamma";
inline constexpr char kColTheta[] = "en_theta";
inline constexpr char kColVega[] = "en_vega";
inline constexpr char kColRho[] = "en_rho";
inline constexpr char kColTheoryPrice[] = "en_theory_price";
inline constexpr char kColVol[] = "en_vol";
inline constexpr char kColLastPrice[] = "en_last_price";
inline constexpr char kColTargetCode[] = "vc_target_code";
inline constexpr char kColLiveBuyAmount[] = "l_live_buy_amount";
inline constexpr char kColLiveSaleAmount[] = "l_live_sale_amount";

// The pricing request (function 5016): one row per option.
inline constexpr char kFieldRiskType[] = "risk_type";
// The request spells the option code differently from the reply, which carries it as
// vc_inter_code, so the two constants are not interchangeable.
inline constexpr char kFieldInterCode[] = "intercode";
// Width and scale are passed for both request columns, the integer one included.
inline constexpr int kFieldWidth = 255;
inline constexpr int kFieldScale = 4;
// Put first in each row, before the option's code, in the order the columns are declared.
inline constexpr int kRiskTypeAll = 0;

}  // namespace strategycol

#endif  // STRATEGYPLUGINS_MARKETMAKER_STRATEGY_STRATEGYCOLUMNS_H_
