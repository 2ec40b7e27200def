#include "risk/DayMarkToMarket.h"

namespace risk {

void DayMarkToMarket::Observe(const std::string& code, int netPosition, double mid) {
  auto found = books_.find(code);
  if (found == books_.end()) {
    Book book;
    book.net = netPosition;
    book.mark = mid > 0.0 ? mid : 0.0;
    book.marked = mid > 0.0;
    book.startValue = netPosition * book.mark;
    books_[code] = book;
    return;
  }
  Book& book = found->second;
  if (mid > 0.0 && !book.marked) {
    // The start's mark waits for the first quote of the option.
    book.startValue = book.net * mid;
    book.marked = true;
  }
  if (mid > 0.0) book.mark = mid;
  const int traded = netPosition - book.net;
  if (traded > 0) book.cash -= traded * (book.lastBuy > 0.0 ? book.lastBuy : book.mark);
  if (traded < 0) book.cash += -traded * (book.lastSale > 0.0 ? book.lastSale : book.mark);
  book.net = netPosition;
}

void DayMarkToMarket::RecordQuotes(const std::string& code, double buyPrice, double salePrice) {
  auto found = books_.find(code);
  if (found == books_.end()) return;
  found->second.lastBuy = buyPrice;
  found->second.lastSale = salePrice;
}

double DayMarkToMarket::Result() const {
  double result = 0.0;
  for (const auto& entry : books_) {
    const Book& book = entry.second;
    result += book.cash + book.net * book.mark - book.startValue;
  }
  return result;
}

}  // namespace risk
