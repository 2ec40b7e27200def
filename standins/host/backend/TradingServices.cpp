/*
 * Pairs six host function numbers with an exchange and a kind of service, builds an OrderService
 * or a CancelService for each from the same settings, and hands each one's ownership to the
 * registry.
 */
#include "backend/TradingServices.h"

#include <memory>

#include "backend/CancelService.h"
#include "backend/OrderService.h"
#include "hostapi/HostFunctions.h"

namespace host {

bool RegisterTradingServices(const BackendSettings& settings, ServiceRegistry* registry) {
  struct Entry {
    int function;
    OrderExchange exchange;
    bool cancel;
  };
  const Entry entries[] = {
      {hostapi::kFunctionShanghaiOrder, OrderExchange::kShanghai, false},
      {hostapi::kFunctionShenzhenOrder, OrderExchange::kShenzhen, false},
      {hostapi::kFunctionFuturesOrder, OrderExchange::kFutures, false},
      {hostapi::kFunctionShanghaiCancel, OrderExchange::kShanghai, true},
      {hostapi::kFunctionShenzhenCancel, OrderExchange::kShenzhen, true},
      {hostapi::kFunctionFuturesCancel, OrderExchange::kFutures, true},
  };
  bool all = true;
  for (const Entry& e : entries) {
    std::unique_ptr<BackendService> service;
    if (e.cancel) {
      service = std::make_unique<CancelService>(e.exchange, settings);
    } else {
      service = std::make_unique<OrderService>(e.exchange, settings);
    }
    // Register stands left of && so that it runs for each entry even after a refusal; with the
    // operands swapped, one taken number would leave the later services unregistered.
    all = registry->Register(e.function, std::move(service)) && all;
  }
  return all;
}

}  // namespace host
