// Reading the start text of a scheme task: the minimum amount for answered
// quote requests and the maximum-spread table.
//
//   iRespMinAmount "," band0 ";" band1 ";" ... ";" band5
//   band = unused "|" thisMonth "|" nextMonth "|" thisSeason "|" nextSeason
#ifndef STRATEGYPLUGINS_MARKETMAKER_PARAMS_STARTTEXTPARSER_H_
#define STRATEGYPLUGINS_MARKETMAKER_PARAMS_STARTTEXTPARSER_H_

#include <functional>

#include "params/BaseParam.h"

// The minimum amount is the start text's first field, up to this separator.
inline constexpr int kStartTextAmountField = 0;
inline constexpr char kStartTextAmountSeparator = ',';

// Receives an operator message (event type, title, text) for the host's
// event log.  The scheme object routes it to its event-log writer.
using EventReporter = std::function<void(char eventType, const char* title, const char* text)>;

// Sets param->iRespMinAmount and the six bands 0-5 of
// param->mapIntervalRatio from `text` (missing parts read as 0) and traces
// the values at DEBUG.  Returns kResultOk.  A null or empty text is reported
// through `report` (event type hostapi::kEventFailure, title
// kTitleStartParam, text kTextStartParamFailed or kTextStartParamEmpty; `report` may be
// empty), leaves *param unchanged and returns kResultFailed.
// REQUIRES: param.
int ParseStartText(const char* text, BaseParam* param, const EventReporter& report);

#endif  // STRATEGYPLUGINS_MARKETMAKER_PARAMS_STARTTEXTPARSER_H_
