/*
 * Keeps a simulated feed and stores its quotes as rows of tmarketquote. The constructor sorts the
 * instruments into options and underlyings, Step or StepTo moves the feed, and Write asks the feed
 * for the quote of each listed instrument and inserts or updates its row. Moving and writing are
 * separate, so a Write before the first step stores the feed's starting quotes, and a failed Write
 * does not move the feed back.
 */
#include "MarketQuotes.h"

#include "DayPath.h"
#include "SqliteFile.h"

namespace sim {
namespace {

// The 27 placeholders are filled by position from QuoteValues. The conflict clause needs a unique
// key on report code and market, without which SQLite rejects the statement; "excluded" is the row
// the insert offered.
const char kUpsertQuoteSql[] =
    "insert into tmarketquote (vc_report_code, c_market_no, en_last_price, en_pre_close_price, "
    "en_uplimited_price, en_downlimited_price, "
    "en_buy_price1, en_buy_price2, en_buy_price3, en_buy_price4, en_buy_price5, "
    "l_buy_amount1, l_buy_amount2, l_buy_amount3, l_buy_amount4, l_buy_amount5, "
    "en_sale_price1, en_sale_price2, en_sale_price3, en_sale_price4, en_sale_price5, "
    "l_sale_amount1, l_sale_amount2, l_sale_amount3, l_sale_amount4, l_sale_amount5, "
    "l_update_time) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, "
    "?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26, ?27) "
    "on conflict (vc_report_code, c_market_no) do update set "
    "en_last_price = excluded.en_last_price, en_pre_close_price = excluded.en_pre_close_price, "
    "en_uplimited_price = excluded.en_uplimited_price, "
    "en_downlimited_price = excluded.en_downlimited_price, "
    "en_buy_price1 = excluded.en_buy_price1, en_buy_price2 = excluded.en_buy_price2, "
    "en_buy_price3 = excluded.en_buy_price3, en_buy_price4 = excluded.en_buy_price4, "
    "en_buy_price5 = excluded.en_buy_price5, l_buy_amount1 = excluded.l_buy_amount1, "
    "l_buy_amount2 = excluded.l_buy_amount2, l_buy_amount3 = excluded.l_buy_amount3, "
    "l_buy_amount4 = excluded.l_buy_amount4, l_buy_amount5 = excluded.l_buy_amount5, "
    "en_sale_price1 = excluded.en_sale_price1, en_sale_price2 = excluded.en_sale_price2, "
    "en_sale_price3 = excluded.en_sale_price3, en_sale_price4 = excluded.en_sale_price4, "
    "en_sale_price5 = excluded.en_sale_price5, l_sale_amount1 = excluded.l_sale_amount1, "
    "l_sale_amount2 = excluded.l_sale_amount2, l_sale_amount3 = excluded.l_sale_amount3, "
    "l_sale_amount4 = excluded.l_sale_amount4, l_sale_amount5 = excluded.l_sale_amount5, "
    "l_update_time = excluded.l_update_time";

// The order must stay that of the placeholders: six single values, then bid prices at ?7 to ?11,
// bid amounts to ?16, ask prices to ?21, ask amounts to ?26 and the time at ?27. Each array must
// therefore hold five levels.
std::vector<SqlValue> QuoteValues(const mdserver::Quote& quote, long long time_of_day) {
  std::vector<SqlValue> values = {SqlValue::Text(quote.report_code), SqlValue::Text(quote.market),
                                  SqlValue::Real(quote.last), SqlValue::Real(quote.yesterday_close),
                                  SqlValue::Real(quote.up_limit), SqlValue::Real(quote.down_limit)};
  for (double price : quote.bid_price) values.push_back(SqlValue::Real(price));
  for (int amount : quote.bid_qty) values.push_back(SqlValue::Int(amount));
  for (double price : quote.ask_price) values.push_back(SqlValue::Real(price));
  for (int amount : quote.ask_qty) values.push_back(SqlValue::Int(amount));
  values.push_back(SqlValue::Int(time_of_day));
  return values;
}

}  // namespace

MarketQuotes::MarketQuotes(const std::vector<mdserver::Instrument>& instruments,
                           std::uint64_t seed)
    : feed_(instruments, seed) {
  for (const mdserver::Instrument& instrument : instruments) {
    // Calls and puts alike count as options: whatever is not an underlying.
    if (instrument.kind != mdserver::InstrumentKind::kUnderlying) {
      options_.push_back(FeedOption{instrument.report_code, instrument.market});
    } else {
      underlyings_.push_back(FeedOption{instrument.report_code, instrument.market});
    }
  }
}

void MarketQuotes::Step() { feed_.Step(); }

void MarketQuotes::StepTo(const DayPath& path, int seconds_of_day) {
  feed_.StepTo([&](const mdserver::Instrument& underlying) {
    // The path is looked up by report code, so it has to be built from the same instruments as the
    // feed.
    return path.PriceAt(underlying.report_code, seconds_of_day);
  });
}

bool MarketQuotes::Write(SqliteFile* db, long long time_of_day, std::string* error) {
  // Taking the write lock at once makes a database busy with another writer fail here, before a
  // row is touched and with nothing to roll back.
  if (!db->Run("begin immediate", {}, nullptr, error)) return false;
  std::vector<const FeedOption*> written;
  for (const FeedOption& option : options_) written.push_back(&option);
  if (write_underlyings_) {
    for (const FeedOption& underlying : underlyings_) written.push_back(&underlying);
  }
  for (const FeedOption* row : written) {
    const FeedOption& option = *row;
    mdserver::Quote quote;
    // An instrument without a quote is passed over, and a row it already has keeps its earlier
    // prices and time.
    if (!feed_.GetQuote(option.report_code, &quote)) continue;
    std::string why;
    if (!db->Run(kUpsertQuoteSql, QuoteValues(quote, time_of_day), nullptr, &why)) {
      std::string ignored;
      // The rollback also frees the connection for the next begin, and its own message goes
      // elsewhere so that the first cause is reported.
      db->Run("rollback", {}, nullptr, &ignored);
      *error = why;
      return false;
    }
  }
  std::string why;
  // A commit that finds the database busy leaves the transaction open in SQLite, so it needs the
  // rollback as well.
  if (!db->Run("commit", {}, nullptr, &why)) {
    std::string ignored;
    db->Run("rollback", {}, nullptr, &ignored);
    *error = why;
    return false;
  }
  return true;
}

}  // namespace sim
