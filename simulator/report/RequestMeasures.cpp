/*
 * Judges how a scheme answered its quote requests. MeasureRequests picks the journal's requests
 * that are on the scheme's options and in the counted time, hands each to Answer with the segments
 * of its option, and tallies the results. Answer relies on segments in time order, since it stops
 * at the first two-sided one.
 */
#include "report/RequestMeasures.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace sim {
namespace report {
namespace {

constexpr double kMsPerSecond = 1000.0;

// Answers `request` from the scheme's segments on its option.
RequestAnswer Answer(const QuoteRequest& request, const std::vector<QuoteSegment>* segments,
                     std::int64_t window_ms, std::int64_t hold_ms) {
  RequestAnswer answer;
  answer.request = request;
  if (segments == nullptr) return answer;
  const std::vector<QuoteSegment>& list = *segments;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const QuoteSegment& segment = list[i];
    // A segment's end is exclusive: one that ends at 1000 is over for a request arriving at 1000.
    if (segment.end_ms <= request.time_ms || !segment.TwoSided()) continue;
    const std::int64_t at = std::max(segment.begin_ms, request.time_ms);
    // Both sides stay up through the segments that follow without a gap.
    std::int64_t until = segment.end_ms;
    // With a hold of 5000 ms, a request at 10000 and two-sided segments 12500-14000 and
    // 14000-18000, the answer comes after 2500 ms and lasts 5500 ms, so it is held.
    for (std::size_t j = i + 1; j < list.size() && list[j].begin_ms == until && list[j].TwoSided();
         ++j) {
      until = list[j].end_ms;
    }
    answer.answered = true;
    answer.answer_ms = at - request.time_ms;
    answer.held = until - at >= hold_ms;
    answer.in_window = answer.answer_ms <= window_ms && answer.held;
    // Only the first answer is judged; a longer one later does not make up for it.
    return answer;
  }
  return answer;
}

}  // namespace

RequestMeasures MeasureRequests(int scheme_id, const std::vector<OptionKey>& options,
                                const RunJournal& journal,
                                const std::map<SchemeOption, std::vector<QuoteSegment>>& segments,
                                const CountedTime& counted, const Obligations& obligations) {
  const std::set<OptionKey> mine(options.begin(), options.end());
  const std::int64_t window_ms =
      static_cast<std::int64_t>(std::llround(obligations.request_window_s * kMsPerSecond));
  const std::int64_t hold_ms =
      static_cast<std::int64_t>(std::llround(obligations.request_hold_s * kMsPerSecond));
  RequestMeasures measures;
  for (const QuoteRequest& request : journal.requests) {
    if (mine.count(request.option) == 0 || !counted.Contains(request.time_ms)) continue;
    const auto found = segments.find(SchemeOption(scheme_id, request.option));
    const RequestAnswer answer =
        Answer(request, found != segments.end() ? &found->second : nullptr, window_ms, hold_ms);
    if (answer.answered) ++measures.answered;
    if (answer.in_window) ++measures.met;
    // Unanswered requests are kept too, so the size of answers is the number of requests that
    // counted.
    measures.answers.push_back(answer);
  }
  return measures;
}

}  // namespace report
}  // namespace sim
