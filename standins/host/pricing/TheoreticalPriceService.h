// Back-end service 5016: theoretical prices and Greeks of options.  For each
// code of the request (TheoreticalPriceLayout.h) it reads the option's
// terms and its underlying's last price (the previous close before the
// first trade) from the trading database, takes the volatility, rate and
// yield of the pricing settings, and answers one row per option it could
// price, in the order asked, each code once.  Codes the database does not
// know, and options it cannot price (no underlying price, no valid strike,
// right or exercise date), are left out of the answer.
#ifndef STANDINS_HOST_PRICING_THEORETICALPRICESERVICE_H_
#define STANDINS_HOST_PRICING_THEORETICALPRICESERVICE_H_

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "pricing/PricingSettings.h"
#include "service/BackendService.h"

namespace host {

class TheoreticalPriceService final : public BackendService {
 public:
  // Receives a line for the operator: why calls fail, once per new reason.
  using Reporter = std::function<void(const std::string& line)>;

  // Prices with `settings`.  `report` may be empty.
  TheoreticalPriceService(PricingSettings settings, Reporter report);
  // A service that refuses every call with kPricingNotConfigured because
  // of `problem` (what is wrong with the settings); `report` is told at once.
  static std::unique_ptr<TheoreticalPriceService> Refusing(std::string problem,
                                                           Reporter report);
  TheoreticalPriceService(const TheoreticalPriceService&) = delete;
  TheoreticalPriceService& operator=(const TheoreticalPriceService&) = delete;

  // Returns 0 with the answer in `reply`, or a result of PricingResults.h
  // (reply untouched).
  int Handle(const ServiceCall& call, const Packet& request, PacketWriter* reply) override;

  // Why the last call failed; empty after a success.
  const std::string& last_error() const { return last_error_; }

 private:
  TheoreticalPriceService(std::optional<PricingSettings> settings, std::string problem,
                          Reporter report);
  std::string RefusalReason() const;
  // Records `reason`, reports it unless it was the last one reported, and
  // returns `result`.
  int Fail(int result, const std::string& reason);

  const std::optional<PricingSettings> settings_;
  const std::string settings_problem_;
  const Reporter report_;
  std::string last_error_;
  std::string last_reported_;
};

// The service with the settings of the file `settings_path` over
// `defaults`.  A missing file is fine when `defaults` name the database;
// otherwise a missing or bad file makes the service refuse every call
// (Refusing).
std::unique_ptr<BackendService> CreateTheoreticalPriceService(
    const std::string& settings_path, TheoreticalPriceService::Reporter report,
    const PricingSettings& defaults = PricingSettings());

}  // namespace host

#endif  // STANDINS_HOST_PRICING_THEORETICALPRICESERVICE_H_
