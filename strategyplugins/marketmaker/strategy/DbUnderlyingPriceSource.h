// The price of an option's underlying from the trading database: the
// option's vc_target_code in toptionproperty, then that code's
// en_last_price in tstockinfo, both through the query wrapper RunQuery.
#ifndef STRATEGYPLUGINS_MARKETMAKER_STRATEGY_DBUNDERLYINGPRICESOURCE_H_
#define STRATEGYPLUGINS_MARKETMAKER_STRATEGY_DBUNDERLYINGPRICESOURCE_H_

#include <string>

#include "strategy/UnderlyingPriceSource.h"

class CDbUnderlyingPriceSource final : public IUnderlyingPriceSource {
 public:
  // Queries report their failures to the event log of the task
  // *queryHandle (not owned; it must outlive the source).
  explicit CDbUnderlyingPriceSource(const int* queryHandle);
  CDbUnderlyingPriceSource(const CDbUnderlyingPriceSource&) = delete;
  CDbUnderlyingPriceSource& operator=(const CDbUnderlyingPriceSource&) = delete;
  ~CDbUnderlyingPriceSource() = default;

  // 0 with the price (0 when no row or an empty underlying code), -1 with
  // *price -1 when either query failed.
  int GetUnderlyingPrice(const std::string& optionCode, double* price) override;

  // The underlying's code of `optionCode` in *targetCode ("" when no row).
  // Returns 0, or -1 when the query failed.
  static int QueryTargetCode(const int* queryHandle, const std::string& optionCode,
                             std::string* targetCode);

  // en_last_price of the security `code` in *price (0 when no row).
  // Returns 0, or -1 with *price -1 when the query failed.
  static int QueryLastPrice(const int* queryHandle, const std::string& code, double* price);

 private:
  const int* m_pQueryHandle;
};

#endif  // STRATEGYPLUGINS_MARKETMAKER_STRATEGY_DBUNDERLYINGPRICESOURCE_H_
