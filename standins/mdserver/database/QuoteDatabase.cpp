/*
 * Answers quote lookups from an SQLite file through one prepared select that stays open between
 * reads. A Read begins its transaction at the first Find; each Find then rebinds the shared
 * select, steps it once and copies the row into the Read's own quote. The destructor commits,
 * while a failure closes the connection so that a later Read opens it afresh. Statement and
 * transaction belong to the connection, so one Read has to end before the next begins.
 */
#include "database/QuoteDatabase.h"

#include <sqlite3.h>

#include <cstdio>
#include <utility>

#include "hqservice/MarketDataService.h"

namespace mdserver {
namespace {

// One instrument's row, with its name and stop flag when tstockinfo holds
// it (the first of its rows by inter code).  ?1 the code, ?2 the market or
// '' for any market.
const char kSelectQuoteSql[] =
    "select q.c_market_no, q.vc_report_code, "
    "(select s.vc_stock_name from tstockinfo s where s.vc_report_code = q.vc_report_code "
    "and s.c_market_no = q.c_market_no order by s.vc_inter_code limit 1), "
    "(select s.c_stop_flag from tstockinfo s where s.vc_report_code = q.vc_report_code "
    "and s.c_market_no = q.c_market_no order by s.vc_inter_code limit 1), "
    "q.en_pre_close_price, q.en_uplimited_price, q.en_downlimited_price, q.en_last_price, "
    "q.en_buy_price1, q.en_buy_price2, q.en_buy_price3, q.en_buy_price4, q.en_buy_price5, "
    "q.en_sale_price1, q.en_sale_price2, q.en_sale_price3, q.en_sale_price4, q.en_sale_price5, "
    "q.l_buy_amount1, q.l_buy_amount2, q.l_buy_amount3, q.l_buy_amount4, q.l_buy_amount5, "
    "q.l_sale_amount1, q.l_sale_amount2, q.l_sale_amount3, q.l_sale_amount4, q.l_sale_amount5 "
    "from tmarketquote q where q.vc_report_code = ?1 and (?2 = '' or q.c_market_no = ?2) "
    "order by q.c_market_no limit 1";

// The result columns of kSelectQuoteSql.
enum SelectColumn {
  kMarketColumn,
  kCodeColumn,
  kNameColumn,
  kStopFlagColumn,
  kPreCloseColumn,
  kUpLimitColumn,
  kDownLimitColumn,
  kLastColumn,
  kFirstBidPriceColumn,
  // The select lists five values per block, so these offsets hold only while kQuoteLevels is 5:
  // bid prices start at column 8, ask prices at 13, bid volumes at 18 and ask volumes at 23.
  kFirstAskPriceColumn = kFirstBidPriceColumn + kQuoteLevels,
  kFirstBidQtyColumn = kFirstAskPriceColumn + kQuoteLevels,
  kFirstAskQtyColumn = kFirstBidQtyColumn + kQuoteLevels,
};

std::string TextColumn(sqlite3_stmt* statement, int column) {
  // The text is fetched before its length, because fetching may convert the value and change its
  // byte count.
  const unsigned char* text = sqlite3_column_text(statement, column);
  if (text == nullptr) return std::string();
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// Volumes beyond an int are shown as the largest int.
int QtyColumn(sqlite3_stmt* statement, int column) {
  const sqlite3_int64 value = sqlite3_column_int64(statement, column);
  if (value > 0x7fffffff) return 0x7fffffff;
  if (value < -0x7fffffffLL - 1) return -0x7fffffff - 1;
  return static_cast<int>(value);
}

void ReadQuote(sqlite3_stmt* statement, Quote* quote) {
  quote->market = TextColumn(statement, kMarketColumn);
  quote->report_code = TextColumn(statement, kCodeColumn);
  quote->name = TextColumn(statement, kNameColumn);
  // Tests for NULL itself, since TextColumn would turn it into an empty flag. A missing tstockinfo
  // row and a stored NULL both end as the trading stop flag.
  quote->stop_flag = sqlite3_column_type(statement, kStopFlagColumn) == SQLITE_NULL
                         ? kTradingStopFlag
                         : TextColumn(statement, kStopFlagColumn);
  quote->yesterday_close = sqlite3_column_double(statement, kPreCloseColumn);
  quote->up_limit = sqlite3_column_double(statement, kUpLimitColumn);
  quote->down_limit = sqlite3_column_double(statement, kDownLimitColumn);
  quote->last = sqlite3_column_double(statement, kLastColumn);
  // A NULL last price reads as 0 and takes the close too: last 0 and close 2.5 give 2.5 for open,
  // high, low and average, while last stays 0.
  const double day_price = quote->last > 0 ? quote->last : quote->yesterday_close;
  quote->open = day_price;
  quote->high = day_price;
  quote->low = day_price;
  quote->average = day_price;
  quote->busin_amount = 0;
  quote->busin_balance = 0;
  for (int level = 0; level < kQuoteLevels; ++level) {
    quote->bid_price[level] = sqlite3_column_double(statement, kFirstBidPriceColumn + level);
    quote->ask_price[level] = sqlite3_column_double(statement, kFirstAskPriceColumn + level);
    quote->bid_qty[level] = QtyColumn(statement, kFirstBidQtyColumn + level);
    quote->ask_qty[level] = QtyColumn(statement, kFirstAskQtyColumn + level);
  }
}

}  // namespace

QuoteDatabase::QuoteDatabase(std::string path) : path_(std::move(path)) {}

QuoteDatabase::~QuoteDatabase() { Close(); }

bool QuoteDatabase::Open(std::string* error) {
  if (db_ != nullptr) return true;
  const int opened = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
  if (opened == SQLITE_OK) {
    sqlite3_busy_timeout(db_, kQuoteDatabaseBusyMs);
    if (sqlite3_prepare_v2(db_, kSelectQuoteSql, -1, &select_, nullptr) == SQLITE_OK) return true;
  }
  *error = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(opened);
  // Closes only after the message is copied, as its text belongs to the connection. A failed open
  // can leave a handle behind, and clearing it makes the next Open try again instead of returning
  // true early.
  Close();
  return false;
}

void QuoteDatabase::Close() {
  // The statement goes first, because sqlite3_close refuses a connection that still has one. Both
  // calls accept null, so closing twice does nothing.
  sqlite3_finalize(select_);
  select_ = nullptr;
  sqlite3_close(db_);
  db_ = nullptr;
}

QuoteDatabase::Read::~Read() {
  if (!begun_) return;
  // An unfinished select would hold its read lock beyond the commit, so it is reset first. If the
  // commit fails, closing the connection ends the transaction, and the next begin does not land
  // inside it.
  sqlite3_reset(database_->select_);
  if (sqlite3_exec(database_->db_, "commit", nullptr, nullptr, nullptr) != SQLITE_OK) {
    database_->Close();
  }
}

const char* QuoteDatabase::Read::failure() const { return failed_ ? kMsgQuoteDatabase : nullptr; }

void QuoteDatabase::Read::Fail(const char* what) {
  // Printed before Close, since the message may be the connection's own text. Clearing begun_
  // keeps the destructor away from the closed connection.
  std::fprintf(stderr, "vexa-mdserver: cannot read the quotes of %s: %s\n",
               database_->path_.c_str(), what);
  failed_ = true;
  begun_ = false;
  database_->Close();
}

bool QuoteDatabase::Read::Begin() {
  std::string error;
  if (!database_->Open(&error)) {
    Fail(error.c_str());
    return false;
  }
  // A plain begin is deferred: the moment that the answer shows is fixed by the first select, not
  // here.
  if (sqlite3_exec(database_->db_, "begin", nullptr, nullptr, nullptr) != SQLITE_OK) {
    Fail(sqlite3_errmsg(database_->db_));
    return false;
  }
  begun_ = true;
  return true;
}

const Quote* QuoteDatabase::Read::Find(std::string_view report_code, std::string_view market) {
  // A failure is final for this Read: later calls return null without opening the file again.
  if (failed_ || (!begun_ && !Begin())) return nullptr;
  sqlite3_stmt* select = database_->select_;
  // SQLite refuses to bind a statement that has been stepped and not reset.
  sqlite3_reset(select);
  if (sqlite3_bind_text(select, 1, report_code.data(), static_cast<int>(report_code.size()),
                        SQLITE_TRANSIENT) != SQLITE_OK ||
      sqlite3_bind_text(select, 2, market.data(), static_cast<int>(market.size()),
                        SQLITE_TRANSIENT) != SQLITE_OK) {
    Fail(sqlite3_errmsg(database_->db_));
    return nullptr;
  }
  const int stepped = sqlite3_step(select);
  // No such instrument: null without failure(), and the transaction stays open for further
  // lookups.
  if (stepped == SQLITE_DONE) return nullptr;
  if (stepped != SQLITE_ROW) {
    Fail(sqlite3_errmsg(database_->db_));
    return nullptr;
  }
  ReadQuote(select, &quote_);
  // The quote is overwritten by the next successful Find and ends with the Read.
  return &quote_;
}

}  // namespace mdserver
