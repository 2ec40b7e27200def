// Names of the market-data service "HQTRAN_BATCH": the service itself, the
// columns of its packed request and the columns of its packed reply, one
// row per quote.  Shared by the plug-in's reader and the stand-in server.
#ifndef STRATEGYPLUGINS_PUBLIC_SERVICE_MARKETDATACOLUMNS_H_
#define STRATEGYPLUGINS_PUBLIC_SERVICE_MARKETDATACOLUMNS_H_

// The service.
constexpr const char* kMarketDataService = "HQTRAN_BATCH";

// Request columns, in this order.
constexpr const char* kColReportCode = "vc_report_code";
constexpr const char* kColMarketNo = "c_market_no";

// Error columns of a reply: ErrCode "0" when the request was served.
constexpr const char* kColErrCode = "ErrCode";
constexpr const char* kColErrMsg = "ErrMsg";

// Quote columns of a reply (besides vc_report_code and c_market_no).
constexpr const char* kColStockName = "vc_stock_name";
constexpr const char* kColStopFlag = "c_stop_flag";
constexpr const char* kColYesterdayClose = "en_yesterday_close_price";
constexpr const char* kColOpenPrice = "en_open_price";
constexpr const char* kColUpLimitedPrice = "en_uplimited_price";
constexpr const char* kColDownLimitedPrice = "en_downlimited_price";
constexpr const char* kColLastPrice = "en_last_price";
constexpr const char* kColBusinAmount = "l_busin_amount";
constexpr const char* kColBusinBalance = "en_busin_balance";
constexpr const char* kColMaxPrice = "en_max_price";
constexpr const char* kColMinPrice = "en_min_price";
constexpr const char* kColAvgPrice = "en_avg_price";

// The five levels of the book, level 1 first.
constexpr int kQuoteLevels = 5;
constexpr const char* kColBuyPrice[kQuoteLevels] = {
    "en_buyprice1", "en_buyprice2", "en_buyprice3", "en_buyprice4", "en_buyprice5"};
constexpr const char* kColSalePrice[kQuoteLevels] = {
    "en_saleprice1", "en_saleprice2", "en_saleprice3", "en_saleprice4", "en_saleprice5"};
constexpr const char* kColBuyQty[kQuoteLevels] = {
    "l_buyqty1", "l_buyqty2", "l_buyqty3", "l_buyqty4", "l_buyqty5"};
constexpr const char* kColSaleQty[kQuoteLevels] = {
    "l_saleqty1", "l_saleqty2", "l_saleqty3", "l_saleqty4", "l_saleqty5"};

#endif  // STRATEGYPLUGINS_PUBLIC_SERVICE_MARKETDATACOLUMNS_H_
