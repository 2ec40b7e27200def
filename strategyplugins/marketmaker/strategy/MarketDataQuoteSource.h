// The quotes of a strategy as the market-data service gives them: a
// CMarketData object behind the quote-source interface.
#ifndef STRATEGYPLUGINS_MARKETMAKER_STRATEGY_MARKETDATAQUOTESOURCE_H_
#define STRATEGYPLUGINS_MARKETMAKER_STRATEGY_MARKETDATAQUOTESOURCE_H_

#include <map>
#include <string>

#include "marketdata/MarketData.h"
#include "strategy/QuoteSource.h"

class CMarketDataQuoteSource final : public IQuoteSource {
 public:
  // Calls through the process-wide service client, taken at the first
  // refresh.
  CMarketDataQuoteSource() = default;
  CMarketDataQuoteSource(const CMarketDataQuoteSource&) = delete;
  CMarketDataQuoteSource& operator=(const CMarketDataQuoteSource&) = delete;
  ~CMarketDataQuoteSource() = default;

  // CMarketData::GetMarketData: 0, or -1 (logged by the market data).
  int Refresh(const std::map<std::string, std::string>& options) override;
  const QuoteRecord* FindQuote(const std::string& reportCode) const override;
  // CMarketData::failure.
  std::string FailureCause() const override;

 private:
  CMarketData m_marketData;
};

#endif  // STRATEGYPLUGINS_MARKETMAKER_STRATEGY_MARKETDATAQUOTESOURCE_H_
