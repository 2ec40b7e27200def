#include "params/ParamRangeCheck.h"

#include <cstring>

#include "textread/LeadingInteger.h"
#include "params/BasicParamParser.h"
#include "params/GetField.h"
#include "params/ParamTextReader.h"
#include "params/StartTextParser.h"

namespace {

// A number as written is shown up to this many bytes.
constexpr size_t kMaxShownNumber = 40;

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The number at the start of `text` as the reader takes it: the sign and
// the digits after any white space.
std::string WrittenNumber(const std::string& text) {
  size_t begin = 0;
  while (begin < text.size() && IsSpace(text[begin])) ++begin;
  size_t end = begin;
  if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  std::string number = text.substr(begin, end - begin);
  if (number.size() > kMaxShownNumber) number = number.substr(0, kMaxShownNumber) + "...";
  return number;
}

// Checks the number `text` of the parameter `name`; true (and *fault) when
// it is outside its range.
bool OutOfRange(const std::string& text, const char* source, const char* name,
                const std::string& market, ParamRangeFault* fault) {
  ParamRange range{};
  if (!FindParamRange(name, market, &range)) return false;
  const int value = LeadingInteger(text.c_str());
  if (value >= range.minimum && value <= range.maximum) return false;
  if (fault != nullptr) {
    fault->source = source;
    fault->name = name;
    fault->value = WrittenNumber(text);
    fault->range = range;
  }
  return true;
}

}  // namespace

bool FindParamRangeFault(const SchemeParamTexts& texts, const std::string& market,
                         ParamRangeFault* fault) {
  if (texts.startText != nullptr &&
      OutOfRange(GetField(texts.startText, kStartTextAmountField, kStartTextAmountSeparator),
                 kStartTextSourceName, kParamRespMinAmount, market, fault)) {
    return true;
  }
  const struct {
    int field;
    const char* name;
  } basicFields[] = {{kBasicParamEntrustIntervalField, kParamEntrustInterval},
                     {kBasicParamRevokeIntervalField, kParamRevokeInterval}};
  for (const auto& field : basicFields) {
    if (OutOfRange(GetField(texts.basicParam, field.field, kBasicParamSeparator),
                   kBasicParamName, field.name, market, fault)) {
      return true;
    }
  }
  if (texts.strategyName == nullptr) return false;
  ParamTextReader reader(texts.strategyText.c_str());
  for (const char* tag : {kParamBuyAmount, kParamSaleAmount}) {
    std::string number;
    if (reader.PeekNumberText(tag, &number) &&
        OutOfRange(number, texts.strategyName, tag, market, fault)) {
      return true;
    }
  }
  return false;
}
