#include "strategy/BoxGuardSweep.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace {

// Larger quotes or strikes are left to the combinations.
constexpr double kLargestValue = 1e12;

// Keys closer than this (relative to the largest quote or strike M, or 1)
// may be ordered either way by rounding.  Every quote the guard can produce
// lies within about 5 M, and each test or move is a sum of five such terms:
// its rounding error stays below 2^-45 M, sixteen times less than this.
constexpr int kGapExponent = -40;

constexpr std::size_t kNoPair = std::numeric_limits<std::size_t>::max();

// With excess precision (the x87 unit) the bits of the combinations depend
// on where the compiler keeps intermediates; only visiting them gives those
// bits.
#if defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ == 0
constexpr bool kDoublesWithoutExcessPrecision = true;
#else
constexpr bool kDoublesWithoutExcessPrecision = false;
#endif

// The buy move of one combination (outer pair `outer`, whose put's sale was
// `outerSale` at its turn; inner pair `inner`, whose put buys at `buy`),
// written exactly as the combinations write it: the same operations in the
// same order give the same bits.
inline double MoveBuy(const BoxPair& outer, double outerSale, const BoxPair& inner, double buy) {
  if (outerSale - buy <
      outer.call->dBuyPrice - inner.call->dSalePrice + outer.strike - inner.strike) {
    return inner.call->dSalePrice + outerSale - outer.call->dBuyPrice + inner.strike -
           outer.strike;
  }
  return buy;
}

// The sale move of one combination, likewise.
inline double MoveSale(const BoxPair& outer, double outerBuy, const BoxPair& inner, double sale) {
  if (outerBuy - sale >
      outer.call->dSalePrice - inner.call->dBuyPrice + outer.strike - inner.strike) {
    return inner.call->dBuyPrice + outerBuy - outer.call->dSalePrice + inner.strike -
           outer.strike;
  }
  return sale;
}

// One side of the guard (the buys or the sales) as "a put's state falls to
// the least key": the outer pairs' keys in order, and the group of the
// lowest keys, closed under the margin (every key outside it exceeds the
// group's highest by more than the margin), in pair order.
class SideSweep {
 public:
  explicit SideSweep(double margin) : margin_(margin) {}

  // Adds the key of pair `index`, which follows every pair added before.
  void Insert(double key, std::size_t index) {
    keys_.emplace(key, index);
    if (group_.empty() || key < low_ - margin_) {
      group_.assign(1, index);
      low_ = key;
      high_ = key;
      return;
    }
    if (key > high_ + margin_) return;
    group_.push_back(index);
    low_ = std::min(low_, key);
    if (key <= high_) return;
    high_ = key;
    // The group's top rose: keys now within the margin join it.
    for (auto it = keys_.upper_bound({high_, kNoPair}); it != keys_.end(); ++it) {
      if (it->first > high_ + margin_) break;
      group_.insert(std::lower_bound(group_.begin(), group_.end(), it->second), it->second);
      high_ = it->first;
    }
  }

  // The quote of a put after every pair added so far but `skip` moved it in
  // pair order: `quote` to start with, `state` its key-like value, and
  // move(k, quote) the move of pair k.  Pairs whose keys exceed the state's
  // and the group's by more than the margin cannot move the quote; below
  // the group's lowest key less the margin the quote cannot be moved at
  // all; otherwise the group's pairs run their moves in pair order (the
  // first of them moves the quote whatever came before it).
  template <typename Move>
  double Fold(std::size_t skip, double quote, double state, Move move) const {
    if (group_.empty() || state < low_ - margin_) return quote;
    if ((state > high_ && state <= high_ + margin_) ||
        (group_.size() == 1 && group_.front() == skip)) {
      return FoldByWalk(skip, quote, state, move);
    }
    for (std::size_t k : group_) {
      if (k != skip) quote = move(k, quote);
    }
    return quote;
  }

 private:
  // Fold with the group taken afresh from the keys without `skip` and with
  // the state among them.
  template <typename Move>
  double FoldByWalk(std::size_t skip, double quote, double state, Move move) const {
    std::vector<std::size_t> members;
    bool statePending = true;
    bool started = false;
    double last = 0.0;
    auto it = keys_.begin();
    while (true) {
      while (it != keys_.end() && it->second == skip) ++it;
      const bool takeState = statePending && (it == keys_.end() || state <= it->first);
      if (!takeState && it == keys_.end()) break;
      const double key = takeState ? state : it->first;
      if (started && key > last + margin_) break;
      started = true;
      last = key;
      if (takeState) {
        statePending = false;
      } else {
        members.push_back(it->second);
        ++it;
      }
    }
    std::sort(members.begin(), members.end());
    for (std::size_t k : members) quote = move(k, quote);
    return quote;
  }

  const double margin_;
  std::set<std::pair<double, std::size_t>> keys_;
  std::vector<std::size_t> group_;
  double low_ = 0.0;
  double high_ = 0.0;
};

// False when the sweep's error bound does not cover the pairs' values; else
// the largest magnitude (at least 1) in *largest.
bool LargestValue(const std::vector<BoxPair>& pairs, double* largest) {
  double m = 1.0;
  for (const BoxPair& pair : pairs) {
    for (double v : {pair.call->dBuyPrice, pair.call->dSalePrice, pair.put->dBuyPrice,
                     pair.put->dSalePrice, pair.strike}) {
      if (!std::isfinite(v) || std::fabs(v) > kLargestValue) return false;
      m = std::max(m, std::fabs(v));
    }
  }
  *largest = m;
  return true;
}

}  // namespace

bool SweepBoxGuard(const std::vector<BoxPair>& pairs, bool distinct) {
  if (!kDoublesWithoutExcessPrecision || !distinct || pairs.size() < 2) return false;
  double largest = 0.0;
  if (!LargestValue(pairs, &largest)) return false;
  const double margin = std::ldexp(largest, kGapExponent);
  const std::size_t count = pairs.size();
  // Each put's quotes at its turn as the outer pair: moved by the pairs
  // before it.
  std::vector<double> buyAtTurn(count);
  std::vector<double> saleAtTurn(count);
  SideSweep buys(margin);
  SideSweep sales(margin);
  // The buy of put j moves by pair k when, up to rounding, Bp_j - Sc_j - K_j
  // exceeds k's key Sp_k - Bc_k - K_k; the sale when Sp_j - Bc_j - K_j falls
  // below Bp_k - Sc_k - K_k (negated below so that both sides fall).
  auto buyState = [&](std::size_t j, double buy) {
    return buy - pairs[j].call->dSalePrice - pairs[j].strike;
  };
  auto saleState = [&](std::size_t j, double sale) {
    return -(sale - pairs[j].call->dBuyPrice - pairs[j].strike);
  };
  auto buyMover = [&](std::size_t j) {
    return [&, j](std::size_t k, double buy) {
      return MoveBuy(pairs[k], saleAtTurn[k], pairs[j], buy);
    };
  };
  auto saleMover = [&](std::size_t j) {
    return [&, j](std::size_t k, double sale) {
      return MoveSale(pairs[k], buyAtTurn[k], pairs[j], sale);
    };
  };
  for (std::size_t i = 0; i < count; ++i) {
    const BoxQuote& put = *pairs[i].put;
    buyAtTurn[i] = buys.Fold(kNoPair, put.dBuyPrice, buyState(i, put.dBuyPrice), buyMover(i));
    saleAtTurn[i] =
        sales.Fold(kNoPair, put.dSalePrice, saleState(i, put.dSalePrice), saleMover(i));
    buys.Insert(saleAtTurn[i] - pairs[i].call->dBuyPrice - pairs[i].strike, i);
    sales.Insert(-(buyAtTurn[i] - pairs[i].call->dSalePrice - pairs[i].strike), i);
  }
  // Every put after every other pair's turn, from its own quotes.
  std::vector<BoxQuote> guarded(count);
  for (std::size_t j = 0; j < count; ++j) {
    const BoxQuote& put = *pairs[j].put;
    guarded[j].dBuyPrice = buys.Fold(j, put.dBuyPrice, buyState(j, put.dBuyPrice), buyMover(j));
    guarded[j].dSalePrice =
        sales.Fold(j, put.dSalePrice, saleState(j, put.dSalePrice), saleMover(j));
  }
  for (std::size_t j = 0; j < count; ++j) *pairs[j].put = guarded[j];
  return true;
}
