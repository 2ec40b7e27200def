/*
 * Declares both columns before adding any row, then fills one row per option, stopping at the
 * first refusal, which leaves `request` partly filled.
 */
#include "QuoteRequestBuilder.h"

#include "service/MarketDataColumns.h"
#include "service/Packer.h"

namespace {

bool SetText(CPacker* packer, int column, const std::string& text) {
  return packer->SetValue(column, text.data(), static_cast<int>(text.size())) == 0;
}

}  // namespace

bool BuildQuoteRequest(const std::map<std::string, std::string>& options, CPacker* request) {
  const int code_column = request->AddColumn(kColReportCode);
  const int market_column = request->AddColumn(kColMarketNo);
  if (code_column < 0 || market_column < 0) return false;
  // The map is ordered by the codes' bytes already.
  for (const auto& option : options) {
    // SetValue takes no row number and writes to the newest row, so AddRow has to come first.
    if (request->AddRow() < 0 || !SetText(request, code_column, option.first) ||
        !SetText(request, market_column, option.second)) {
      return false;
    }
  }
  return true;
}
