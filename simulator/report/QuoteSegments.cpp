/*
 * Replays order events into a book per scheme and option and cuts time into segments of unchanged
 * orders. Each event first closes the running segment with the orders as they stood before it, and
 * only then changes the book. The events therefore have to come in time order, and a last close at
 * the end time finishes what is still live.
 */
#include "report/QuoteSegments.h"

#include "backend/Journal.h"

namespace sim {
namespace report {
namespace {

constexpr double kTolerance = 1e-9;

struct LiveOrder {
  bool buy = false;
  double price = 0.0;
  std::int64_t left = 0;
};

// The state the live orders make, for a segment from `begin_ms`.
QuoteSegment StateOf(const std::map<std::int64_t, LiveOrder>& live, std::int64_t begin_ms) {
  QuoteSegment segment;
  segment.begin_ms = begin_ms;
  for (const auto& entry : live) {
    const LiveOrder& order = entry.second;
    if (order.buy) {
      if (!segment.has_bid || order.price - segment.bid > kTolerance) {
        segment.has_bid = true;
        segment.bid = order.price;
        segment.bid_amount = 0;
      }
      if (order.price - segment.bid > -kTolerance) segment.bid_amount += order.left;
    } else {
      if (!segment.has_ask || segment.ask - order.price > kTolerance) {
        segment.has_ask = true;
        segment.ask = order.price;
        segment.ask_amount = 0;
      }
      if (segment.ask - order.price > -kTolerance) segment.ask_amount += order.left;
    }
  }
  return segment;
}

class OptionBook {
 public:
  // A buy of 5 placed at 1000, filled for 2 at 3000 and cancelled at 7000 gives two segments: 1000
  // to 3000 with 5 and 3000 to 7000 with 3.
  void Apply(const OrderEvent& event, std::vector<QuoteSegment>* segments) {
    Close(event.time_ms, segments);
    switch (event.event) {
      case host::kJournalPlaced:
        if (event.amount > 0) live_[event.serial] = LiveOrder{event.buy, event.price, event.amount};
        break;
      case host::kJournalFill: {
        auto found = live_.find(event.serial);
        if (found == live_.end()) break;
        found->second.left -= event.amount;
        if (found->second.left <= 0) live_.erase(found);
        break;
      }
      case host::kJournalCancelled:
        live_.erase(event.serial);
        break;
      // Other events change no order, yet they still split the segment, so neighbouring segments
      // can show the same quote.
      default:
        break;
    }
    since_ms_ = event.time_ms;
    started_ = true;
  }

  // Ends the current segment at `time_ms`.
  void Close(std::int64_t time_ms, std::vector<QuoteSegment>* segments) {
    // Several events at the same millisecond leave no zero-length segments between them.
    if (!started_ || live_.empty() || time_ms <= since_ms_) return;
    QuoteSegment segment = StateOf(live_, since_ms_);
    segment.end_ms = time_ms;
    segments->push_back(segment);
    since_ms_ = time_ms;
  }

 private:
  std::map<std::int64_t, LiveOrder> live_;  // by serial number
  std::int64_t since_ms_ = 0;
  bool started_ = false;
};

}  // namespace

std::map<SchemeOption, std::vector<QuoteSegment>> BuildQuoteSegments(const RunJournal& journal,
                                                                      std::int64_t end_ms) {
  std::map<SchemeOption, OptionBook> books;
  std::map<SchemeOption, std::vector<QuoteSegment>> segments;
  for (const OrderEvent& event : journal.events) {
    if (event.serial <= 0) continue;  // refusals leave nothing live
    const SchemeOption key(event.scheme_id, event.option);
    books[key].Apply(event, &segments[key]);
  }
  for (auto& entry : books) entry.second.Close(end_ms, &segments[entry.first]);
  // The replay makes an entry for each key it meets, even if no segment follows; those are removed
  // here.
  for (auto it = segments.begin(); it != segments.end();) {
    it = it->second.empty() ? segments.erase(it) : std::next(it);
  }
  return segments;
}

}  // namespace report
}  // namespace sim
