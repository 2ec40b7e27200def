// The codes the strategies read from the database and write into their
// order candidates, and the price kinds of CStrategyBase::GetPrice.
#ifndef STRATEGYPLUGINS_MARKETMAKER_STRATEGY_STRATEGYCODES_H_
#define STRATEGYPLUGINS_MARKETMAKER_STRATEGY_STRATEGYCODES_H_

// c_market_no / szMarketNo.
inline constexpr char kMarketNoShanghai[] = "1";
inline constexpr char kMarketNoShenzhen[] = "2";
inline constexpr char kMarketNoFutures[] = "7";

// c_stock_type: the price tick of a call or a put.
inline constexpr char kStockTypeCall[] = "(";
inline constexpr char kStockTypePut[] = ")";

// c_warrant_type: how the arbitrage guards tell calls from puts.
inline constexpr char kWarrantTypeCall[] = "1";
inline constexpr char kWarrantTypePut[] = "2";

// c_month_type: the rank of the option's expiry within its underlying.
inline constexpr char kMonthTypeThisMonth[] = "1";
inline constexpr char kMonthTypeNextMonth[] = "2";
inline constexpr char kMonthTypeThisSeason[] = "3";
inline constexpr char kMonthTypeNextSeason[] = "4";

// Entrust directions.
inline constexpr char kDirectionBuyOpen[] = "V";
inline constexpr char kDirectionBuyClose[] = "Y";
inline constexpr char kDirectionSaleOpen[] = "X";
inline constexpr char kDirectionSaleClose[] = "W";

// c_quote_now of an option that is being quoted already.
inline constexpr char kQuoteNowActive[] = "1";

// Run strategies (BaseParam::iRunStrategy).  1 selects the gather process,
// any other value the continue process.
inline constexpr int kRunStrategyGather = 1;
inline constexpr int kRunStrategyPriceModify = 2;
inline constexpr int kRunStrategyRatioModify = 3;
// Answers to quote requests (financial futures exchange only).
inline constexpr int kRunStrategyAnswerRequests = 4;

// Price kinds of GetPrice: 1 to 5 the book's level, then these.
inline constexpr int kPriceKindLevel1 = 1;
inline constexpr int kPriceKindLevel5 = 5;
inline constexpr int kPriceKindTheory = 6;
inline constexpr int kPriceKindPreviousClose = 7;
inline constexpr int kPriceKindLast = 8;

// Sides of GetPrice: 0 and 1 read the bid, 2 and 3 the ask.
inline constexpr int kSideBuy = 0;
inline constexpr int kSideBuyAlt = 1;
inline constexpr int kSideSale = 2;
inline constexpr int kSideSaleAlt = 3;

// Reference types of GetRefPrice.
inline constexpr int kRefTheoryFirst = 1;
inline constexpr int kRefCloseFirst = 2;

// Closing types of GetEnableAmount / CanClose.
inline constexpr int kCloseByBuy = 1;   // a buy closes a short position
inline constexpr int kCloseBySale = 3;  // a sale closes a long position

#endif  // STRATEGYPLUGINS_MARKETMAKER_STRATEGY_STRATEGYCODES_H_
