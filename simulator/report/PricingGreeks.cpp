/*
 * Asks the pricing service, called in this process, for a price and the Greeks of each option code
 * and collects the answers by code. One request carries all the codes as rows of a one-column text
 * dataset. The reply's columns are looked up by name, so their order in the answer doesn't matter.
 */
#include "report/PricingGreeks.h"

#include "hostapi/HostFunctions.h"
#include "pricing/PricingSettings.h"
#include "pricing/TheoreticalPriceLayout.h"
#include "pricing/TheoreticalPriceService.h"

namespace sim {
namespace report {

bool PriceOptions(const std::string& database, const std::string& pricing_file,
                  const std::vector<std::string>& inter_codes,
                  std::map<std::string, OptionGreeks>* greeks, std::string* error) {
  // Cleared before anything can fail, so a false return or an empty request leaves no earlier
  // results behind.
  greeks->clear();
  if (inter_codes.empty()) return true;
  host::PricingSettings settings;
  // A settings file that exists but can't be loaded ends the call; the defaults stand in only for
  // an absent one.
  if (host::PricingSettingsFileExists(pricing_file) &&
      !host::LoadPricingSettings(pricing_file, &settings, error)) {
    return false;
  }
  // The run folder's own database, wherever the folder now lies.
  settings.database = database;
  // Built after the database has been replaced, since the settings are handed over here.
  host::TheoreticalPriceService service(settings, host::TheoreticalPriceService::Reporter());
  host::Packet request;
  host::Dataset dataset;
  dataset.columns.push_back(host::Column{host::kPriceRequestCodeColumn, hostapi::kColumnText, 32, 0});
  for (const std::string& code : inter_codes) dataset.rows.push_back(host::Row{code});
  request.datasets.push_back(dataset);
  host::PacketWriter reply;
  host::ServiceCall call;
  call.function = hostapi::kFunctionTheoreticalPrice;
  if (service.Handle(call, request, &reply) != 0) {
    *error = "the pricing service refused: " + service.last_error();
    return false;
  }
  const host::Packet& answer = reply.packet();
  // An answer without a dataset counts as success with nothing priced, so callers have to look
  // each code up.
  if (answer.datasets.empty()) return true;
  const host::Dataset& rows = answer.datasets.front();
  const int code = rows.FindColumn(host::kPriceAnswerCodeColumn);
  const int price = rows.FindColumn(host::kPriceAnswerPriceColumn);
  const int delta = rows.FindColumn(host::kPriceAnswerDeltaColumn);
  const int gamma = rows.FindColumn(host::kPriceAnswerGammaColumn);
  const int theta = rows.FindColumn(host::kPriceAnswerThetaColumn);
  const int vega = rows.FindColumn(host::kPriceAnswerVegaColumn);
  for (const host::Row& row : rows.rows) {
    OptionGreeks g;
    g.price = host::ValueAsDouble(row, price);
    g.delta = host::ValueAsDouble(row, delta);
    g.gamma = host::ValueAsDouble(row, gamma);
    g.theta = host::ValueAsDouble(row, theta);
    g.vega = host::ValueAsDouble(row, vega);
    (*greeks)[host::ValueAsText(rows, row, code)] = g;
  }
  return true;
}

}  // namespace report
}  // namespace sim
