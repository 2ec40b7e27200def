/*
 * Works inward through three separators: the comma parts the amount from the table, the semicolon
 * parts the bands and the bar parts the values of a band. Unusable input is refused before param
 * is written to. After those checks nothing can fail, so a malformed number does not change the
 * result and shows up only in the DEBUG trace.
 */
#include "params/StartTextParser.h"

#include <cstdlib>
#include <string>

#include "textread/LeadingInteger.h"
#include "common/ResultCodes.h"
#include "eventlog/EventLogMessages.h"
#include "log/Logging.h"
#include "hostapi/HostFunctions.h"
#include "params/GetField.h"

namespace {

const char kAmountSeparator = kStartTextAmountSeparator;
const char kBandSeparator = ';';
const char kRatioSeparator = '|';

void Report(const EventReporter& report, const char* text) {
  // The test is needed because calling an empty std::function throws.
  if (report) report(hostapi::kEventFailure, kTitleStartParam, text);
}

}  // namespace

int ParseStartText(const char* text, BaseParam* param, const EventReporter& report) {
  if (text == nullptr) {
    Report(report, kTextStartParamFailed);
    return kResultFailed;
  }
  if (*text == '\0') {
    Report(report, kTextStartParamEmpty);
    return kResultFailed;
  }
  if (param == nullptr) return kResultFailed;

  const std::string startText(text);
  param->iRespMinAmount =
      LeadingInteger(GetField(startText, kStartTextAmountField, kAmountSeparator).c_str());
  LOG_DEBUG_AT(49) << "m_baseParam->iRespMinAmount = " << param->iRespMinAmount;

  const std::string table = GetField(startText, 1, kAmountSeparator);
  for (int band = 0; band < kIntervalRatioBandCount; ++band) {
    const std::string bandText = GetField(table, band, kBandSeparator);
    IntervalRatio ratio;
    // Value 0 of a band is skipped, so "9|1.5|2|3|4" gives 1.5, 2, 3 and 4. std::atof returns 0
    // for text that does not start with a number.
    ratio.dIntervalRatioThisMonth = std::atof(GetField(bandText, 1, kRatioSeparator).c_str());
    ratio.dIntervalRatioNextMonth = std::atof(GetField(bandText, 2, kRatioSeparator).c_str());
    ratio.dIntervalRatioThisSeason = std::atof(GetField(bandText, 3, kRatioSeparator).c_str());
    ratio.dIntervalRatioNextSeason = std::atof(GetField(bandText, 4, kRatioSeparator).c_str());
    // Assigning by key replaces the ratios of an earlier parse.
    param->mapIntervalRatio[band] = ratio;
  }

  for (const auto& entry : param->mapIntervalRatio) {
    const IntervalRatio& ratio = entry.second;
    LOG_DEBUG_AT(68) << "m_baseParam->dIntervalRatioThisMonth = " << ratio.dIntervalRatioThisMonth;
    LOG_DEBUG_AT(69) << "m_baseParam->dIntervalRatioNextMonth = " << ratio.dIntervalRatioNextMonth;
    LOG_DEBUG_AT(70) << "m_baseParam->dIntervalRatioThisSeason = " << ratio.dIntervalRatioThisSeason;
    LOG_DEBUG_AT(71) << "m_baseParam->dIntervalRatioNextSeason = " << ratio.dIntervalRatioNextSeason;
  }
  return kResultOk;
}
