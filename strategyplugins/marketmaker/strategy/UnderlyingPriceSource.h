// Where the parity guard finds the price of an option's underlying: the
// trading database (DbUnderlyingPriceSource.h) in the plug-in, a table in
// tests.
#ifndef STRATEGYPLUGINS_MARKETMAKER_STRATEGY_UNDERLYINGPRICESOURCE_H_
#define STRATEGYPLUGINS_MARKETMAKER_STRATEGY_UNDERLYINGPRICESOURCE_H_

#include <string>

class IUnderlyingPriceSource {
 public:
  // Called by the parity guard before the prices of one cycle, for the
  // scheme `schemeId`: prices read before it are stale from then on.
  virtual void StartCycle(const std::string& schemeId) { (void)schemeId; }

  // Sets *price to the last price of the underlying of the option
  // `optionCode`, or to 0 when the option or its underlying has no price.
  // Returns 0, or -1 when a lookup failed (*price is then -1; the failure
  // has been logged, the operator is told by the caller).
  virtual int GetUnderlyingPrice(const std::string& optionCode, double* price) = 0;

 protected:
  ~IUnderlyingPriceSource() = default;
};

#endif  // STRATEGYPLUGINS_MARKETMAKER_STRATEGY_UNDERLYINGPRICESOURCE_H_
