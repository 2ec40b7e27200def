// The price of an option's underlying from the trading database: the
// option's vc_target_code in toptionproperty, then that code's
// en_last_price in tstockinfo, both through the query wrapper RunQuery.
//
// The underlyings of the scheme's options are read in one statement when
// the first cycle of a scheme starts and kept (an option outside the
// scheme's list is looked up by itself, once); each underlying's price is
// read once per cycle, a failed read included, so a cycle asks the
// database at most once per underlying.
#ifndef STRATEGYPLUGINS_MARKETMAKER_STRATEGY_DBUNDERLYINGPRICESOURCE_H_
#define STRATEGYPLUGINS_MARKETMAKER_STRATEGY_DBUNDERLYINGPRICESOURCE_H_

#include <map>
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

  // Forgets the prices of the last cycle; reads the underlyings of the
  // scheme's options unless they were read for `schemeId` already (a failed
  // read is tried again at the next cycle, the options being looked up one
  // by one meanwhile).
  void StartCycle(const std::string& schemeId) override;

  // 0 with the price (0 when no row or an empty underlying code), -1 with
  // *price -1 when either query failed.  Without a StartCycle every call
  // reads the database.
  int GetUnderlyingPrice(const std::string& optionCode, double* price) override;

  // The underlying's code of `optionCode` in *targetCode ("" when no row).
  // Returns 0, or -1 when the query failed.
  static int QueryTargetCode(const int* queryHandle, const std::string& optionCode,
                             std::string* targetCode);

  // en_last_price of the security `code` in *price (0 when no row).
  // Returns 0, or -1 with *price -1 when the query failed.
  static int QueryLastPrice(const int* queryHandle, const std::string& code, double* price);

 private:
  // One price read in this cycle: the query's result and the price.
  struct PriceRead {
    int result;
    double price;
  };

  int TargetCodeOf(const std::string& optionCode, std::string* targetCode);
  int LastPriceOf(const std::string& targetCode, double* price);

  const int* m_pQueryHandle;
  // Between StartCycle and the next: prices are kept for the cycle.
  bool m_bInCycle = false;
  // The scheme whose underlyings m_mapTargetCode holds ("" none yet).
  std::string m_szLoadedScheme;
  std::map<std::string, std::string> m_mapTargetCode;  // option -> underlying
  std::map<std::string, PriceRead> m_mapCyclePrice;    // underlying -> this cycle's read
};

#endif  // STRATEGYPLUGINS_MARKETMAKER_STRATEGY_DBUNDERLYINGPRICESOURCE_H_
