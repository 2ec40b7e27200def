// The box guard's sweep against every ordered combination of two pairs,
// outer and inner in order, as the guard visits them: on random sets of
// pairs with quotes off any grid, quotes on a tick grid that meet box bounds
// exactly, many pairs tied to the bit, keys a few units in the last place
// apart, crossed quotes that move nearly every put, and equal strikes, the
// puts' quotes must come out the same to the last bit.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "strategy/BoxGuardSweep.h"

namespace {

// Every combination, with the operations of the guard in its order.
// Returns the number of moves made.
int VisitCombinations(const std::vector<BoxPair>& pairs) {
  int moves = 0;
  for (size_t outer = 0; outer < pairs.size(); ++outer) {
    const BoxQuote* call1 = pairs[outer].call;
    const BoxQuote* put1 = pairs[outer].put;
    const double k1 = pairs[outer].strike;
    for (size_t inner = 0; inner < pairs.size(); ++inner) {
      if (inner == outer) continue;
      const BoxQuote* call2 = pairs[inner].call;
      BoxQuote* put2 = pairs[inner].put;
      const double k2 = pairs[inner].strike;
      if (put1->dSalePrice - put2->dBuyPrice < call1->dBuyPrice - call2->dSalePrice + k1 - k2) {
        put2->dBuyPrice = call2->dSalePrice + put1->dSalePrice - call1->dBuyPrice + k2 - k1;
        ++moves;
      }
      if (put1->dBuyPrice - put2->dSalePrice > call1->dSalePrice - call2->dBuyPrice + k1 - k2) {
        put2->dSalePrice = call2->dBuyPrice + put1->dBuyPrice - call1->dSalePrice + k2 - k1;
        ++moves;
      }
    }
  }
  return moves;
}

std::uint64_t Bits(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// A set of pairs with its records, twice: one copy for each side.
struct Book {
  std::vector<BoxQuote> calls;
  std::vector<BoxQuote> puts;
  std::vector<double> strikes;

  std::vector<BoxPair> Pairs() {
    std::vector<BoxPair> pairs;
    for (size_t i = 0; i < calls.size(); ++i) pairs.push_back({&calls[i], &puts[i], strikes[i]});
    return pairs;
  }
};

enum class Shape {
  kOffGrid,    // quotes anywhere in the limits, strikes on a grid
  kOnGrid,     // quotes on the tick grid around the intrinsic value: bounds met exactly
  kTied,       // every pair's keys equal in exact arithmetic, off by rounding only
  kUlps,       // keys a few units in the last place apart
  kCrossed,    // puts quoted far off: almost every combination moves
};

Book MakeBook(std::mt19937& random, Shape shape, int pairs) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<int> strikes(0, 40);
  std::uniform_int_distribution<int> steps(0, 6);
  Book book;
  const double tick = 0.0001;
  for (int i = 0; i < pairs; ++i) {
    // Equal strikes now and then (pairs of different month types).
    const double k = 1.5 + 0.05 * strikes(random);
    const double s = 2.5;
    BoxQuote call{};
    BoxQuote put{};
    switch (shape) {
      case Shape::kOffGrid:
        call = {unit(random) * 1.2, unit(random) * 1.2};
        put = {unit(random) * 1.2, unit(random) * 1.2};
        break;
      case Shape::kOnGrid: {
        const double c = std::round((std::max(s - k, 0.0) + 0.01 * steps(random)) / tick) * tick;
        const double p = std::round((std::max(k - s, 0.0) + 0.01 * steps(random)) / tick) * tick;
        call = {c - tick * steps(random), c + tick * steps(random)};
        put = {p - tick * steps(random), p + tick * steps(random)};
        break;
      }
      case Shape::kTied: {
        // Parity exact in decimal: P - C - K the same for every pair, with
        // spreads of zero so that buy and sale keys meet.
        const double c = std::round((std::max(s - k, 0.0) + 0.03) / tick) * tick;
        const double p = std::round((std::max(k - s, 0.0) + 0.03) / tick) * tick;
        call = {c, c};
        put = {p, p};
        break;
      }
      case Shape::kUlps: {
        const double c = 0.3 + 0.01 * strikes(random);
        const double base = c + k - s;
        double p = base;
        for (int n = steps(random); n > 0; --n) {
          p = std::nextafter(p, unit(random) < 0.5 ? 0.0 : 10.0);
        }
        call = {c, c};
        put = {p, p};
        break;
      }
      case Shape::kCrossed:
        call = {0.2 + unit(random) * 0.1, 0.3 + unit(random) * 0.1};
        put = unit(random) < 0.5 ? BoxQuote{2.0 + unit(random), 0.01 * unit(random)}
                                 : BoxQuote{unit(random), unit(random)};
        break;
    }
    book.calls.push_back(call);
    book.puts.push_back(put);
    book.strikes.push_back(k);
  }
  return book;
}

TEST(BoxGuardSweepTest, SameBitsAsEveryCombination) {
#if !defined(__FLT_EVAL_METHOD__) || __FLT_EVAL_METHOD__ != 0
  GTEST_SKIP() << "doubles are evaluated with excess precision: the guard visits every combination";
#endif
  std::mt19937 random(20270105);
  std::uniform_int_distribution<int> sizes(2, 120);
  int movedBooks = 0;
  int sweptBooks = 0;
  for (Shape shape : {Shape::kOffGrid, Shape::kOnGrid, Shape::kTied, Shape::kUlps,
                      Shape::kCrossed}) {
    for (int round = 0; round < 200 && !testing::Test::HasFailure(); ++round) {
      const int count = round < 3 ? 600 : sizes(random);
      Book expected = MakeBook(random, shape, count);
      Book actual = expected;
      const int moves = VisitCombinations(expected.Pairs());
      ASSERT_TRUE(SweepBoxGuard(actual.Pairs(), true));
      ++sweptBooks;
      if (moves > 0) ++movedBooks;
      for (int i = 0; i < count; ++i) {
        ASSERT_EQ(Bits(expected.puts[i].dBuyPrice), Bits(actual.puts[i].dBuyPrice))
            << "shape " << static_cast<int>(shape) << " round " << round << " put " << i;
        ASSERT_EQ(Bits(expected.puts[i].dSalePrice), Bits(actual.puts[i].dSalePrice))
            << "shape " << static_cast<int>(shape) << " round " << round << " put " << i;
        ASSERT_EQ(Bits(expected.calls[i].dBuyPrice), Bits(actual.calls[i].dBuyPrice));
        ASSERT_EQ(Bits(expected.calls[i].dSalePrice), Bits(actual.calls[i].dSalePrice));
      }
    }
  }
  EXPECT_EQ(1000, sweptBooks);
  // Most books moved quotes: the comparison is about moves, not their absence.
  EXPECT_GT(movedBooks, 600);
}

TEST(BoxGuardSweepTest, LeavesWhatItCannotTakeToTheCombinations) {
  BoxQuote call{0.3, 0.31};
  BoxQuote put{0.2, 0.21};
  BoxQuote call2{0.25, 0.26};
  BoxQuote put2{0.1, 0.4};
  const BoxQuote before = put2;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    std::vector<BoxPair> pairs;
    bool distinct;
  };
  const Case cases[] = {
      {"one pair", {{&call, &put, 2.5}}, true},
      {"shared records", {{&call, &put, 2.5}, {&call2, &put2, 2.6}}, false},
      {"strike not a number", {{&call, &put, nan}, {&call2, &put2, 2.6}}, true},
      {"infinite strike", {{&call, &put, 2.5}, {&call2, &put2, inf}}, true},
      {"huge strike", {{&call, &put, 2.5}, {&call2, &put2, 1e13}}, true},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(SweepBoxGuard(c.pairs, c.distinct)) << c.what;
    EXPECT_EQ(Bits(before.dBuyPrice), Bits(put2.dBuyPrice)) << c.what;
    EXPECT_EQ(Bits(before.dSalePrice), Bits(put2.dSalePrice)) << c.what;
  }
  put2.dSalePrice = nan;
  EXPECT_FALSE(SweepBoxGuard({{&call, &put, 2.5}, {&call2, &put2, 2.6}}, true));
}

}  // namespace
