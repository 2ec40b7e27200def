/*
 * Cuts a reply line by position: in "a|b|12|5|c|0|1|limit|3" the batch is 12, the serial 5, the
 * warning 0, the failure flag 1, the reason "limit" and the quote request key 3.
 */
#include "process/EntrustResultLine.h"

#include "textread/LeadingInteger.h"
#include "params/GetField.h"

namespace {

int NumberField(const std::string& line, int index) {
  // The temporary string lives until LeadingInteger has returned.
  return LeadingInteger(GetField(line, index, kResultLineSeparator).c_str());
}

}  // namespace

EntrustResultLine ParseEntrustResultLine(const std::string& line) {
  EntrustResultLine result;
  result.batch = GetField(line, kResultFieldBatch, kResultLineSeparator);
  result.serial = GetField(line, kResultFieldSerial, kResultLineSeparator);
  result.warning = NumberField(line, kResultFieldWarning);
  result.failed = NumberField(line, kResultFieldFailed);
  result.reason = GetField(line, kResultFieldReason, kResultLineSeparator);
  result.quoteRequestKey = NumberField(line, kResultFieldQuoteKey);
  return result;
}
