// An order request as the order services read it: the exchange, and one
// entry per order (a single order on Shanghai, a combined two-sided order
// on Shenzhen and the financial futures exchange), in request order.
#ifndef STANDINS_HOST_BACKEND_ORDERREQUEST_H_
#define STANDINS_HOST_BACKEND_ORDERREQUEST_H_

#include <cstdint>
#include <string>
#include <vector>

namespace host {

enum class OrderExchange {
  kShanghai,  // 5000: single orders in "EntrustDetail"
  kShenzhen,  // 5018: combined orders, one row of the first dataset each
  kFutures,   // 5050: combined orders in "EntrustDetail"
};

// The market number of `exchange` ("1", "2", "7").
const char* MarketOf(OrderExchange exchange);

struct OrderLeg {
  std::string direction;
  std::int64_t amount = 0;
  double price = 0.0;
};

struct OrderEntry {
  int row_number = 0;          // 1-based row of the order in its dataset
  bool combined = false;
  std::string market_no;       // as given (Shenzhen: always "2")
  std::string fund_id;         // the ids as the request gives them (text)
  std::string asset_id;        // combined orders only: the requests
  std::string combi_id;        // of single orders name no asset unit
  std::string operator_no;
  std::string stockholder;
  std::string seat;            // combined orders only, likewise
  std::string report_code;
  OrderLeg buy;                // the single order's leg when not combined
  OrderLeg sale;
};

}  // namespace host

#endif  // STANDINS_HOST_BACKEND_ORDERREQUEST_H_
