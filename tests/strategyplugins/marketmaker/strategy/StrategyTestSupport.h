// Fixtures of the strategy tests: a concrete strategy over the base, quote
// and underlying-price tables, and captures of the host's event log (through
// the openapi stand-in) and of the log records.
#ifndef TESTS_STRATEGYPLUGINS_MARKETMAKER_STRATEGY_STRATEGYTESTSUPPORT_H_
#define TESTS_STRATEGYPLUGINS_MARKETMAKER_STRATEGY_STRATEGYTESTSUPPORT_H_

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "params/BaseParam.h"
#include "strategy/QuoteSource.h"
#include "strategy/StrategyBase.h"
#include "strategy/UnderlyingPriceSource.h"

namespace strategytest {

// The host handle the test strategies are started with.
constexpr int kHostHandle = 4711;

// Market quotes by report code.
class QuoteTable final : public IQuoteSource {
 public:
  QuoteTable() = default;
  QuoteTable(const QuoteTable&) = delete;
  QuoteTable& operator=(const QuoteTable&) = delete;
  ~QuoteTable() = default;

  // A quote for `reportCode` with best bid `bid1` and best ask `ask1`.
  QuoteRecord& Add(const std::string& reportCode, double bid1, double ask1);

  // Keeps the table; counts the calls and remembers the last request.
  int Refresh(const std::map<std::string, std::string>& options) override;
  const QuoteRecord* FindQuote(const std::string& reportCode) const override;
  std::string FailureCause() const override { return failure_cause; }

  int refreshes = 0;
  int refresh_result = 0;
  std::string failure_cause;
  std::map<std::string, std::string> last_request;

 private:
  std::map<std::string, QuoteRecord> quotes_;
};

// Underlying prices by option code: a price, or a failed lookup.
class UnderlyingTable final : public IUnderlyingPriceSource {
 public:
  UnderlyingTable() = default;
  UnderlyingTable(const UnderlyingTable&) = delete;
  UnderlyingTable& operator=(const UnderlyingTable&) = delete;
  ~UnderlyingTable() = default;

  void SetPrice(const std::string& optionCode, double price) { prices_[optionCode] = price; }
  void SetFailed(const std::string& optionCode) { failed_[optionCode] = true; }

  // An option without an entry has price 0 (no row).
  int GetUnderlyingPrice(const std::string& optionCode, double* price) override;

  std::vector<std::string> asked;

 private:
  std::map<std::string, double> prices_;
  std::map<std::string, bool> failed_;
};

// A strategy whose quotes are fixed per option and then validated, and
// whose directions come from the base's CanClose rule with fixed amounts.
class TestStrategy final : public CStrategyBase {
 public:
  TestStrategy() = default;
  ~TestStrategy() = default;

  int CalcQuotePrice(double& dBuyPrice, double& dSalePrice, const std::string& code) override;
  int GetEntrustDirection(std::string& szBuyDirection, std::string& szSaleDirection,
                          const std::string& code) override;
  int PrepareEntrustList() override { return 0; }

  // Raw quotes CalcQuotePrice starts from (0 for an option without one).
  std::map<std::string, std::pair<double, double>> raw_quotes;
  // The order of CalcQuotePrice calls.
  std::vector<std::string> priced;
  int close_amount = 10;
};

// The base parameters of the tests: ticks 0.0001 (calls) / 0.0005 (puts),
// market "1", scheme "17", combi "3", every band's maximum spread 1.0.
BaseParam DefaultParam();

// An option of market "1" with its report code = code + ".SH".
OptionInfo MakeOption(const std::string& code, const char* stockType, const char* warrantType,
                      const char* monthType, double strike, double up, double down);

// An entrust record made from `option`.
EntrustInfo MakeEntrust(const OptionInfo& option, double buy, double sale);

// One entry as the host received it through PvWriteEventLog.
struct HostEntry {
  int handle = 0;
  char type = 0;
  std::string title;
  std::string message;
};

// The host's event log (the openapi stand-in attached for the lifetime)
// and the log records (threshold DEBUG), captured for the lifetime.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  bool attached() const { return attached_; }
  const std::vector<HostEntry>& entries() const;
  const std::vector<std::string>& records() const;
  // Number of records that contain `text`.
  int RecordsWith(const std::string& text) const;
  void Clear();

 private:
  bool attached_;
  int saved_threshold_;
};

}  // namespace strategytest

#endif  // TESTS_STRATEGYPLUGINS_MARKETMAKER_STRATEGY_STRATEGYTESTSUPPORT_H_
