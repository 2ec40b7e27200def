// A Shanghai scheme of N options (2,000 unless told) already loaded into a
// price modifier with both guards on: N / 2 call/put pairs (four month
// types, N / 8 strikes each between 1.5 and 4.0), a five-level book per
// option, the host stand-in's service
// interface with an in-memory pricing service under 5016, and a fixed
// underlying price.  Nothing it does reaches a database or the network.
#ifndef BENCH_REQUESTBUILD_BENCHSCHEME_H_
#define BENCH_REQUESTBUILD_BENCHSCHEME_H_

#include <map>
#include <string>

#include "message/MisuseReport.h"
#include "params/BaseParam.h"
#include "service/HostServiceInterface.h"
#include "service/ServiceRegistry.h"
#include "strategy/PriceModify.h"
#include "strategy/QuoteSource.h"
#include "strategy/UnderlyingPriceSource.h"

namespace requestbench {

// The scheme's size unless told otherwise; a multiple of 8.
constexpr int kDefaultOptions = 2000;

// The books of the scheme's options by report code.
class BookTable final : public IQuoteSource {
 public:
  BookTable() = default;
  BookTable(const BookTable&) = delete;
  BookTable& operator=(const BookTable&) = delete;
  ~BookTable() = default;

  QuoteRecord& operator[](const std::string& reportCode) { return quotes_[reportCode]; }
  // Keeps the books: they are loaded already.
  int Refresh(const std::map<std::string, std::string>&) override { return 0; }
  const QuoteRecord* FindQuote(const std::string& reportCode) const override;

 private:
  std::map<std::string, QuoteRecord> quotes_;
};

// One price for every option's underlying.
class FixedUnderlying final : public IUnderlyingPriceSource {
 public:
  explicit FixedUnderlying(double price) : price_(price) {}
  ~FixedUnderlying() = default;
  int GetUnderlyingPrice(const std::string&, double* price) override {
    *price = price_;
    return 0;
  }

 private:
  double price_;
};

class BenchScheme {
 public:
  // Loads the options, books and theoretical prices.  Returns with
  // ok() false when the host refused the pricing service.
  explicit BenchScheme(int options = kDefaultOptions);
  BenchScheme(const BenchScheme&) = delete;
  BenchScheme& operator=(const BenchScheme&) = delete;
  ~BenchScheme() = default;

  bool ok() const { return ok_; }
  int options() const { return options_; }
  int pairs() const { return options_ / 2; }
  CPriceModify& strategy() { return strategy_; }
  hostapi::IServiceInterface* service() { return &service_; }
  // Messages created and destroyed so far, from the host's ledger.
  int created() const { return service_.created(); }
  int destroyed() const { return service_.destroyed(); }
  int misuse() const { return misuse_.count(); }

 private:
  bool ok_ = false;
  int options_;
  BaseParam param_;
  host::ServiceRegistry registry_;
  host::MisuseReport misuse_;
  host::HostServiceInterface service_{&registry_, &misuse_};
  BookTable books_;
  FixedUnderlying underlying_{2.5};
  CPriceModify strategy_;
};

}  // namespace requestbench

#endif  // BENCH_REQUESTBUILD_BENCHSCHEME_H_
