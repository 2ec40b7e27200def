// Back-end services 5014 (Shanghai cancel, by l_serial_no), 5019 (Shenzhen
// cancel, by the combined order's l_report_serial_no) and 5044 (financial
// futures cancel, by the combined order's l_entrust_serial_no).
//
// Each order named (once, however often the request repeats it) that is
// still live moves to its cancelled status (OrderStatus.h), a combined
// order with its legs; the cause of the request is kept.  A cancelled
// closing order (or leg) releases the frozen amount of its untraded rest
// (Positions.h).  Orders that are
// unknown, already final, of another market, or (Shenzhen, financial
// futures) not of the request's operator or asset unit are left alone and
// named in the message, with the verdict kBackendCancelIncomplete.  A
// request that cannot be read is refused as a whole; the request is one
// transaction.  The service always answers (Handle returns 0).
#ifndef STANDINS_HOST_BACKEND_CANCELSERVICE_H_
#define STANDINS_HOST_BACKEND_CANCELSERVICE_H_

#include "backend/BackendSettings.h"
#include "backend/OrderRequest.h"
#include "service/BackendService.h"

namespace host {

class CancelService final : public BackendService {
 public:
  CancelService(OrderExchange exchange, BackendSettings settings);
  CancelService(const CancelService&) = delete;
  CancelService& operator=(const CancelService&) = delete;

  // Answers one cancel request; returns 0 (the verdict is in `reply`).
  int Handle(const ServiceCall& call, const Packet& request, PacketWriter* reply) override;

 private:
  const OrderExchange exchange_;
  const BackendSettings settings_;
};

}  // namespace host

#endif  // STANDINS_HOST_BACKEND_CANCELSERVICE_H_
