// Where a strategy finds the market's quotes of its options: the market
// data of the service "HQTRAN_BATCH" (MarketDataQuoteSource.h) in the
// plug-in, a table in tests.
#ifndef STRATEGYPLUGINS_MARKETMAKER_STRATEGY_QUOTESOURCE_H_
#define STRATEGYPLUGINS_MARKETMAKER_STRATEGY_QUOTESOURCE_H_

#include <map>
#include <string>

#include "marketdata/QuoteRecord.h"

class IQuoteSource {
 public:
  // Drops every quote held, then fetches one per report code of `options`
  // (report code -> market number).  Returns 0, or -1 when the refresh
  // failed (reported by the source; no quote is held then).
  virtual int Refresh(const std::map<std::string, std::string>& options) = 0;

  // The quote of `reportCode`, or null.  Valid until the next Refresh.
  virtual const QuoteRecord* FindQuote(const std::string& reportCode) const = 0;

  // Why the last Refresh failed, for the operator; empty when the source
  // tells no cause.
  virtual std::string FailureCause() const { return std::string(); }

 protected:
  ~IQuoteSource() = default;
};

#endif  // STRATEGYPLUGINS_MARKETMAKER_STRATEGY_QUOTESOURCE_H_
