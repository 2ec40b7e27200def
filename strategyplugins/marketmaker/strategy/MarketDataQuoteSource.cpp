/*
 * Adapts a market-data object to the quote-source interface by forwarding each call, with every
 * refresh result other than kResultOk reduced to kResultFailed.
 */
#include "strategy/MarketDataQuoteSource.h"

#include "common/ResultCodes.h"

int CMarketDataQuoteSource::Refresh(const std::map<std::string, std::string>& options) {
  return m_marketData.GetMarketData(options) == kResultOk ? kResultOk : kResultFailed;
}

const QuoteRecord* CMarketDataQuoteSource::FindQuote(const std::string& reportCode) const {
  return m_marketData.FindQuote(reportCode);
}

std::string CMarketDataQuoteSource::FailureCause() const { return m_marketData.failure(); }
