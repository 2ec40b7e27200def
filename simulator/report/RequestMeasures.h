// The quote requests on a scheme's options and how the scheme answered
// them: a request is answered at the first moment from its arrival on
// at which the scheme quotes the option on both sides (at once when it
// already does); the answer is held when both sides stay live for the hold
// time after it.  Only requests that arrive in the counted time count.
#ifndef SIMULATOR_REPORT_REQUESTMEASURES_H_
#define SIMULATOR_REPORT_REQUESTMEASURES_H_

#include <cstdint>
#include <map>
#include <vector>

#include "report/CountedTime.h"
#include "report/QuoteSegments.h"

namespace sim {
namespace report {

struct RequestAnswer {
  QuoteRequest request;
  bool answered = false;
  std::int64_t answer_ms = 0;  // from the arrival to the answer
  bool held = false;
  bool in_window = false;      // answered within the window and held
};

struct RequestMeasures {
  std::vector<RequestAnswer> answers;  // in arrival order
  int answered = 0;
  int met = 0;                         // answered in the window and held
};

RequestMeasures MeasureRequests(int scheme_id, const std::vector<OptionKey>& options,
                                const RunJournal& journal,
                                const std::map<SchemeOption, std::vector<QuoteSegment>>& segments,
                                const CountedTime& counted, const Obligations& obligations);

}  // namespace report
}  // namespace sim

#endif  // SIMULATOR_REPORT_REQUESTMEASURES_H_
