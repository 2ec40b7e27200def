// One instrument's quote, as the market-data reply carries it, whatever
// it was read from (the simulated feed or the trading database).
#ifndef STANDINS_MDSERVER_QUOTE_QUOTE_H_
#define STANDINS_MDSERVER_QUOTE_QUOTE_H_

#include <string>

#include "service/MarketDataColumns.h"

namespace mdserver {

// One instrument's quote, the fields that the reply carries.
struct Quote {
  std::string market;
  std::string report_code;
  std::string name;
  std::string stop_flag;
  double yesterday_close = 0;
  double open = 0;
  double up_limit = 0;
  double down_limit = 0;
  double last = 0;
  double busin_amount = 0;
  double busin_balance = 0;
  double high = 0;
  double low = 0;
  double average = 0;
  double bid_price[kQuoteLevels] = {};
  double ask_price[kQuoteLevels] = {};
  int bid_qty[kQuoteLevels] = {};
  int ask_qty[kQuoteLevels] = {};
};

// The stop flag of an instrument that trades.
extern const char kTradingStopFlag[];

}  // namespace mdserver

#endif  // STANDINS_MDSERVER_QUOTE_QUOTE_H_
