// Fills of live orders against the market, for the simulator's cycles.
//
// A live buy order (V, Y) trades against the offers of its instrument's
// quote (tmarketquote) priced at or below its own price, a live sale order
// (X, W) against the bids at or above it, up to the amounts quoted at those
// levels; within one cycle, what one order took is gone for the next
// (orders are served oldest first).  Orders trade at their own price.
// Each fill adds to the order's l_business_amount, moves it to partly
// filled or filled (OrderStatus.h; a combined order follows its legs) and
// updates the combi's position in tunitstock (Positions.h):
//   V buy to open    long  'g' current + fill
//   X sell to open   short 'h' current + fill
//   Y buy to close   short 'h' current - fill, frozen - fill
//   W sell to close  long  'g' current - fill, frozen - fill
// so an opening fill raises the enable amount and a closing fill spends
// what its order froze; unfrozen amounts are left alone.  A closing order
// trades at most the current amount of its position, so no fill takes a
// position below 0 (an order the order services accepted never meets that
// limit; one stored by other means may, and its rest stays live).  A
// missing position row is created.  One cycle is one transaction.
#ifndef STANDINS_HOST_BACKEND_ORDERFILLER_H_
#define STANDINS_HOST_BACKEND_ORDERFILLER_H_

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace host {

struct FillSummary {
  int orders = 0;            // orders that traded in the cycle
  std::int64_t amount = 0;   // total amount traded
};

class OrderFiller {
 public:
  // Fills against the SQLite trading database `database`.
  explicit OrderFiller(std::string database);
  OrderFiller(const OrderFiller&) = delete;
  OrderFiller& operator=(const OrderFiller&) = delete;

  // Runs one cycle.  Returns false with `*error` when the database failed;
  // then nothing of the cycle is stored.
  bool RunCycle(FillSummary* summary, std::string* error);

  // Fills only the orders of the markets (c_market_no) `trades` says trade
  // now; the others stay as they are.  By default every market trades.
  void set_trades(std::function<bool(const std::string& market)> trades) {
    trades_ = std::move(trades);
  }

 private:
  const std::string database_;
  std::function<bool(const std::string& market)> trades_;
};

}  // namespace host

#endif  // STANDINS_HOST_BACKEND_ORDERFILLER_H_
