/*
 * Reads the orders, combined orders and quote requests of a trading database and checks that the
 * order book agrees with itself. ReadTradingRecords loads all orders into memory first, since both
 * the grouping per combination and the check of combined orders work on that list. Broken rules
 * are collected as texts in the problems list and do not make the read fail; only a database error
 * does. The caller's records are replaced at the very end, after all three queries have succeeded.
 */
#include "TradingRecords.h"

#include <cstdio>
#include <tuple>

#include "SqliteFile.h"
#include "backend/OrderStatus.h"

namespace wintest {
namespace {

// Orders of one request follow each other within this many seconds; two
// order requests of a scheme are at least its order interval apart.
constexpr int kMaxSecondsWithinRequest = 1;

// The column order is fixed by the indexes 0 to 17 that ReadTradingRecords uses. The sorting
// matters as well: within a combination the orders must come by serial number for its first
// request to be told from later ones.
const char kOrdersSql[] =
    "select l_entrust_serial_no, l_batch_serial_no, l_entrust_time, l_basecombi_id, "
    "c_market_no, vc_inter_code, vc_report_code, c_entrust_direction, en_entrust_price, "
    "l_entrust_amount, l_fund_id, l_asset_id, vc_stockholder_id, vc_seat_no, l_operator_no, "
    "c_entrust_status, l_business_amount, l_cancel_amount "
    "from tentrusts order by l_basecombi_id, l_entrust_serial_no";
const char kCombinedSql[] =
    "select l_entrust_serial_no, c_market_no, c_entrust_status from tentrustscombi "
    "order by l_entrust_serial_no";
const char kQuoteRequestsSql[] =
    "select l_serial_no, instrumentid, c_reply_flag from tfutureoptionquote order by l_serial_no";

// A stored order with what the checks of the book need.
struct StoredOrder {
  long long serial = 0;
  // For a leg of a combined order this equals the serial number of that combined order;
  // CheckCombined finds the legs by it.
  long long batch = 0;
  int second_of_day = 0;
  OrderRow row;
  std::string status;
  long long business = 0;
  long long cancelled_amount = 0;
};

// Splits a time stored as a decimal number hhmmss: 93015 gives 9 * 3600 + 30 * 60 + 15 = 34215.
// Differences between raw values would be wrong across a minute, as 93100 - 93059 is 41 and not 1.
int SecondOfDay(long long hhmmss) {
  return static_cast<int>(hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100);
}

// Fixed text makes prices compare equal when they agree to six decimals, whatever the last bits of
// the double; 3.5 becomes "3.500000".
std::string PriceText(double price) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", price);
  return text;
}

bool IsCancelled(const std::string& status) {
  return status == std::string(1, host::kStatusCancelled) ||
         status == std::string(1, host::kStatusPartlyCancelled);
}

bool IsFilled(const std::string& status) { return status == std::string(1, host::kStatusFilled); }

std::string Label(const StoredOrder& order) {
  return "order " + std::to_string(order.serial) + " (market " + order.row.market + ", status '" +
         order.status + "')";
}

// The rules one stored order keeps by itself.
void CheckOrder(const StoredOrder& order, std::vector<std::string>* problems) {
  // The part not traded. With an amount of 10 and 4 traded, a cancelled order must record a cancel
  // of exactly 6.
  const long long rest = order.row.amount - order.business;
  if (IsCancelled(order.status)) {
    if (order.cancelled_amount != rest) {
      problems->push_back(Label(order) + " cancels " + std::to_string(order.cancelled_amount) +
                          " of its untraded " + std::to_string(rest));
    }
    const bool partly = order.status == std::string(1, host::kStatusPartlyCancelled);
    // The partly cancelled status and a traded amount above zero must occur together; either one
    // without the other is a problem.
    if (partly != (order.business > 0)) {
      problems->push_back(Label(order) + " traded " + std::to_string(order.business));
    }
    return;
  }
  // From here on the order is not cancelled. An unknown status is reported once, and the amount
  // checks that depend on the status are skipped.
  if (!host::IsLiveStatus(order.status) && !IsFilled(order.status)) {
    problems->push_back(Label(order) + ": neither live, filled nor cancelled");
    return;
  }
  if (order.cancelled_amount != 0) {
    problems->push_back(Label(order) + " is not cancelled but records a cancel of " +
                        std::to_string(order.cancelled_amount));
  }
  // A live order may have any untraded rest; only a filled one must have none.
  if (IsFilled(order.status) && rest != 0) {
    problems->push_back(Label(order) + " is filled with " + std::to_string(rest) + " untraded");
  }
}

// A combined order and its two legs agree: cancelled together, live together.
void CheckCombined(long long serial, const std::string& market, const std::string& status,
                   const std::vector<StoredOrder>& orders, std::vector<std::string>* problems) {
  const std::string label =
      "combined order " + std::to_string(serial) + " (market " + market + ", status '" + status + "')";
  int legs = 0;
  for (const StoredOrder& order : orders) {
    // Serial number and market must both match for an order to count as a leg.
    if (order.batch != serial || order.row.market != market) continue;
    ++legs;
    // Only live against cancelled is a contradiction. A filled leg is accepted under either
    // status, and a filled combined order is not compared with the status of its legs.
    if (IsCancelled(status) && host::IsLiveStatus(order.status)) {
      problems->push_back(label + " has the live leg " + Label(order));
    }
    if (host::IsLiveStatus(status) && IsCancelled(order.status)) {
      problems->push_back(label + " has the cancelled leg " + Label(order));
    }
  }
  // Fewer or more than two legs is a problem whatever the status, including a combined order with
  // no matching leg at all.
  if (legs != 2) problems->push_back(label + " has " + std::to_string(legs) + " legs");
  if (!host::IsLiveStatus(status) && !IsCancelled(status) && !IsFilled(status)) {
    problems->push_back(label + ": neither live, filled nor cancelled");
  }
}

}  // namespace

bool OrderRow::operator==(const OrderRow& o) const {
  // A field added to OrderRow must be added to both sides here and filled from the query, or
  // differences in it go unnoticed.
  return std::tie(market, inter_code, report_code, direction, price, amount, fund, asset, combi,
                  stockholder, seat, operator_no) ==
         std::tie(o.market, o.inter_code, o.report_code, o.direction, o.price, o.amount, o.fund,
                  o.asset, o.combi, o.stockholder, o.seat, o.operator_no);
}

// gtest prints rows through this operator when a comparison of orders fails.
std::ostream& operator<<(std::ostream& out, const OrderRow& r) {
  return out << "{market " << r.market << ", " << r.inter_code << "/" << r.report_code << ", "
             << r.direction << " " << r.amount << " at " << r.price << ", fund " << r.fund
             << ", asset " << r.asset << ", combi " << r.combi << ", holder " << r.stockholder
             << ", seat " << r.seat << ", operator " << r.operator_no << "}";
}

bool ReadTradingRecords(const std::string& database, TradingRecords* records, std::string* error) {
  sim::SqliteFile db;
  if (!db.Open(database, false, error)) return false;
  std::vector<StoredOrder> orders;
  const bool read_orders = db.Run(kOrdersSql, {}, [&](sqlite3_stmt* row) {
    StoredOrder order;
    order.serial = sim::SqliteFile::Integer(row, 0);
    order.batch = sim::SqliteFile::Integer(row, 1);
    order.second_of_day = SecondOfDay(sim::SqliteFile::Integer(row, 2));
    order.row.combi = sim::SqliteFile::Integer(row, 3);
    order.row.market = sim::SqliteFile::Text(row, 4);
    order.row.inter_code = sim::SqliteFile::Text(row, 5);
    order.row.report_code = sim::SqliteFile::Text(row, 6);
    order.row.direction = sim::SqliteFile::Text(row, 7);
    order.row.price = PriceText(sim::SqliteFile::Real(row, 8));
    order.row.amount = sim::SqliteFile::Integer(row, 9);
    order.row.fund = sim::SqliteFile::Integer(row, 10);
    order.row.asset = sim::SqliteFile::Integer(row, 11);
    order.row.stockholder = sim::SqliteFile::Text(row, 12);
    order.row.seat = sim::SqliteFile::Text(row, 13);
    order.row.operator_no = sim::SqliteFile::Integer(row, 14);
    order.status = sim::SqliteFile::Text(row, 15);
    order.business = sim::SqliteFile::Integer(row, 16);
    order.cancelled_amount = sim::SqliteFile::Integer(row, 17);
    orders.push_back(order);
  }, error);
  // The error text is already set by the query, and *records has not been touched.
  if (!read_orders) return false;

  TradingRecords read;
  std::map<long long, int> last_second;  // per combination, while its first request lasts
  std::map<long long, bool> first_done;
  for (const StoredOrder& order : orders) {
    const long long combi = order.row.combi;
    // The lookup creates a false entry for a combination seen for the first time, so its first
    // request starts open.
    if (!first_done[combi]) {
      const auto last = last_second.find(combi);
      // Each order is measured against the one before it, not against the first. Orders at seconds
      // 34200, 34201 and 34202 all join; one at 34210 then ends the request.
      if (last == last_second.end() ||
          order.second_of_day - last->second <= kMaxSecondsWithinRequest) {
        read.first_orders[combi].push_back(order.row);
        last_second[combi] = order.second_of_day;
      } else {
        // Closed for good: later orders of this combination stay out, even when they follow each
        // other closely.
        first_done[combi] = true;
      }
    }
    read.orders[combi].push_back(order.row);
    MarketOrders& market = read.by_market[order.row.market];
    // An order with an unknown status raises only the total, so the total then exceeds the sum of
    // live, filled and cancelled.
    ++market.total;
    if (IsCancelled(order.status)) ++market.cancelled;
    if (IsFilled(order.status)) ++market.filled;
    if (host::IsLiveStatus(order.status)) ++market.live;
    CheckOrder(order, &read.problems);
  }
  const bool read_combined = db.Run(kCombinedSql, {}, [&](sqlite3_stmt* row) {
    CheckCombined(sim::SqliteFile::Integer(row, 0), sim::SqliteFile::Text(row, 1),
                  sim::SqliteFile::Text(row, 2), orders, &read.problems);
  }, error);
  // The quote requests are queried only if the combined orders were read, so an earlier error
  // message is not overwritten by a later query.
  const bool read_requests = read_combined && db.Run(kQuoteRequestsSql, {}, [&](sqlite3_stmt* row) {
    // Gives the instrument id, a blank and the flag, so a flag of 1 makes the text end in " 1".
    read.reply_flags[sim::SqliteFile::Integer(row, 0)] =
        sim::SqliteFile::Text(row, 1) + " " + sim::SqliteFile::Text(row, 2);
  }, error);
  if (!read_requests) return false;
  *records = read;
  return true;
}

}  // namespace wintest
