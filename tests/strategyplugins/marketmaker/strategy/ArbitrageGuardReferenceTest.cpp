// The arbitrage guards against a straightforward reference: the pairing and
// both guards as first written (every call against every put, every pair
// looked up by its codes in the entrust list for every combination), run on
// the same random books.  Over many books of up to 2,000 options, with
// colliding strikes, strikes a hair inside and outside the tolerance,
// several puts per call, entries of neither type, missing and failed
// underlying prices, the three markets, quotes on the tick grid (where box
// bounds are met exactly), stale pairs and the box guard alone on crossed
// quotes, the guarded quotes must be the
// same to the last bit, the pairs the same pairs, the operator messages and
// underlying lookups the same, and at DEBUG the trace records the same
// texts.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StrategyFixture.h"
#include "log/Logging.h"
#include "strategy/PriceCompare.h"
#include "strategy/StrategyCodes.h"

namespace strategytest {
namespace {

constexpr unsigned kSeed = 20261222;
constexpr int kLargeBooks = 6;
constexpr int kLargeBookOptions = 2000;
constexpr int kSmallBooks = 300;
constexpr int kTracedBooks = 40;

// --- The reference: the guards as first written. ---------------------------

std::string RefSixDigits(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

void RefTraceParity(const char* head, const EntrustInfo& call, const EntrustInfo& put, double k,
                    double s) {
  LOG_DEBUG << head << RefSixDigits(call.dBuyPrice) << "Sc=" << RefSixDigits(call.dSalePrice)
            << "Bp=" << RefSixDigits(put.dBuyPrice) << "Sp=" << RefSixDigits(put.dSalePrice)
            << "K=" << RefSixDigits(k) << "S=" << RefSixDigits(s);
}

void RefTraceBox(const char* head, const EntrustInfo& call1, const EntrustInfo& put1,
                 const EntrustInfo& call2, const EntrustInfo& put2) {
  LOG_DEBUG << head << call1.dBuyPrice << "Sc1=" << call1.dSalePrice << "Bp1=" << put1.dBuyPrice
            << "Sp1=" << put1.dSalePrice << "Bc2=" << call2.dBuyPrice
            << "Sc2=" << call2.dSalePrice << "Bp2=" << put2.dBuyPrice
            << "Sp2=" << put2.dSalePrice;
}

bool RefFindPair(EntrustInfoMap& list, const std::string& callCode, const std::string& putCode,
                 EntrustInfo** call, EntrustInfo** put) {
  const auto callIt = list.find(callCode);
  const auto putIt = list.find(putCode);
  if (callIt == list.end() || putIt == list.end()) return false;
  *call = &callIt->second;
  *put = &putIt->second;
  return true;
}

// A strategy whose guards are the reference ones; pricing (ValidatePrice)
// is the base's.
class ReferenceStrategy final : public CStrategyBase {
 public:
  explicit ReferenceStrategy(IUnderlyingPriceSource* underlying) : underlying_(underlying) {}
  ~ReferenceStrategy() = default;

  int CalcQuotePrice(double&, double&, const std::string&) override { return 0; }
  int GetEntrustDirection(std::string&, std::string&, const std::string&) override { return 0; }
  int PrepareEntrustList() override { return 0; }

  int RefMatchCallToPutList() {
    EntrustInfoMap empty;
    const EntrustInfoMap& list = m_baseParam->szMarketNo == kMarketNoShanghai   ? m_mapShEntrust
                                 : m_baseParam->szMarketNo == kMarketNoShenzhen ? m_mapSzEntrust
                                                                                : empty;
    LOG_DEBUG << "mapEntrustList.size() = " << static_cast<unsigned long>(list.size());
    m_mapCallPut.clear();
    for (const auto& call : list) {
      if (call.second.c_warrant_type == kWarrantTypePut) continue;
      for (const auto& put : list) {
        if (put.second.c_warrant_type == kWarrantTypeCall) continue;
        if (call.second.c_month_type == put.second.c_month_type &&
            PriceEqual(call.second.en_exercise_price, put.second.en_exercise_price)) {
          m_mapCallPut[call.first] = put.first;
        }
      }
    }
    for (const auto& pair : m_mapCallPut) {
      LOG_DEBUG << "call = " << pair.first << "put = " << pair.second;
    }
    return 0;
  }

  void RefGuardArbitrage() {
    EntrustInfoMap& list = WorkingList();
    RefPreventParityArbitrage(list);
    if (m_mapCallPut.size() >= 2) RefPreventBoxtypeArbitrage(list);
  }

  void RefPreventParityArbitrage(EntrustInfoMap& list) {
    for (const auto& pair : m_mapCallPut) {
      EntrustInfo* call = nullptr;
      EntrustInfo* put = nullptr;
      if (!RefFindPair(list, pair.first, pair.second, &call, &put)) continue;
      const double k = call->en_exercise_price;
      double s = 0.0;
      if (underlying_ == nullptr || underlying_->GetUnderlyingPrice(pair.first, &s) != 0) {
        ReportUnderlyingPriceFailed();
        continue;
      }
      if (PriceLessOrEqual(s, 0.0)) {
        LOG_DEBUG << " 平价套利跳过，标的价格不可用 call=" << pair.first << " S="
                  << RefSixDigits(s);
        continue;
      }
      RefTraceParity(" 平价套利之前 Bc=", *call, *put, k, s);
      if (s + put->dSalePrice < call->dBuyPrice + k) put->dSalePrice = call->dBuyPrice + k - s;
      if (s + put->dBuyPrice > call->dSalePrice + k) put->dBuyPrice = call->dSalePrice + k - s;
      RefTraceParity(" 平价套利之后 Bc=", *call, *put, k, s);
    }
    RevalidateList(list);
  }

  void RefPreventBoxtypeArbitrage(EntrustInfoMap& list) {
    for (const auto& outer : m_mapCallPut) {
      EntrustInfo* call1 = nullptr;
      EntrustInfo* put1 = nullptr;
      if (!RefFindPair(list, outer.first, outer.second, &call1, &put1)) continue;
      const double k1 = call1->en_exercise_price;
      for (const auto& inner : m_mapCallPut) {
        if (inner.first == outer.first) continue;
        EntrustInfo* call2 = nullptr;
        EntrustInfo* put2 = nullptr;
        if (!RefFindPair(list, inner.first, inner.second, &call2, &put2)) continue;
        const double k2 = call2->en_exercise_price;
        RefTraceBox("箱式套利之前 Bc1=", *call1, *put1, *call2, *put2);
        if (put1->dSalePrice - put2->dBuyPrice < call1->dBuyPrice - call2->dSalePrice + k1 - k2) {
          put2->dBuyPrice = call2->dSalePrice + put1->dSalePrice - call1->dBuyPrice + k2 - k1;
        }
        if (put1->dBuyPrice - put2->dSalePrice > call1->dSalePrice - call2->dBuyPrice + k1 - k2) {
          put2->dSalePrice = call2->dBuyPrice + put1->dBuyPrice - call1->dSalePrice + k2 - k1;
        }
        RefTraceBox("箱式套利之后 Bc1=", *call1, *put1, *call2, *put2);
      }
    }
    RevalidateList(list);
  }

 private:
  IUnderlyingPriceSource* underlying_;
};

// --- Comparison helpers. ----------------------------------------------------

std::uint64_t Bits(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The text of a record after its level (and, for DEBUG, the function name)
// up to the source trailer: time stamp, thread id and source line differ
// between the two runs.
std::string MessageOf(const std::string& record) {
  size_t start = std::string::npos;
  bool debug = false;
  for (const char* level : {" DEBUG ", " ERROR ", " WARN  ", " INFO  "}) {
    const size_t at = record.find(level);
    if (at != std::string::npos && at < start) {
      start = at + std::strlen(level);
      debug = std::strcmp(level, " DEBUG ") == 0;
    }
  }
  if (start == std::string::npos) return record;
  std::string level = record.substr(start - 6, 6);
  if (debug) {
    start = record.find(' ', start);
    start = start == std::string::npos ? record.size() : start + 1;
  }
  size_t end = record.rfind(" - ");
  if (end == std::string::npos || end < start) end = record.size();
  return level + record.substr(start, end - start);
}

struct Outcome {
  CodeTextMap pairs;
  std::vector<std::uint64_t> quotes;  // buy and sale bits of the three lists, in key order
  std::vector<std::string> asked;
  std::vector<std::string> events;
  std::vector<std::string> messages;
};

void AppendQuotes(const EntrustInfoMap& list, std::vector<std::uint64_t>* quotes) {
  for (const auto& entry : list) {
    quotes->push_back(Bits(entry.second.dBuyPrice));
    quotes->push_back(Bits(entry.second.dSalePrice));
  }
}

// --- The books. ---------------------------------------------------------------

// Underlying prices by option code, emptied per book.
class BookUnderlying final : public IUnderlyingPriceSource {
 public:
  BookUnderlying() = default;
  BookUnderlying(const BookUnderlying&) = delete;
  BookUnderlying& operator=(const BookUnderlying&) = delete;
  ~BookUnderlying() = default;

  void Clear() {
    prices_.clear();
    failed_.clear();
    asked.clear();
  }
  void SetPrice(const std::string& code, double price) { prices_[code] = price; }
  void SetFailed(const std::string& code) { failed_.insert(code); }
  int GetUnderlyingPrice(const std::string& code, double* price) override {
    asked.push_back(code);
    if (failed_.count(code) != 0) {
      *price = -1.0;
      return -1;
    }
    const auto it = prices_.find(code);
    *price = it == prices_.end() ? 0.0 : it->second;
    return 0;
  }

  std::vector<std::string> asked;

 private:
  std::map<std::string, double> prices_;
  std::set<std::string> failed_;
};

struct BookShape {
  int options;
  int strikes;    // distinct strikes on the grid
  int months;     // month types used, of "1".."5" and ""
  bool oddities;  // entries of neither type, non-finite strikes, odd stock types
  // Quotes on the tick grid around the intrinsic value at an underlying of
  // 2.5, as a real scheme's are: many combinations sit exactly on a box
  // bound.
  bool grid = false;
};

// What a book is run through.
enum class BookRun {
  kGuards,      // pairing, then both guards
  kStalePairs,  // both guards on pairs the book was given
  kRawBox,      // pairing, then the box guard alone on quotes never validated
};

class ArbitrageGuardReferenceTest : public StrategyFixture {
 protected:
  ArbitrageGuardReferenceTest() : reference_(&book_underlying_) {}

  void SetUp() override {
    StrategyFixture::SetUp();
    strategy_.SetUnderlyingPriceSource(&book_underlying_);
    reference_.Init("", &param_, nullptr, kHostHandle);
  }

  // Fills the strategy with a random book of `shape` and prices it; the
  // reference gets the same options and entrust lists.
  void MakeBook(std::mt19937& random, const BookShape& shape, BookRun run = BookRun::kGuards) {
    const bool stale = run == BookRun::kStalePairs;
    const double ticks[] = {0.0001, 0.0005, 0.001, 0.005, 0.01, 0.05, 0.2};
    const char* months[] = {"1", "2", "3", "4", "5", ""};
    const char* markets[] = {kMarketNoShanghai, kMarketNoShanghai, kMarketNoShanghai,
                             kMarketNoShenzhen, kMarketNoShenzhen, kMarketNoFutures};
    const double nudges[] = {5e-10, -5e-10, 9.99e-10, -9.99e-10, 1e-9, -1e-9, 1.0000001e-9,
                             2e-9, -2e-9, 1e-12, 3e-16};
    std::uniform_int_distribution<int> pickTick(0, 6);
    std::uniform_int_distribution<int> pickMonth(0, shape.months - 1);
    std::uniform_int_distribution<int> pickStrike(0, shape.strikes - 1);
    std::uniform_int_distribution<int> pickNudge(0, 10);
    std::uniform_int_distribution<int> pickMarket(0, 5);
    std::uniform_int_distribution<int> limitTicks(1, 3000);
    std::uniform_int_distribution<int> pickCode(0, 99999999);
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    param_.szMarketNo = markets[pickMarket(random)];
    param_.dCallMinInterval = ticks[pickTick(random)];
    param_.dPutMinInterval = ticks[pickTick(random)];
    for (int band = 0; band < kIntervalRatioBandCount; ++band) {
      param_.mapIntervalRatio[band] = IntervalRatio{unit(random) * 0.5, unit(random) * 0.5,
                                                    unit(random) * 0.5, unit(random) * 0.5};
    }
    strategy_.option_info().clear();
    strategy_.report_market().clear();
    strategy_.ClearEntrustLists();
    strategy_.raw_quotes.clear();
    strategy_.call_put().clear();
    book_underlying_.Clear();

    std::set<std::string> codes;
    while (static_cast<int>(codes.size()) < shape.options) {
      char code[16];
      std::snprintf(code, sizeof code, "%08d", pickCode(random));
      codes.insert(code);
    }
    for (const std::string& code : codes) {
      const double kind = unit(random);
      const char* warrant = kind < 0.47 ? kWarrantTypeCall : kind < 0.94 ? kWarrantTypePut : "";
      if (shape.oddities && kind >= 0.94 && kind < 0.97) warrant = "3";
      if (!shape.oddities && kind >= 0.94) {
        warrant = kind < 0.97 ? kWarrantTypeCall : kWarrantTypePut;
      }
      const bool put = std::string(warrant) == kWarrantTypePut;
      const char* stockType = put ? ")" : "(";
      if (shape.oddities && unit(random) < 0.05) stockType = "A";
      double strike = 1.5 + 0.05 * pickStrike(random);
      if (unit(random) < 0.25) strike += nudges[pickNudge(random)];
      if (shape.oddities) {
        const double odd = unit(random);
        if (odd < 0.01) {
          strike = std::numeric_limits<double>::quiet_NaN();
        } else if (odd < 0.02) {
          strike = std::numeric_limits<double>::infinity();
        } else if (odd < 0.03) {
          strike = -0.0;
        } else if (odd < 0.04) {
          strike = 0.0;
        }
      }
      const double tick =
          std::string(stockType) == ")" ? param_.dPutMinInterval : param_.dCallMinInterval;
      const double down = shape.grid ? tick : limitTicks(random) * tick;
      const double up =
          shape.grid ? std::round(3.0 / tick) * tick : down + limitTicks(random) * tick;
      OptionInfo option =
          MakeOption(code, stockType, warrant, months[pickMonth(random)], strike, up, down);
      AddOption(option);
      const double span = up - down;
      double buy = down - span * 0.2 + unit(random) * span * 1.4;
      double sale = unit(random) < 0.2 ? buy : down - span * 0.2 + unit(random) * span * 1.4;
      if (shape.grid && std::isfinite(strike)) {
        const double intrinsic = put ? std::max(strike - 2.5, 0.0) : std::max(2.5 - strike, 0.0);
        const double value = std::round((intrinsic + 0.01 * pickNudge(random)) / tick) * tick;
        buy = std::max(tick, value - tick * pickNudge(random) / 2);
        sale = value + tick * (1 + pickNudge(random) / 2);
      }
      strategy_.raw_quotes[code] = {buy, sale};
      const EntrustInfo entrust = MakeEntrust(option, 0.0, 0.0);
      // The scheme's list mostly, the others now and then.
      const double where = unit(random);
      if (where < 0.9 || param_.szMarketNo == kMarketNoShanghai) {
        strategy_.sh_entrust()[code] = entrust;
      }
      if (where < 0.9 || param_.szMarketNo == kMarketNoShenzhen) {
        strategy_.sz_entrust()[code] = entrust;
      }
      if (where >= 0.5) strategy_.si_entrust()[code] = entrust;
      // Underlying prices: mostly known, sometimes no row, zero or failed.
      const double s = unit(random);
      if (s < 0.85) book_underlying_.SetPrice(code, 1.5 + 2.0 * unit(random));
      else if (s < 0.9) book_underlying_.SetPrice(code, 5e-10);
      else if (s < 0.95) book_underlying_.SetFailed(code);
    }
    ASSERT_EQ(0, strategy_.RefreshPrices());
    // The box guard by itself takes any quotes, crossed ones too.
    if (run == BookRun::kRawBox) {
      for (EntrustInfoMap* list :
           {&strategy_.sh_entrust(), &strategy_.sz_entrust(), &strategy_.si_entrust()}) {
        for (auto& entry : *list) {
          entry.second.dBuyPrice = strategy_.raw_quotes[entry.first].first;
          entry.second.dSalePrice = strategy_.raw_quotes[entry.first].second;
        }
      }
    }
    // Now and then a record the pairing sees but the guard's list lacks.
    if (shape.oddities && unit(random) < 0.3 && !strategy_.sh_entrust().empty()) {
      strategy_.sh_entrust().erase(strategy_.sh_entrust().begin());
    }

    // Pairs left from another list: any codes, some of them not in it.
    if (stale) {
      std::vector<std::string> known(codes.begin(), codes.end());
      std::uniform_int_distribution<size_t> pickKnown(0, known.size() - 1);
      const int count = static_cast<int>(known.size()) / 2 + 2;
      for (int i = 0; i < count; ++i) {
        const std::string call = unit(random) < 0.1 ? "MISSING" + std::to_string(i)
                                                    : known[pickKnown(random)];
        const std::string put = unit(random) < 0.1 ? "MISSING" : known[pickKnown(random)];
        strategy_.call_put()[call] = put;
      }
    }

    reference_.option_info() = strategy_.option_info();
    reference_.report_market() = strategy_.report_market();
    reference_.sh_entrust() = strategy_.sh_entrust();
    reference_.sz_entrust() = strategy_.sz_entrust();
    reference_.si_entrust() = strategy_.si_entrust();
    reference_.call_put() = strategy_.call_put();
  }

  // Runs pairing and guards on one strategy and collects what they did.
  template <typename Run>
  Outcome Collect(CStrategyBase& strategy, Run run) {
    capture_.Clear();
    book_underlying_.asked.clear();
    run();
    Outcome outcome;
    outcome.pairs = strategy.call_put();
    AppendQuotes(strategy.sh_entrust(), &outcome.quotes);
    AppendQuotes(strategy.sz_entrust(), &outcome.quotes);
    AppendQuotes(strategy.si_entrust(), &outcome.quotes);
    outcome.asked = book_underlying_.asked;
    for (const HostEntry& entry : capture_.entries()) {
      outcome.events.push_back(std::to_string(entry.handle) + entry.type + entry.title + "|" +
                               entry.message);
    }
    for (const std::string& record : capture_.records()) {
      outcome.messages.push_back(MessageOf(record));
    }
    return outcome;
  }

  // The book through the reference and through the strategy; equal in
  // every respect.  Returns the number of pairs.
  // The book run through the reference and through the strategy.
  size_t CompareBook(const std::string& name, BookRun run = BookRun::kGuards) {
    SCOPED_TRACE(name);
    const Outcome expected = Collect(reference_, [this, run] {
      if (run != BookRun::kStalePairs) reference_.RefMatchCallToPutList();
      if (run == BookRun::kRawBox) {
        reference_.RefPreventBoxtypeArbitrage(param_.szMarketNo == kMarketNoShenzhen
                                                  ? reference_.sz_entrust()
                                                  : reference_.sh_entrust());
      } else {
        reference_.RefGuardArbitrage();
      }
    });
    const Outcome actual = Collect(strategy_, [this, run] {
      if (run != BookRun::kStalePairs) {
        EXPECT_EQ(0, strategy_.MatchCallToPutList());
      }
      if (run == BookRun::kRawBox) {
        strategy_.PreventBoxtypeArbitrage(param_.szMarketNo == kMarketNoShenzhen
                                              ? strategy_.sz_entrust()
                                              : strategy_.sh_entrust());
      } else {
        strategy_.GuardArbitrage();
      }
    });
    for (const std::string& message : actual.messages) {
      if (message.find("箱式套利之后 Bc1=") != std::string::npos) ++box_records_;
    }
    EXPECT_EQ(expected.pairs, actual.pairs);
    EXPECT_EQ(expected.asked, actual.asked);
    EXPECT_EQ(expected.events, actual.events);
    EXPECT_EQ(expected.quotes.size(), actual.quotes.size());
    if (expected.quotes != actual.quotes) {
      size_t i = 0;
      while (i < expected.quotes.size() && i < actual.quotes.size() &&
             expected.quotes[i] == actual.quotes[i]) {
        ++i;
      }
      ADD_FAILURE() << "quote bits differ first at value " << i;
    }
    EXPECT_EQ(expected.messages.size(), actual.messages.size());
    if (expected.messages != actual.messages) {
      size_t i = 0;
      while (i < expected.messages.size() && i < actual.messages.size() &&
             expected.messages[i] == actual.messages[i]) {
        ++i;
      }
      ADD_FAILURE() << "trace records differ first at record " << i << ": "
                    << (i < expected.messages.size() ? expected.messages[i] : "(none)")
                    << " / " << (i < actual.messages.size() ? actual.messages[i] : "(none)");
    }
    return expected.pairs.size();
  }

  BookUnderlying book_underlying_;
  ReferenceStrategy reference_;
  int box_records_ = 0;
};

TEST_F(ArbitrageGuardReferenceTest, LargeBooksGuardToTheSameBits) {
  SetLogThreshold(static_cast<int>(LogLevel::kInfo));
  std::mt19937 random(kSeed);
  size_t pairs = 0;
  for (int book = 0; book < kLargeBooks && !HasFailure(); ++book) {
    // Four month types over 250 strikes, as a scheme of 2,000 options has,
    // and a denser grid with more colliding puts.
    // (the last two with quotes on the grid, the last on the box guard
    // alone).
    const BookShape shape{kLargeBookOptions, book % 2 == 0 ? 250 : 60, 4, book == 2 || book == 3,
                          book >= 4};
    const BookRun run = book == 5 ? BookRun::kRawBox : BookRun::kGuards;
    MakeBook(random, shape, run);
    param_.szMarketNo = book % 2 == 0 ? kMarketNoShanghai : kMarketNoShenzhen;
    pairs += CompareBook("large book " + std::to_string(book), run);
  }
  // The books were real ones: hundreds of pairs each.
  EXPECT_GT(pairs, static_cast<size_t>(kLargeBooks) * 500);
}

TEST_F(ArbitrageGuardReferenceTest, SmallDenseBooksGuardToTheSameBits) {
  SetLogThreshold(static_cast<int>(LogLevel::kInfo));
  std::mt19937 random(kSeed + 1);
  std::uniform_int_distribution<int> pickOptions(1, 150);
  std::uniform_int_distribution<int> pickStrikes(1, 12);
  std::uniform_int_distribution<int> pickMonths(1, 6);
  size_t pairs = 0;
  int withBox = 0;
  for (int book = 0; book < kSmallBooks && !HasFailure(); ++book) {
    const BookShape shape{pickOptions(random), pickStrikes(random), pickMonths(random),
                          book % 3 != 0, book % 2 == 0};
    const BookRun run = book % 7 == 3   ? BookRun::kStalePairs
                        : book % 7 == 5 ? BookRun::kRawBox
                                        : BookRun::kGuards;
    MakeBook(random, shape, run);
    const size_t found = CompareBook("small book " + std::to_string(book), run);
    pairs += found;
    if (found >= 2) ++withBox;
  }
  EXPECT_GT(withBox, kSmallBooks / 2);
  EXPECT_GT(pairs, static_cast<size_t>(kSmallBooks) * 5);
}

TEST_F(ArbitrageGuardReferenceTest, TracedBooksWriteTheSameRecords) {
  SetLogThreshold(static_cast<int>(LogLevel::kDebug));
  std::mt19937 random(kSeed + 2);
  std::uniform_int_distribution<int> pickOptions(2, 60);
  std::uniform_int_distribution<int> pickStrikes(1, 8);
  std::uniform_int_distribution<int> pickMonths(1, 3);
  for (int book = 0; book < kTracedBooks && !HasFailure(); ++book) {
    const BookShape shape{pickOptions(random), pickStrikes(random), pickMonths(random),
                          book % 2 != 0, book % 3 == 0};
    const BookRun run = book % 5 == 2   ? BookRun::kStalePairs
                        : book % 5 == 4 ? BookRun::kRawBox
                                        : BookRun::kGuards;
    MakeBook(random, shape, run);
    CompareBook("traced book " + std::to_string(book), run);
  }
  EXPECT_GT(box_records_, kTracedBooks);
}

}  // namespace
}  // namespace strategytest
