// What a desk run left in its trading database, read after the host has
// ended: the orders of each account's first order request, the answered
// quote requests, and the order book's own consistency.
#ifndef TESTS_WINDOWS_TRADINGRECORDS_H_
#define TESTS_WINDOWS_TRADINGRECORDS_H_

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace wintest {

// One order (a row of tentrusts: a single order, or one leg of a combined
// order) without what depends on the clock (its time, its serial number).
struct OrderRow {
  std::string market;
  std::string inter_code;
  std::string report_code;
  std::string direction;
  std::string price;  // six decimals, finer than any price step
  long long amount = 0;
  long long fund = 0;
  long long asset = 0;
  long long combi = 0;
  std::string stockholder;
  std::string seat;
  long long operator_no = 0;
  bool operator==(const OrderRow& other) const;
};
std::ostream& operator<<(std::ostream& out, const OrderRow& row);

// The orders per market of one run.
struct MarketOrders {
  int total = 0;
  int live = 0;       // '1' to '4', '6'
  int filled = 0;     // '7'
  int cancelled = 0;  // '8', '9'
};

struct TradingRecords {
  // Per combination (account), the orders stored with its earliest order
  // time, in the order they were stored: its first order request.
  std::map<long long, std::vector<OrderRow>> first_orders;
  // Per combination, every order, in the order stored.
  std::map<long long, std::vector<OrderRow>> orders;
  // Per quote request (l_serial_no): "instrument id reply flag".
  std::map<long long, std::string> reply_flags;
  std::map<std::string, MarketOrders> by_market;
  // Rows that break the order book's rules: an unknown status, a cancelled
  // order without its cancel record, a combined order whose legs disagree
  // with it.  Empty for a sound book.
  std::vector<std::string> problems;
};

// Reads `database` (opened read-only).  Returns false with a message.
bool ReadTradingRecords(const std::string& database, TradingRecords* records, std::string* error);

}  // namespace wintest

#endif  // TESTS_WINDOWS_TRADINGRECORDS_H_
