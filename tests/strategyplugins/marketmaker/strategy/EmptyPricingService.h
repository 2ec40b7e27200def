// The host's pricing service (function 5016) answering without rows, for
// strategy tests in which the theoretical prices are not under test.
#ifndef TESTS_STRATEGYPLUGINS_MARKETMAKER_STRATEGY_EMPTYPRICINGSERVICE_H_
#define TESTS_STRATEGYPLUGINS_MARKETMAKER_STRATEGY_EMPTYPRICINGSERVICE_H_

#include "message/PacketWriter.h"
#include "service/BackendService.h"

namespace strategytest {

class EmptyPricing final : public host::BackendService {
 public:
  int Handle(const host::ServiceCall&, const host::Packet&, host::PacketWriter* reply) override {
    reply->Begin();
    reply->DeclareColumn("vc_inter_code", 'S', 255, 4);
    reply->Finish();
    return 0;
  }
};

}  // namespace strategytest

#endif  // TESTS_STRATEGYPLUGINS_MARKETMAKER_STRATEGY_EMPTYPRICINGSERVICE_H_
