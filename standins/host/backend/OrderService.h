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
// warning notional.  The whole request is one transaction: when the
// database fails part way, nothing of the request is stored and the
// verdict is kBackendDatabaseFailed.  The service always answers
// (Handle returns 0); the verdict is in the reply.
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
