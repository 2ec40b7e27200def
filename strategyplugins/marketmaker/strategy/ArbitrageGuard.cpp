// The arbitrage guards of CStrategyBase: calls paired with puts of the same
// month type and strike, put quotes moved off put-call parity and off box
// spreads, then the whole list revalidated.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// The box guard makes its two moves of a combination in one SSE2 register
// where doubles are computed in SSE2 registers anyway (no excess
// precision), so that the packed arithmetic gives the scalar bits.
#if defined(__SSE2__) && defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ == 0
#define VEXA_BOX_GUARD_PACKED 1
#include <emmintrin.h>
#endif

#include "common/ResultCodes.h"
#include "eventlog/EventLogMessages.h"
#include "eventlog/PublicFunc.h"
#include "hostapi/HostFunctions.h"
#include "log/Logging.h"
#include "strategy/BoxGuardSweep.h"
#include "strategy/DbUnderlyingPriceSource.h"
#include "strategy/PriceCompare.h"
#include "strategy/StrategyBase.h"
#include "strategy/StrategyCodes.h"

namespace {

const char kTraceListSize[] = "mapEntrustList.size() = ";
const char kTraceCall[] = "call = ";
const char kTracePut[] = "put = ";
const char kTraceParityBefore[] = " 平价套利之前 Bc=";
const char kTraceParityAfter[] = " 平价套利之后 Bc=";
const char kTraceBoxBefore[] = "箱式套利之前 Bc1=";
const char kTraceBoxAfter[] = "箱式套利之后 Bc1=";
const char kTraceNoUnderlyingPrice[] = " 平价套利跳过，标的价格不可用 call=";
const char kTracePrice[] = " S=";

// At least this many pairs make a box.
constexpr size_t kBoxMinimumPairs = 2;

// `value` in the default six-significant-digit form ("%g").
std::string SixDigits(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Writes the parity trace `head` with the six values of one pair.
void TraceParity(const char* head, const EntrustInfo& call, const EntrustInfo& put, double k,
                 double s) {
  LOG_DEBUG << head << SixDigits(call.dBuyPrice) << "Sc=" << SixDigits(call.dSalePrice)
            << "Bp=" << SixDigits(put.dBuyPrice) << "Sp=" << SixDigits(put.dSalePrice)
            << "K=" << SixDigits(k) << "S=" << SixDigits(s);
}

// The test LOG_DEBUG makes before a record is formed, for the loops that
// skip the call of a trace helper altogether when no record would be
// written.
inline bool DebugRecordsOn() { return !(g_logThreshold > 1); }

// Writes the box trace `head` with the eight quotes of two pairs ("%.12g").
void TraceBox(const char* head, const BoxQuote& call1, const BoxQuote& put1,
              const BoxQuote& call2, const BoxQuote& put2) {
  LOG_DEBUG << head << call1.dBuyPrice << "Sc1=" << call1.dSalePrice << "Bp1=" << put1.dBuyPrice
            << "Sp1=" << put1.dSalePrice << "Bc2=" << call2.dBuyPrice
            << "Sc2=" << call2.dSalePrice << "Bp2=" << put2.dBuyPrice
            << "Sp2=" << put2.dSalePrice;
}

// The records of one pair in `list`; false when either is missing.
bool FindPair(EntrustInfoMap& list, const std::string& callCode, const std::string& putCode,
              EntrustInfo** call, EntrustInfo** put) {
  const auto callIt = list.find(callCode);
  const auto putIt = list.find(putCode);
  if (callIt == list.end() || putIt == list.end()) return false;
  *call = &callIt->second;
  *put = &putIt->second;
  return true;
}

// One pair of m_mapCallPut with its records in the working list.  A put
// may serve several calls and an entry of neither type may be its own put,
// so records can be shared between pairs.
struct PairRecords {
  const std::string* callCode;
  EntrustInfo* call;
  EntrustInfo* put;
};

// The pairs whose two records are in `list`, in the key order of `pairs`.
// The guards leave a pair with a missing record alone, so it is dropped
// here once instead of being looked up for every combination.
std::vector<PairRecords> ResolvePairs(const CodeTextMap& pairs, EntrustInfoMap& list) {
  std::vector<PairRecords> resolved;
  resolved.reserve(pairs.size());
  for (const auto& pair : pairs) {
    PairRecords records{&pair.first, nullptr, nullptr};
    if (FindPair(list, pair.first, pair.second, &records.call, &records.put)) {
      resolved.push_back(records);
    }
  }
  return resolved;
}

// The quotes of the box guard's pairs side by side: one slot per distinct
// record, so that a record shared by several pairs (or a pair's call that
// is its own put) is one slot, and a change made through one pair is seen
// through all, exactly as on the records.  The slots start as the records'
// quotes and are written back by Store.
class BoxQuotes {
 public:
  // A pair as slots, with its call's strike.
  using Pair = BoxPair;

  explicit BoxQuotes(const std::vector<PairRecords>& pairs) {
    records_.reserve(2 * pairs.size());
    for (const PairRecords& pair : pairs) {
      records_.push_back(pair.call);
      records_.push_back(pair.put);
    }
    std::sort(records_.begin(), records_.end(), std::less<EntrustInfo*>());
    records_.erase(std::unique(records_.begin(), records_.end()), records_.end());
    quotes_.reserve(records_.size());
    for (const EntrustInfo* record : records_) {
      quotes_.push_back(BoxQuote{record->dBuyPrice, record->dSalePrice});
    }
    pairs_.reserve(pairs.size());
    for (const PairRecords& pair : pairs) {
      pairs_.push_back(Pair{SlotOf(pair.call), SlotOf(pair.put), pair.call->en_exercise_price});
    }
  }

  const std::vector<Pair>& pairs() const { return pairs_; }
  // True when no record serves two pairs or both sides of one.
  bool distinct() const { return records_.size() == 2 * pairs_.size(); }

  // Writes every slot back into its record.
  void Store() const {
    for (size_t slot = 0; slot < records_.size(); ++slot) {
      records_[slot]->dBuyPrice = quotes_[slot].dBuyPrice;
      records_[slot]->dSalePrice = quotes_[slot].dSalePrice;
    }
  }

 private:
  BoxQuote* SlotOf(EntrustInfo* record) {
    const auto it =
        std::lower_bound(records_.begin(), records_.end(), record, std::less<EntrustInfo*>());
    return &quotes_[static_cast<size_t>(it - records_.begin())];
  }

  std::vector<EntrustInfo*> records_;  // distinct, in address order
  std::vector<BoxQuote> quotes_;       // by slot; not resized once filled
  std::vector<Pair> pairs_;            // in the key order of the pairs
};

// Moves the inner put of one combination off box arbitrage: its buy when
// Sp1 - Bp2 < Bc1 - Sc2 + K1 - K2, then its sale when
// Bp1 - Sp2 > Sc1 - Bc2 + K1 - K2.  The sale's test reads the quotes as the
// buy's move left them, which matters when put2 is put1 or call2.
inline void MoveInnerPut(const BoxQuote* call1, const BoxQuote* put1, double k1,
                         const BoxQuote* call2, BoxQuote* put2, double k2) {
  if (put1->dSalePrice - put2->dBuyPrice < call1->dBuyPrice - call2->dSalePrice + k1 - k2) {
    put2->dBuyPrice = call2->dSalePrice + put1->dSalePrice - call1->dBuyPrice + k2 - k1;
  }
  if (put1->dBuyPrice - put2->dSalePrice > call1->dSalePrice - call2->dBuyPrice + k1 - k2) {
    put2->dSalePrice = call2->dBuyPrice + put1->dBuyPrice - call1->dSalePrice + k2 - k1;
  }
}

#if defined(VEXA_BOX_GUARD_PACKED)
// The two lanes of `quote` (buy, sale) exchanged.
inline __m128d Swapped(__m128d quote) { return _mm_shuffle_pd(quote, quote, 1); }

// MoveInnerPut when put2 is neither put1 nor call2: the buy's move then
// changes nothing the sale's test reads, so both tests and both moves are
// made at once, the buy in the low lane and the sale in the high lane, with
// the same operands in the same order (so the same bits), and without a
// branch on the data-dependent outcome.  `call1` is (Bc1, Sc1), `put1x`
// (Sp1, Bp1) and `k1` K1 in both lanes.
inline void MoveInnerPutPacked(__m128d call1, __m128d put1x, __m128d k1, const BoxQuote* call2,
                               BoxQuote* put2, double k2) {
  const __m128d call2x = Swapped(_mm_loadu_pd(&call2->dBuyPrice));  // Sc2, Bc2
  const __m128d put2q = _mm_loadu_pd(&put2->dBuyPrice);             // Bp2, Sp2
  const __m128d vk2 = _mm_set1_pd(k2);
  // Sp1 - Bp2, Bp1 - Sp2 against Bc1 - Sc2 + K1 - K2, Sc1 - Bc2 + K1 - K2.
  const __m128d spread = _mm_sub_pd(put1x, put2q);
  const __m128d bound = _mm_sub_pd(_mm_add_pd(_mm_sub_pd(call1, call2x), k1), vk2);
  // Low lane spread < bound, high lane spread > bound.
  const __m128d move = _mm_move_sd(_mm_cmplt_pd(bound, spread), _mm_cmplt_pd(spread, bound));
  // Sc2 + Sp1 - Bc1 + K2 - K1, Bc2 + Bp1 - Sc1 + K2 - K1.
  const __m128d moved =
      _mm_sub_pd(_mm_add_pd(_mm_sub_pd(_mm_add_pd(call2x, put1x), call1), vk2), k1);
  _mm_storeu_pd(&put2->dBuyPrice,
                _mm_or_pd(_mm_and_pd(move, moved), _mm_andnot_pd(move, put2q)));
}
#endif

// The combinations of pair `outer` with every other pair of `pairs`, the
// inner pair in key order.
void GuardAgainstPair(const std::vector<BoxQuotes::Pair>& pairs, size_t outer) {
  const BoxQuote* call1 = pairs[outer].call;
  const BoxQuote* put1 = pairs[outer].put;
  const double k1 = pairs[outer].strike;
#if defined(VEXA_BOX_GUARD_PACKED)
  // The outer pair's quotes, kept across the combinations and reloaded
  // whenever a combination wrote one of its records.
  __m128d call1q = _mm_loadu_pd(&call1->dBuyPrice);
  __m128d put1x = Swapped(_mm_loadu_pd(&put1->dBuyPrice));
  const __m128d vk1 = _mm_set1_pd(k1);
#endif
  const size_t count = pairs.size();
  for (size_t inner = 0; inner < count; ++inner) {
    if (inner == outer) continue;
    const BoxQuote* call2 = pairs[inner].call;
    BoxQuote* put2 = pairs[inner].put;
    const double k2 = pairs[inner].strike;
    if (DebugRecordsOn()) TraceBox(kTraceBoxBefore, *call1, *put1, *call2, *put2);
#if defined(VEXA_BOX_GUARD_PACKED)
    if (put2 != put1 && put2 != call2) {
      MoveInnerPutPacked(call1q, put1x, vk1, call2, put2, k2);
      if (put2 == call1) call1q = _mm_loadu_pd(&call1->dBuyPrice);
    } else {
      MoveInnerPut(call1, put1, k1, call2, put2, k2);
      call1q = _mm_loadu_pd(&call1->dBuyPrice);
      put1x = Swapped(_mm_loadu_pd(&put1->dBuyPrice));
    }
#else
    MoveInnerPut(call1, put1, k1, call2, put2, k2);
#endif
    if (DebugRecordsOn()) TraceBox(kTraceBoxAfter, *call1, *put1, *call2, *put2);
  }
}

// A put of the pairing's list: its month type, strike, code and position in
// the list's key order.
struct PutEntry {
  const std::string* month;
  double strike;
  size_t rank;
  const std::string* code;
};

// Puts ordered by month type, then strike, then key order.
bool PutBefore(const PutEntry& a, const PutEntry& b) {
  const int month = a.month->compare(*b.month);
  if (month != 0) return month < 0;
  if (a.strike != b.strike) return a.strike < b.strike;
  return a.rank < b.rank;
}

// Candidate puts of a strike are looked up inside twice the tolerance, a
// margin over any rounding of the difference; PriceEqual then decides.
constexpr double kStrikeWindow = 2 * kPriceTolerance;

// The put a call of month type `month` and strike `strike` is paired with:
// of the puts with the same month type and a strike PriceEqual to it, the
// last in key order; null when none.  `puts` is sorted by PutBefore and
// holds finite strikes only (no other strike is PriceEqual to anything).
const PutEntry* FindMatchingPut(const std::vector<PutEntry>& puts, const std::string& month,
                                double strike) {
  // The difference strike - put strike falls as the put strike rises, so
  // the puts too far below and too far above are a prefix and a suffix of
  // the month's run.
  const auto first = std::partition_point(puts.begin(), puts.end(), [&](const PutEntry& put) {
    const int order = put.month->compare(month);
    return order < 0 || (order == 0 && strike - put.strike >= kStrikeWindow);
  });
  const auto last = std::partition_point(first, puts.end(), [&](const PutEntry& put) {
    const int order = put.month->compare(month);
    return order < 0 || (order == 0 && strike - put.strike > -kStrikeWindow);
  });
  const PutEntry* best = nullptr;
  for (auto it = first; it != last; ++it) {
    if (!PriceEqual(strike, it->strike)) continue;
    if (best == nullptr || it->rank > best->rank) best = &*it;
  }
  return best;
}

}  // namespace

EntrustInfoMap& CStrategyBase::WorkingList() {
  return GuardListOfMarket(m_baseParam->szMarketNo);
}

void CStrategyBase::ReportUnderlyingPriceFailed() {
  WriteLogEx(m_iHostHandle, hostapi::kEventFailure, kTitleQueryError, kTextUnderlyingQueryFailed,
             m_baseParam->szSchemaId);
}

void CStrategyBase::RevalidateList(EntrustInfoMap& list) {
  for (auto& entry : list) {
    ValidatePrice(entry.second.dSalePrice, entry.second.dBuyPrice, entry.first);
  }
}

int CStrategyBase::MatchCallToPutList() {
  // The guards' list, where the market's record lets pairs be matched;
  // none for any other market.
  EntrustInfoMap none;
  const EntrustInfoMap& list = MatchesPairs(m_baseParam->szMarketNo) ? WorkingList() : none;
  LOG_DEBUG << kTraceListSize << static_cast<unsigned long>(list.size());
  m_mapCallPut.clear();
  // Each call takes the last put in key order of its month type whose
  // strike equals its own within the tolerance; a put may serve several
  // calls.  An entry of neither type is both a call and a put.
  std::vector<PutEntry> puts;
  puts.reserve(list.size());
  size_t rank = 0;
  for (const auto& entry : list) {
    const EntrustInfo& put = entry.second;
    if (put.c_warrant_type != kWarrantTypeCall && std::isfinite(put.en_exercise_price)) {
      puts.push_back(PutEntry{&put.c_month_type, put.en_exercise_price, rank, &entry.first});
    }
    ++rank;
  }
  std::sort(puts.begin(), puts.end(), PutBefore);
  for (const auto& call : list) {
    if (call.second.c_warrant_type == kWarrantTypePut) continue;
    if (!std::isfinite(call.second.en_exercise_price)) continue;
    const PutEntry* put =
        FindMatchingPut(puts, call.second.c_month_type, call.second.en_exercise_price);
    if (put != nullptr) m_mapCallPut.emplace_hint(m_mapCallPut.end(), call.first, *put->code);
  }
  for (const auto& pair : m_mapCallPut) {
    LOG_DEBUG << kTraceCall << pair.first << kTracePut << pair.second;
  }
  return kResultOk;
}

void CStrategyBase::GuardArbitrage() {
  EntrustInfoMap& list = WorkingList();
  PreventParityArbitrage(list);
  if (m_mapCallPut.size() >= kBoxMinimumPairs) PreventBoxtypeArbitrage(list);
}

void CStrategyBase::PreventParityArbitrage(EntrustInfoMap& list) {
  const std::vector<PairRecords> pairs = ResolvePairs(m_mapCallPut, list);
  if (!pairs.empty() && m_pUnderlyingSource != nullptr) {
    m_pUnderlyingSource->StartCycle(m_baseParam->szSchemaId);
  }
  for (const PairRecords& pair : pairs) {
    EntrustInfo* call = pair.call;
    EntrustInfo* put = pair.put;
    const double k = call->en_exercise_price;
    double s = 0.0;
    if (m_pUnderlyingSource == nullptr ||
        m_pUnderlyingSource->GetUnderlyingPrice(*pair.callCode, &s) != kResultOk) {
      ReportUnderlyingPriceFailed();
      continue;
    }
    // Without the underlying's price the parity bound is unknown: the
    // pair keeps the quotes it has.
    if (PriceLessOrEqual(s, 0.0)) {
      LOG_DEBUG << kTraceNoUnderlyingPrice << *pair.callCode << kTracePrice << SixDigits(s);
      continue;
    }
    TraceParity(kTraceParityBefore, *call, *put, k, s);
    if (s + put->dSalePrice < call->dBuyPrice + k) put->dSalePrice = call->dBuyPrice + k - s;
    if (s + put->dBuyPrice > call->dSalePrice + k) put->dBuyPrice = call->dSalePrice + k - s;
    TraceParity(kTraceParityAfter, *call, *put, k, s);
  }
  RevalidateList(list);
}

void CStrategyBase::PreventBoxtypeArbitrage(EntrustInfoMap& list) {
  // Every ordered combination of two different pairs, outer and inner in
  // key order; pairs are told apart by position (call codes are keys).
  BoxQuotes quotes(ResolvePairs(m_mapCallPut, list));
  // At DEBUG every combination is traced with the quotes it saw, so they
  // are visited one by one; so are the books the sweep does not take.
  if (DebugRecordsOn() || !SweepBoxGuard(quotes.pairs(), quotes.distinct())) {
    for (size_t outer = 0; outer < quotes.pairs().size(); ++outer) {
      GuardAgainstPair(quotes.pairs(), outer);
    }
  }
  quotes.Store();
  RevalidateList(list);
}

double CStrategyBase::GetTargetPrice(const std::string& code) {
  double price = 0.0;
  if (CDbUnderlyingPriceSource::QueryLastPrice(&m_iQueryHandle, code, &price) != kResultOk) {
    ReportUnderlyingPriceFailed();
    return -1.0;
  }
  return price;
}
