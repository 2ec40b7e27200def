// One option's market data as the market-data service gives it: last and
// limit prices, the day's figures and five levels of bid and ask.
#ifndef STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTERECORD_H_
#define STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTERECORD_H_

#include <cstdint>

#include "service/MarketDataColumns.h"

// Sizes of the text fields with their terminating NUL; longer values are
// cut.
constexpr int kQuoteCodeSize = 32;
constexpr int kQuoteNameSize = 32;
constexpr int kQuoteStopFlagSize = 7;

// A new record is all zeros and empty texts.  Level i of the book (0-based)
// is en_buyprice[i] / en_saleprice[i] / l_buyqty[i] / l_saleqty[i], the
// reply's columns en_buyprice<i+1> and so on.
struct QuoteRecord {
  char c_market_no = '\0';
  char vc_report_code[kQuoteCodeSize] = {};
  char vc_stock_name[kQuoteNameSize] = {};
  char c_stop_flag[kQuoteStopFlagSize] = {};
  double en_yesterday_close_price = 0;
  double en_open_price = 0;
  double en_uplimited_price = 0;
  double en_downlimited_price = 0;
  double en_last_price = 0;
  double l_busin_amount = 0;
  double en_busin_balance = 0;
  double en_max_price = 0;
  double en_min_price = 0;
  double en_avg_price = 0;
  double en_buyprice[kQuoteLevels] = {};
  double en_saleprice[kQuoteLevels] = {};
  std::int32_t l_buyqty[kQuoteLevels] = {};
  std::int32_t l_saleqty[kQuoteLevels] = {};
};

#endif  // STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTERECORD_H_
