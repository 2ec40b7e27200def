/*
 * Copies the whole of tmarketquote into the journal with a single insert from a select, so the
 * rows of one call share one time stamp, read just before.
 */
#include "MarketJournal.h"

#include <cstdint>

#include "SqliteFile.h"
#include "backend/EntrustClock.h"
#include "backend/Journal.h"

namespace sim {
namespace {

// max over an empty tsysteminfo is null; coalesce turns it into date 0.
const char kJournalQuotesSql[] =
    "insert into tjournal_market_quote (l_date, l_time_ms, vc_report_code, c_market_no, "
    "en_buy_price1, l_buy_amount1, en_sale_price1, l_sale_amount1, en_last_price) "
    "select coalesce((select max(l_init_date) from tsysteminfo), 0), ?, vc_report_code, "
    "c_market_no, en_buy_price1, l_buy_amount1, en_sale_price1, l_sale_amount1, en_last_price "
    "from tmarketquote";

}  // namespace

bool JournalMarketQuotes(SqliteFile* db, std::string* error) {
  if (!db->HasTable(host::kJournalQuoteTable)) return true;
  std::int64_t time_ms = 0;
  if (!host::ReadTimeOfDayMs(&time_ms, error)) return false;
  return db->Run(kJournalQuotesSql, {SqlValue::Int(time_ms)}, nullptr, error);
}

}  // namespace sim
