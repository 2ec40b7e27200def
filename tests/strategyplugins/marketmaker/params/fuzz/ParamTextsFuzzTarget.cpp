// Fuzz target of the scheme's parameter texts: the first byte picks the
// reader, the rest is the text as the host hands it out.
//   0: a tagged strategy parameter text (ParamTextReader), every stored tag
//      then read as text, integer and number;
//   1: the task's start text (ParseStartText);
//   2: BasicParam and the strategy texts of the parameter packet
//      (ParseBasicParams);
//   3: the range check of a scheme's integers (FindParamRangeFault) over a
//      start text, a BasicParam and a price modifier text, one per line.
// Any text gives a result without a crash or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/ResultCodes.h"
#include "log/Logging.h"
#include "params/BasicParamParser.h"
#include "params/ParamRangeCheck.h"
#include "params/ParamTextReader.h"
#include "params/StartTextParser.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// Records are formed in full (values are traced at DEBUG) but go nowhere.
void DiscardRecord(const char*, int) {}

void ReadTaggedText(const std::string& text) {
  ParamTextReader reader(text.c_str());
  Check(reader.Count() <= reader.Capacity());
  for (std::size_t i = 0; i < reader.Count(); ++i) {
    const std::string tag = reader.TagAt(i);
    if (i > 0) Check(reader.TagAt(i - 1) < tag);
    Check(tag.size() <= ParamTextReader::kMaxTagLength);
    std::string value;
    Check(reader.GetText(tag.c_str(), &value) == 1);
    Check(value.size() <= ParamTextReader::kMaxValueLength);
    int number = 0;
    Check(reader.GetInt(&number, tag.c_str()) == 1);
    double real = 0;
    Check(reader.GetDouble(&real, tag.c_str()) == 1);
  }
}

void ReadStartText(const std::string& text) {
  BaseParam param;
  int reports = 0;
  const int result = ParseStartText(text.c_str(), &param,
                                    [&reports](char, const char*, const char*) { ++reports; });
  if (result == kResultOk) {
    Check(param.mapIntervalRatio.size() == static_cast<std::size_t>(kIntervalRatioBandCount));
  } else {
    Check(reports >= 1);
  }
}

void ReadBasicParams(const std::string& text) {
  BaseParamSource source;
  source.operatorNo = 7;
  source.schemaId = 202;
  source.basicParam = text;
  source.priceModify = text;
  BaseParam param;
  ParseBasicParams(source, &param);
  Check(param.szSchemaId == "202" && param.szOperatorNo == "7");
  Check(param.szPriceModifyParam == text);
}

// A fault names a field and a number outside the field's range.
void CheckRanges(const std::string& text) {
  const std::size_t first = text.find('\n');
  const std::size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
  const std::string start = text.substr(0, first);
  SchemeParamTexts texts;
  texts.startText = start.c_str();
  if (first != std::string::npos) texts.basicParam = text.substr(first + 1, second - first - 1);
  texts.strategyName = kPriceModifyName;
  if (second != std::string::npos) texts.strategyText = text.substr(second + 1);
  for (const char* market : {"1", "2", "7"}) {
    ParamRangeFault fault;
    if (FindParamRangeFault(texts, market, &fault)) {
      Check(!fault.name.empty() && !fault.source.empty());
      Check(fault.range.minimum <= fault.range.maximum);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (SetLogOutput(DiscardRecord), SetLogThreshold(static_cast<int>(LogLevel::kDebug)), true);
  (void)quiet;
  if (size == 0) return 0;
  // The texts reach the plug-in NUL-terminated: a NUL inside ends them.
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string terminated(text.c_str());
  switch (data[0] % 4) {
    case 0: ReadTaggedText(terminated); break;
    case 1: ReadStartText(terminated); break;
    case 2: ReadBasicParams(terminated); break;
    default: CheckRanges(terminated); break;
  }
  return 0;
}
