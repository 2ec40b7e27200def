/*
 * Builds the constant table that ties each quote column of a reply to a field of QuoteRecord. One
 * small constexpr helper per value kind fills in an entry, and the level helpers work out offsets
 * inside the book's arrays; StoreQuoteValue writes a value through the entry's offset and kind. An
 * entry's kind must match the field's C++ type, as the value is copied in as raw bytes and a
 * mismatch would still compile.
 */
#include "marketdata/QuoteFields.h"

#include <type_traits>

#include "service/MarketDataColumns.h"

namespace {

// offsetof is guaranteed only for standard-layout types; adding a virtual function to QuoteRecord,
// for example, stops the build here.
static_assert(std::is_standard_layout<QuoteRecord>::value, "fields are found by offset");

// Two forms of the missing-column message, as the fields have them.
const char kMsgNoSuchFieldColon[] = "no such field : %s";
const char kMsgNoSuchFieldEquals[] = "no such field = %s";

// `size` counts the NUL: StoreQuoteValue copies at most size - 1 bytes, so 31 for a field of 32.
constexpr QuoteField Text(const char* column, std::size_t offset, std::size_t size) {
  return QuoteField{column, kMsgNoSuchFieldColon, QuoteFieldKind::kText, offset, size};
}
// One byte without a NUL: only the value's first character is stored.
constexpr QuoteField Market(const char* column) {
  return QuoteField{column, kMsgNoSuchFieldEquals, QuoteFieldKind::kMarket,
                    offsetof(QuoteRecord, c_market_no), 1};
}
constexpr QuoteField Double(const char* column, std::size_t offset) {
  return QuoteField{column, kMsgNoSuchFieldColon, QuoteFieldKind::kDouble, offset, sizeof(double)};
}
// StoreQuoteValue writes four bytes whatever `size` says, so `offset` must be that of an int32
// field.
constexpr QuoteField Int(const char* column, std::size_t offset) {
  return QuoteField{column, kMsgNoSuchFieldEquals, QuoteFieldKind::kInt, offset,
                    sizeof(std::int32_t)};
}
// Level `level` (0-based) of one of the book's arrays.
constexpr std::size_t BuyPrice(int level) {
  // Level 2 lies 2 * 8 = 16 bytes past the array's start.
  return offsetof(QuoteRecord, en_buyprice) + static_cast<std::size_t>(level) * sizeof(double);
}
constexpr std::size_t SalePrice(int level) {
  return offsetof(QuoteRecord, en_saleprice) + static_cast<std::size_t>(level) * sizeof(double);
}
constexpr std::size_t BuyQty(int level) {
  // Quantities are 4 bytes wide, so level 2 lies 8 bytes in, not 16.
  return offsetof(QuoteRecord, l_buyqty) + static_cast<std::size_t>(level) * sizeof(std::int32_t);
}
constexpr std::size_t SaleQty(int level) {
  return offsetof(QuoteRecord, l_saleqty) + static_cast<std::size_t>(level) * sizeof(std::int32_t);
}

}  // namespace

// l_busin_amount is read as a double despite its l_ prefix, because QuoteRecord holds it as one.
const QuoteField kQuoteFields[] = {
    Text(kColStockName, offsetof(QuoteRecord, vc_stock_name), kQuoteNameSize),
    Market(kColMarketNo),
    Text(kColReportCode, offsetof(QuoteRecord, vc_report_code), kQuoteCodeSize),
    Text(kColStopFlag, offsetof(QuoteRecord, c_stop_flag), kQuoteStopFlagSize),
    Double(kColLastPrice, offsetof(QuoteRecord, en_last_price)),
    Double(kColYesterdayClose, offsetof(QuoteRecord, en_yesterday_close_price)),
    Double(kColUpLimitedPrice, offsetof(QuoteRecord, en_uplimited_price)),
    Double(kColDownLimitedPrice, offsetof(QuoteRecord, en_downlimited_price)),
    Double(kColOpenPrice, offsetof(QuoteRecord, en_open_price)),
    Double(kColMaxPrice, offsetof(QuoteRecord, en_max_price)),
    Double(kColMinPrice, offsetof(QuoteRecord, en_min_price)),
    Double(kColBuyPrice[0], BuyPrice(0)),
    Double(kColBuyPrice[1], BuyPrice(1)),
    Double(kColBuyPrice[2], BuyPrice(2)),
    Double(kColBuyPrice[3], BuyPrice(3)),
    Double(kColBuyPrice[4], BuyPrice(4)),
    Double(kColSalePrice[0], SalePrice(0)),
    Double(kColSalePrice[1], SalePrice(1)),
    Double(kColSalePrice[2], SalePrice(2)),
    Double(kColSalePrice[3], SalePrice(3)),
    Double(kColSalePrice[4], SalePrice(4)),
    Int(kColBuyQty[0], BuyQty(0)),
    Int(kColBuyQty[1], BuyQty(1)),
    Int(kColBuyQty[2], BuyQty(2)),
    Int(kColBuyQty[3], BuyQty(3)),
    Int(kColBuyQty[4], BuyQty(4)),
    Int(kColSaleQty[0], SaleQty(0)),
    Int(kColSaleQty[1], SaleQty(1)),
    Int(kColSaleQty[2], SaleQty(2)),
    Int(kColSaleQty[3], SaleQty(3)),
    Int(kColSaleQty[4], SaleQty(4)),
    Double(kColBusinAmount, offsetof(QuoteRecord, l_busin_amount)),
    Double(kColBusinBalance, offsetof(QuoteRecord, en_busin_balance)),
    Double(kColAvgPrice, offsetof(QuoteRecord, en_avg_price)),
};
const int kQuoteFieldCount = static_cast<int>(sizeof(kQuoteFields) / sizeof(kQuoteFields[0]));
