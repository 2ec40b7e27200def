// Where the quotes of one market-data answer are looked up: the simulated
// feed held still, or one read of the trading database.  The reply is
// formatted from what Find returns, the same way for every source.
#ifndef STANDINS_MDSERVER_QUOTE_QUOTELOOKUP_H_
#define STANDINS_MDSERVER_QUOTE_QUOTELOOKUP_H_

#include <string_view>

#include "quote/Quote.h"

namespace mdserver {

class QuoteLookup {
 public:
  virtual ~QuoteLookup() = default;

  // The quote of `report_code` on `market` (any market when empty), or
  // null when there is none or the quotes cannot be read (failure() then
  // tells).  Valid until the next Find or the end of the lookup.
  virtual const Quote* Find(std::string_view report_code, std::string_view market) = 0;

  // Null while the quotes can be read; once they cannot, the ErrMsg text
  // of the error reply.
  virtual const char* failure() const = 0;
};

}  // namespace mdserver

#endif  // STANDINS_MDSERVER_QUOTE_QUOTELOOKUP_H_
