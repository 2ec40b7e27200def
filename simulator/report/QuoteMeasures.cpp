/*
 * Turns the quote segments of one scheme into presence, spread and size figures, per option and
 * over all of them. Each segment is weighted by the milliseconds it shares with the counted time,
 * so a quote that stood for an hour outweighs many brief ones. Two-sided segments above the cap
 * are also gathered as breaches, which are ranked at the end. The segments of an option have to
 * come in time order, because breaches are joined by comparing neighbours.
 */
#include "report/QuoteMeasures.h"

#include <algorithm>
#include <utility>

namespace sim {
namespace report {
namespace {

constexpr double kTolerance = 1e-9;

// Time-weighted values, for quantiles.
class WeightedValues {
 public:
  // Entries without weight are dropped, so they can't turn up as a quantile.
  void Add(double value, std::int64_t weight) {
    if (weight > 0) values_.emplace_back(value, weight);
  }
  // The value below which `share` of the weight lies (0 without values).
  double Quantile(double share) {
    if (values_.empty()) return 0.0;
    if (!sorted_) {
      std::sort(values_.begin(), values_.end());
      total_ = 0;
      for (const auto& v : values_) total_ += v.second;
      sorted_ = true;
    }
    const double target = share * static_cast<double>(total_);
    std::int64_t seen = 0;
    for (const auto& v : values_) {
      seen += v.second;
      if (static_cast<double>(seen) >= target) return v.first;
    }
    return values_.back().first;
  }

 private:
  std::vector<std::pair<double, std::int64_t>> values_;
  std::int64_t total_ = 0;
  bool sorted_ = false;
};

}  // namespace

QuoteMeasures MeasureQuoting(const SchemeRules& scheme, const std::vector<OptionKey>& options,
                             const RunJournal& journal,
                             const std::map<SchemeOption, std::vector<QuoteSegment>>& segments,
                             const CountedTime& counted, const Obligations& obligations) {
  QuoteMeasures measures;
  WeightedValues all_spreads;
  std::vector<SpreadBreach> breaches;
  for (const OptionKey& option : options) {
    OptionQuoting quoting;
    quoting.option = option;
    const auto info = journal.options.find(option);
    const std::string month = info != journal.options.end() ? info->second.month_type : "";
    const auto found = segments.find(SchemeOption(scheme.info.scheme_id, option));
    WeightedValues spreads, caps;
    // Starts afresh for each option, so a breach is never joined to the last one of the option
    // before.
    bool in_breach = false;
    if (found != segments.end()) {
      for (const QuoteSegment& segment : found->second) {
        const std::int64_t ms = counted.Overlap(segment.begin_ms, segment.end_ms);
        if (!segment.TwoSided() || ms <= 0) {
          if (segment.TwoSided()) continue;  // outside the counted time: no breach ends
          in_breach = false;
          continue;
        }
        const double spread = segment.ask - segment.bid;
        // The cap is looked up with the segment's own bid, so it can change from segment to
        // segment; hence the median cap beside the median spread.
        const double cap = MaxSpreadFor(scheme.max_spread, month, segment.bid);
        quoting.two_sided_ms += ms;
        spreads.Add(spread, ms);
        caps.Add(cap, ms);
        all_spreads.Add(spread, ms);
        if (segment.bid_amount >= obligations.min_size &&
            segment.ask_amount >= obligations.min_size) {
          quoting.sized_ms += ms;
        }
        if (spread - cap <= kTolerance) {
          quoting.within_cap_ms += ms;
          in_breach = false;
          continue;
        }
        // Segments that touch form one stretch: 1000 to 3000 and 3000 to 7000, both above the cap,
        // become one breach from 1000 to 7000. A pause without live orders leaves no segment, so
        // the times then differ and a new breach starts.
        if (in_breach && !breaches.empty() && breaches.back().end_ms == segment.begin_ms) {
          breaches.back().end_ms = segment.end_ms;
          breaches.back().spread = std::max(breaches.back().spread, spread);
        } else {
          breaches.push_back(SpreadBreach{option, segment.begin_ms, segment.end_ms, spread, cap});
        }
        in_breach = true;
      }
    }
    quoting.quoted = quoting.two_sided_ms > 0;
    quoting.presence = counted.total_ms > 0 ? static_cast<double>(quoting.two_sided_ms) /
                                                  static_cast<double>(counted.total_ms)
                                            : 0.0;
    quoting.median_spread = spreads.Quantile(0.5);
    quoting.median_cap = caps.Quantile(0.5);
    // The tolerance lets a presence pass that rounding put just under the threshold. Without
    // counted time no option passes, even at a threshold of 0.
    if (counted.total_ms > 0 && quoting.presence + kTolerance >= obligations.presence_share) {
      ++measures.options_meeting_presence;
    }
    measures.two_sided_ms += quoting.two_sided_ms;
    measures.within_cap_ms += quoting.within_cap_ms;
    measures.sized_ms += quoting.sized_ms;
    measures.options.push_back(quoting);
  }
  measures.spread_p10 = all_spreads.Quantile(0.1);
  measures.spread_p50 = all_spreads.Quantile(0.5);
  measures.spread_p90 = all_spreads.Quantile(0.9);
  // Share 1.0 aims at the whole weight, which only the largest value reaches.
  measures.spread_max = all_spreads.Quantile(1.0);
  std::stable_sort(breaches.begin(), breaches.end(),
                   [](const SpreadBreach& a, const SpreadBreach& b) {
                     // Ranked by the excess over the cap, not by the spread itself: 0.05 against a
                     // cap of 0.02 comes before 0.08 against 0.07. At equal excess the longer
                     // breach comes first.
                     const double excess_a = a.spread - a.cap, excess_b = b.spread - b.cap;
                     if (excess_a - excess_b > kTolerance) return true;
                     if (excess_b - excess_a > kTolerance) return false;
                     return a.end_ms - a.begin_ms > b.end_ms - b.begin_ms;
                   });
  if (breaches.size() > kWorstBreaches) breaches.resize(kWorstBreaches);
  measures.worst_breaches = breaches;
  return measures;
}

}  // namespace report
}  // namespace sim
