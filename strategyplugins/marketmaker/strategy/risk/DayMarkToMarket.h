// The day's mark-to-market result of a scheme, from what one cycle sees:
// each option's net position and mid price, and the quotes the scheme
// sent.  The position at the first cycle is marked at that cycle's mid (the
// day's start, result 0); a later change of the position is taken as
// traded at the scheme's last quote of that side (the mid when it sent
// none); the result is the cash of those trades plus the position marked at
// the latest mid, less the start's mark.  Prices are per contract as
// quoted, so the result is in price times contracts.
#ifndef STRATEGYPLUGINS_MARKETMAKER_STRATEGY_RISK_DAYMARKTOMARKET_H_
#define STRATEGYPLUGINS_MARKETMAKER_STRATEGY_RISK_DAYMARKTOMARKET_H_

#include <map>
#include <string>

namespace risk {

class DayMarkToMarket {
 public:
  // The cycle's net position and mid of `code`; a mid at or below 0 (no
  // quote) keeps the last one.
  void Observe(const std::string& code, int netPosition, double mid);
  // The buy and sale prices sent for `code` (0: that side not sent).
  void RecordQuotes(const std::string& code, double buyPrice, double salePrice);
  // The day's result so far.
  double Result() const;

 private:
  struct Book {
    int net = 0;
    double mark = 0.0;
    double startValue = 0.0;
    double cash = 0.0;
    double lastBuy = 0.0;
    double lastSale = 0.0;
    bool marked = false;
  };
  std::map<std::string, Book> books_;
};

}  // namespace risk

#endif  // STRATEGYPLUGINS_MARKETMAKER_STRATEGY_RISK_DAYMARKTOMARKET_H_
