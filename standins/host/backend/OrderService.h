// Back-end services 5000 (Shanghai single orders), 5018 (Shenzhen combined
// order) and 5050 (financial futures combined orders) over the trading
// database.
//
// A request that cannot be read is refused as a whole (verdict
// kBackendUnreadableRequest and the reason).  Otherwise every order is
// checked (OrderChecker.h): an order that fails gets a failed result line
// with its reason and stores nothing; one that passes is stored live
// (OrderStatus.h) with its numbers and the time of the database clock, and
// carries the warning flag when a leg's notional exceeds the configured
// warning notional.
//
// A closing order (Y, W) is accepted only within the enable amount of the
// position it closes, and what it orders is frozen with it (Positions.h):
// the next order of the same request, or of a later one, finds the enable
// amount reduced by it, and its cancel releases what it did not trade.  A
// combined order is accepted or failed as a whole: each closing leg is
// checked, a leg over the enable amount fails the order with that leg's
// reason, and nothing of the order is then frozen.
//
// The whole request is one transaction: when the database fails part way,
// nothing of the request is stored or frozen and the verdict is
// kBackendDatabaseFailed.  The service always answers (Handle returns 0);
// the verdict is in the reply.
#ifndef STANDINS_HOST_BACKEND_ORDERSERVICE_H_
#define STANDINS_HOST_BACKEND_ORDERSERVICE_H_

#include "backend/BackendSettings.h"
#include "backend/OrderRequest.h"
#include "service/BackendService.h"

namespace host {

class OrderService final : public BackendService {
 public:
  OrderService(OrderExchange exchange, BackendSettings settings);
  OrderService(const OrderService&) = delete;
  OrderService& operator=(const OrderService&) = delete;

  // Answers one order request; returns 0 (the verdict is in `reply`).
  int Handle(const ServiceCall& call, const Packet& request, PacketWriter* reply) override;

 private:
  const OrderExchange exchange_;
  const BackendSettings settings_;
};

}  // namespace host

#endif  // STANDINS_HOST_BACKEND_ORDERSERVICE_H_
