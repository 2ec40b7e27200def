// The records a strategy keeps per option: its properties, one order
// candidate, its position and its theoretical price with the Greeks; and
// the ordered maps that hold them.  Maps compare keys byte by byte and own
// their records by value.
#ifndef STRATEGYPLUGINS_MARKETMAKER_STRATEGY_STRATEGYRECORDS_H_
#define STRATEGYPLUGINS_MARKETMAKER_STRATEGY_STRATEGYRECORDS_H_

#include <cstdint>
#include <map>
#include <string>

// One option of the scheme.
struct OptionInfo {
  std::string vc_inter_code;
  std::string vc_report_code;
  std::string c_market_no;
  std::string c_month_type;
  std::string c_stock_type;
  std::string c_warrant_type;
  double en_exercise_price = 0.0;     // the strike
  double en_uplimited_price = 0.0;    // the day's limit-up price
  double en_downlimited_price = 0.0;  // the day's limit-down price
};

// One order candidate: a buy and a sale of one option.
struct EntrustInfo {
  std::string vc_inter_code;
  std::string vc_report_code;
  std::string c_market_no;
  std::int32_t iBuyAmount = 0;
  std::int32_t iSaleAmount = 0;
  double dBuyPrice = 0.0;   // written by RefreshPrices
  double dSalePrice = 0.0;  // written by RefreshPrices
  std::string szBuyDirection;   // written by RefreshDirections
  std::string szSaleDirection;  // written by RefreshDirections
  std::string c_month_type;
  std::string c_warrant_type;
  double en_exercise_price = 0.0;

  // True when both prices are greater than 0 (by the price tolerance) and
  // both amounts are greater than 0: only then are the two orders sent.
  bool IsEntrustValid() const;
};

// The scheme's position in one option.
struct PositionInfo {
  std::string vc_inter_code;
  std::int32_t l_long_current_amount = 0;
  std::int32_t l_short_current_amount = 0;
  std::int32_t l_long_enable_amount = 0;   // what a sale can close now
  std::int32_t l_short_enable_amount = 0;  // what a buy can close now
};

// The pricing service's answer for one option.
struct TheoryPriceInfo {
  std::string vc_inter_code;
  double en_delta = 0.0;
  double en_gamma = 0.0;
  double en_theta = 0.0;
  double en_vega = 0.0;
  double en_rho = 0.0;
  double en_theory_price = 0.0;
  double en_vol = 0.0;
};

// Maps keyed by vc_inter_code (vc_report_code for the report-market map).
using OptionInfoMap = std::map<std::string, OptionInfo>;
using EntrustInfoMap = std::map<std::string, EntrustInfo>;
using PositionInfoMap = std::map<std::string, PositionInfo>;
using TheoryPriceMap = std::map<std::string, TheoryPriceInfo>;
using CodeTextMap = std::map<std::string, std::string>;
// Sequence number -> a record of an entrust list (not owned).
using EntrustSequenceMap = std::map<int, EntrustInfo*>;

#endif  // STRATEGYPLUGINS_MARKETMAKER_STRATEGY_STRATEGYRECORDS_H_
