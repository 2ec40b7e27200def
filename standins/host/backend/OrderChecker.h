// The checks of one order against the trading database: the accounts and
// combi of a market-making scheme of the order's market (fund, stockholder,
// operator, and for combined orders asset unit and seat), a known and
// trading report code of that market among the scheme's options, per leg a
// direction V/Y/X/W, an amount above 0 and a price above 0, on the
// instrument's tick grid and inside the day's limit prices, and last, per
// closing leg (Y, W), an amount within the enable amount of the position it
// closes (Positions.h: the combi's short position for Y, its long one for
// W).  The first check that fails gives the reason.
//
// The enable amount is read from the database, so the closing orders
// accepted before in the same request (and frozen there) have already
// taken their share.  A combined order is one order: each of its closing
// legs is checked (two legs closing the same side count together), and
// when either leg fails the whole order fails with that leg's reason.
#ifndef STANDINS_HOST_BACKEND_ORDERCHECKER_H_
#define STANDINS_HOST_BACKEND_ORDERCHECKER_H_

#include <cstdint>
#include <string>

#include "backend/OrderRequest.h"
#include "backend/TradingDatabase.h"

namespace host {

// What a passed order is stored with.
struct CheckedOrder {
  std::int64_t scheme_id = 0;
  std::int64_t fund_id = 0;
  std::int64_t asset_id = 0;
  std::int64_t combi_id = 0;
  std::int64_t operator_no = 0;
  std::string stockholder;
  std::string seat;
  std::string inter_code;
  double multiple = 1.0;  // contract multiple of the option
};

// Checks `entry`, an order for the market `market`.  Returns false only
// when the database cannot be read (`*db_error` says why).  Otherwise
// `*reason` is empty when the order passed (and `*checked` is filled), or
// names the failed check (GBK).
bool CheckOrder(TradingDatabase* database, const OrderEntry& entry, const std::string& market,
                CheckedOrder* checked, std::string* reason, std::string* db_error);

// True when `price` lies on the grid of `step` (1e-9 tolerance); a step of
// 0 or less puts every price on the grid.
bool IsOnPriceGrid(double price, double step);

}  // namespace host

#endif  // STANDINS_HOST_BACKEND_ORDERCHECKER_H_
