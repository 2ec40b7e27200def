/*
 * Checks a host configuration without starting a scheme and collects each fault with its file,
 * line and message. The file is loaded first, then the database path is tested and one checker
 * object runs per scheme, all adding to one shared list. A checker reads the parameter document
 * and the start text with the plug-in's own readers and also looks at the raw texts, so that a
 * message can say what a faulty value turns into. BasicParam must be read before the rest, because
 * its run strategy, market and ticks decide how the other texts are judged.
 */
#include "check/ConfigCheck.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <utility>

#include "check/CheckLimits.h"
#include "check/NearestName.h"
#include "commparam/CommParamDef.h"
#include "textread/LeadingInteger.h"
#include "log/Logging.h"
#include "params/BasicParamParser.h"
#include "params/GetField.h"
#include "params/ParamLimits.h"
#include "params/ParamTextReader.h"
#include "params/StartTextParser.h"
#include "platform/file_system.h"
#include "strategy/GatherParam.h"
#include "strategy/ModifyParam.h"
#include "risk/RiskSettings.h"
#include "text/TextEncoding.h"

namespace host {
namespace check {
namespace {

constexpr char kFieldSeparator = '|';
constexpr char kStartSeparator = ',';
constexpr char kBandSeparator = ';';
constexpr int kBasicParamFieldCount = 12;
constexpr int kBandFieldCount = 4;  // the four caps after the unused first field

// BasicParam's fields, in order, and how the plug-in reads each.
enum class FieldKind { kInteger, kNumber, kText };
struct BasicField {
  const char* name;
  FieldKind kind;
};
// The position of an entry is its field number in the text. CheckBasicParam also tests fields 3,
// 6, 7 and 8 by number, so moving an entry means changing those tests too.
constexpr BasicField kBasicFields[kBasicParamFieldCount] = {
    {"iRunStrategy", FieldKind::kInteger},   {"iEntrustInterval", FieldKind::kInteger},
    {"iRevokeInterval", FieldKind::kInteger}, {"iWhenNoPrice", FieldKind::kInteger},
    {"szStockHolder", FieldKind::kText},      {"szSeat", FieldKind::kText},
    {"szMarketNo", FieldKind::kText},         {"dCallMinInterval", FieldKind::kNumber},
    {"dPutMinInterval", FieldKind::kNumber},  {"szFundId", FieldKind::kText},
    {"szAssetId", FieldKind::kText},          {"szCombiId", FieldKind::kText},
};
// Entry k names the cap in field k + 1 of a band, in the same order as the four values that
// CheckStartText copies from IntervalRatio.
constexpr const char* kCapNames[kBandFieldCount] = {"this month", "next month", "this season",
                                                    "next season"};

const std::vector<std::string>& ModifyTags() {
  static const std::vector<std::string> tags = [] {
    std::vector<std::string> known = {
        kModifyTagBuyRefrence, kModifyTagBuyModify,  kModifyTagBuyAmount,
        kModifyTagBuyDir,      kModifyTagSaleRefrence, kModifyTagSaleModify,
        kModifyTagSaleAmount,  kModifyTagSaleDir,    kModifyTagPreventArbitrage,
        kModifyTagPreventExec};
    // The quoting strategies also read the scheme's risk settings.
    known.insert(known.end(), std::begin(risk::kRiskTags), std::end(risk::kRiskTags));
    return known;
  }();
  return tags;
}

const std::vector<std::string>& GatherTags() {
  static const std::vector<std::string> tags = {
      kGatherTagRefrencePrice, kGatherTagEntrustModel, kGatherTagBuyRatio,
      kGatherTagBuyAmount,     kGatherTagBuyDir,       kGatherTagSaleRatio,
      kGatherTagSaleAmount,    kGatherTagSaleDir};
  return tags;
}

// Besides finding unknown names, this list drives the loop in Run, so a name added here is also
// looked up and checked there.
const std::vector<std::string>& StrategyParameterNames() {
  static const std::vector<std::string> names = {kBasicParamName, kGatherStrategyName,
                                                 kPriceModifyName, kRatioModifyName,
                                                 kRespRatioModifyName};
  return names;
}

// The parameter text each run strategy reads.
const char* TextOfRunStrategy(int run_strategy) {
  // A number outside 1 to 4 gives null, which Run takes to mean that no strategy text is read.
  switch (run_strategy) {
    case 1: return kGatherStrategyName;
    case 2: return kPriceModifyName;
    case 3: return kRatioModifyName;
    case 4: return kRespRatioModifyName;
  }
  return nullptr;
}

const std::vector<std::string>& TagsOfText(const std::string& name) {
  // The three modifier texts share one tag list; only the gather text has its own.
  return name == kGatherStrategyName ? GatherTags() : ModifyTags();
}

void DiscardLog(const char*, int) {}

// Keeps the plug-in's readers from writing log records while they read
// for the check.
class QuietLog {
 public:
  // The silence is bound to a scope, so that the hooks are reset on each return path of Run.
  QuietLog() { SetLogOutput(DiscardLog); }
  ~QuietLog() { ResetLogHooks(); }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;
};

// Accepts a text only when the conversion uses up all of it: '1.5x' fails here, although atof
// would make 1.5 of it. Leading blanks pass, since strtoll and strtod skip them, but trailing ones
// do not. On failure *value stays as it was.
bool ParseWhole(const std::string& text, bool integer, double* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  // The conversions set errno on a range error but do not clear it on success, so a value left
  // from an earlier call would reject a good number.
  errno = 0;
  if (integer) {
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    // Whole numbers must fit a 32-bit int. The lower bound is written as a subtraction that ends
    // at -2147483648.
    if (*end != '\0' || errno != 0 || parsed < -2147483647LL - 1 || parsed > 2147483647LL) {
      return false;
    }
    *value = static_cast<double>(parsed);
    return true;
  }
  const double parsed = std::strtod(text.c_str(), &end);
  // strtod also accepts 'inf' and 'nan', which would slip through the range tests or distort them,
  // so only finite values pass.
  if (*end != '\0' || errno != 0 || !std::isfinite(parsed)) return false;
  *value = parsed;
  return true;
}

std::string Number(double value) {
  char text[40];
  // Twelve significant digits without trailing zeros: 0.50 prints as 0.5 and 100.0 as 100.
  std::snprintf(text, sizeof text, "%.12g", value);
  return text;
}

std::string Utf8(const std::string& gbk) {
  // The configuration's texts are treated as GBK while the report is UTF-8, so a name or value
  // taken from them passes through here before it enters a message.
  return ConvertTextForDisplay(gbk, kGbkEncoding, kUtf8Encoding);
}

// The checks of one scheme; each fault is added with its place.
class SchemeChecker {
 public:
  // Keeps references to the configuration and the scheme and a pointer to the list, so all three
  // must outlive the checker.
  SchemeChecker(const HostConfig& config, const SchemeConfig& scheme,
                std::vector<Finding>* findings)
      : config_(config), scheme_(scheme), findings_(findings),
        prefix_("scheme '" + Utf8(scheme.task_name) + "': ") {}

  void Run() {
    // There is no return after this fault: the document is still examined, so that one run shows
    // its other faults as well.
    if (scheme_.parameter_result != 0) {
      Add(scheme_.parameter_result_line,
          "parameter_result " + std::to_string(scheme_.parameter_result) +
              ": the host refuses the parameter document and the scheme does not start");
    }
    QuietLog quiet;
    CschemaParamPacket packet;
    const int parsed = packet.parse(scheme_.parameter_document);
    // A positive result is the document's own error code; a negative one means that a required
    // part is missing or the text could not be read as XML.
    if (parsed != 0) {
      Add(DocumentFile(), DocumentLine(),
          parsed > 0 ? "the parameter document's ErrorMsg code is " + std::to_string(parsed) +
                           ": the scheme does not start"
                     : "the parameter document lacks ErrorMsg, GENERAL_PARAM or "
                       "STRATEGY_PARAM (or is not XML): the scheme does not start");
      // The start text is separate from the document and is checked even now. With null, the tests
      // that need the market or the ticks are left out.
      CheckStartText(nullptr);
      return;
    }
    for (const auto& parameter : packet.GetStrategyParams()) {
      if (!IsOneOf(parameter.first, StrategyParameterNames())) {
        Unknown(ParameterFile(), ParameterLine(parameter.first), "strategy parameter",
                parameter.first, StrategyParameterNames());
      }
    }
    BaseParam param;
    BaseParamSource source;
    source.basicParam = packet.GetParam(kBasicParamName);
    // Fills the struct with what the plug-in would work with, faulty fields included. The checks
    // that follow judge these values, while CheckBasicParam also looks at the raw text.
    ParseBasicParams(source, &param);
    CheckBasicParam(packet, param);
    CheckStartText(&param);
    for (const std::string& name : StrategyParameterNames()) {
      if (name == kBasicParamName) continue;
      // The null test has to come first, because comparing a std::string with a null pointer is
      // undefined.
      const bool read = TextOfRunStrategy(param.iRunStrategy) != nullptr &&
                        name == TextOfRunStrategy(param.iRunStrategy);
      const auto found = packet.GetStrategyParams().find(name);
      // A missing text is a fault only when the chosen run strategy reads it. A text that is
      // present but not read still goes to CheckStrategyText, which then looks at its tag names
      // alone.
      if (found == packet.GetStrategyParams().end()) {
        if (read) {
          Add(ParameterFile(), DocumentLine(),
              "run strategy " + std::to_string(param.iRunStrategy) + " reads the parameter " +
                  name + ", which is missing: every one of its values reads as 0");
        }
        continue;
      }
      CheckStrategyText(name, found->second, param, read);
    }
  }

 private:
  static bool IsOneOf(const std::string& name, const std::vector<std::string>& names) {
    for (const std::string& known : names) {
      if (name == known) return true;
    }
    return false;
  }

  void Add(const std::string& file, int line, const std::string& message) {
    findings_->push_back(Finding{file, line, prefix_ + message});
  }
  void Add(int line, const std::string& message) { Add(config_.file, line, message); }

  void Unknown(const std::string& file, int line, const std::string& what,
               const std::string& name, const std::vector<std::string>& known) {
    // An empty result means there is no name to suggest, and the message then says only that the
    // plug-in does not read it.
    const std::string nearest = NearestName(name, known);
    Add(file, line, "unknown " + what + " " + Utf8(name) +
                        (nearest.empty() ? " (the plug-in does not read it)"
                                         : ": did you mean " + nearest + "?"));
  }

  // The file that holds the parameter document's values.
  std::string DocumentFile() const {
    return scheme_.parameter_path.empty() ? config_.file : scheme_.parameter_path;
  }
  std::string ParameterFile() const { return DocumentFile(); }
  int DocumentLine() const {
    if (!scheme_.parameter_path.empty()) return 1;
    const auto code = scheme_.value_lines.find("error_code");
    return code != scheme_.value_lines.end() ? code->second : scheme_.line;
  }
  // The line that gives the strategy parameter `name`.
  int ParameterLine(const std::string& name) const {
    // Values given within the configuration have their lines recorded under 'strategy.' plus the
    // name, so no search in the text is needed.
    if (scheme_.parameter_path.empty()) {
      const auto found = scheme_.value_lines.find("strategy." + name);
      return found != scheme_.value_lines.end() ? found->second : scheme_.line;
    }
    const std::string& text = scheme_.parameter_document;
    size_t at = std::string::npos;
    for (const char quote : {'"', '\''}) {
      const size_t found = text.find(name + "=" + quote);
      if (found != std::string::npos && (at == std::string::npos || found < at)) at = found;
    }
    if (at == std::string::npos) return 1;
    int line = 1;
    for (size_t i = 0; i < at; ++i) line += text[i] == '\n' ? 1 : 0;
    return line;
  }
  std::string StartFile() const {
    return scheme_.start_params_path.empty() ? config_.file : scheme_.start_params_path;
  }
  int StartLine() const {
    if (!scheme_.start_params_path.empty()) return 1;
    // A recorded line of 0 means that the start text has no line of its own, and the scheme's line
    // stands in.
    return scheme_.start_params_line != 0 ? scheme_.start_params_line : scheme_.line;
  }

  void CheckBasicParam(const CschemaParamPacket& packet, const BaseParam& param) {
    const std::string file = ParameterFile();
    const int line = ParameterLine(kBasicParamName);
    const auto found = packet.GetStrategyParams().find(kBasicParamName);
    if (found == packet.GetStrategyParams().end()) {
      Add(file, DocumentLine(),
          "BasicParam is missing: every field reads as 0 or empty, and the plug-in runs no "
          "strategy it knows");
      return;
    }
    const std::string& text = found->second;
    int fields = 1;
    // One more than the number of separators: 'a|b|' has three fields, the last one empty. This
    // count, not the value from GetField, tells a missing field from an empty one.
    for (const char c : text) fields += c == kFieldSeparator ? 1 : 0;
    for (int i = 0; i < kBasicParamFieldCount; ++i) {
      const BasicField& field = kBasicFields[i];
      const std::string value = GetField(text, i, kFieldSeparator);
      const std::string where = "BasicParam field " + std::to_string(i) + " (" + field.name + ")";
      if (i >= fields) {
        Add(file, line, where + " is missing and reads as " +
                            (field.kind == FieldKind::kText ? "an empty text" : "0"));
        continue;
      }
      double number = 0;
      // Text fields take no part in the number test; for them only an empty value is a fault,
      // which is tested further down.
      if (field.kind != FieldKind::kText &&
          !ParseWhole(value, field.kind == FieldKind::kInteger, &number)) {
        Add(file, line, where + " '" + Utf8(value) + "' is not " +
                            (field.kind == FieldKind::kInteger ? "a whole number" : "a number") +
                            " and reads as " +
                            (field.kind == FieldKind::kInteger
                                 ? std::to_string(LeadingInteger(value.c_str()))
                                 : Number(std::atof(value.c_str()))));
        continue;
      }
      if (field.kind == FieldKind::kText && value.empty()) {
        Add(file, line, where + " is empty: orders carry an empty value");
      }
    }
    if (param.iRunStrategy < kLowestRunStrategy || param.iRunStrategy > kHighestRunStrategy) {
      Add(file, line, "run strategy " + std::to_string(param.iRunStrategy) +
                          " is not one the plug-in runs (1 gather, 2 price modifier, "
                          "3 ratio modifier, 4 quote-request answers)");
    }
    const char* market = FindMarketName(param.szMarketNo);
    // Field 6 exists only when there are more than six fields. A shorter text already has a
    // finding for the missing market, so its empty value is not reported a second time.
    if (fields > 6 && market == nullptr) {
      Add(file, line, "market '" + Utf8(param.szMarketNo) +
                          "' is not one the plug-in orders on (1 Shanghai, 2 Shenzhen, "
                          "7 financial futures)");
    }
    // An unknown market was reported just above, so this test is kept to the known ones.
    if (param.iRunStrategy == 4 && market != nullptr && param.szMarketNo != "7") {
      Add(file, line, "run strategy 4 answers quote requests of the financial futures "
                      "exchange (market 7) only, not of market " + param.szMarketNo);
    }
    const std::pair<const char*, int> intervals[] = {{"order", param.iEntrustInterval},
                                                     {"cancel", param.iRevokeInterval}};
    for (const auto& interval : intervals) {
      const std::string what =
          std::string("the ") + interval.first + " interval " + std::to_string(interval.second) + " s";
      // An interval of 0 passes, and so does one of exactly kLongestIntervalSeconds.
      if (interval.second < 0) {
        Add(file, line, what + " is negative");
      } else if (interval.second > kLongestIntervalSeconds) {
        Add(file, line, what + " is longer than a day (" +
                            std::to_string(kLongestIntervalSeconds) +
                            " s): the plug-in refuses the scheme");
      }
    }
    // Run strategy 1 is left out because its reference type comes from a tag of the gather text,
    // which CheckStrategyText holds to the same limits. More than three fields means that field 3
    // is present.
    if (param.iRunStrategy >= 2 && param.iRunStrategy <= 4 && fields > 3 &&
        (param.iWhenNoPrice < kLowestReferenceType ||
         param.iWhenNoPrice > kHighestReferenceType)) {
      Add(file, line, "the when-no-price rule " + std::to_string(param.iWhenNoPrice) +
                          " is neither 1 (theoretical price first) nor 2 (previous close "
                          "first): a missing reference price reads as 0");
    }
    // A tick of up to 1e-9 counts as 0. A missing field is skipped, as it has its finding already,
    // but a field whose text is no number can get this finding in addition to the earlier one.
    if (fields > 7 && param.dCallMinInterval <= kPriceTolerance) {
      Add(file, line, "the call tick " + Number(param.dCallMinInterval) +
                          " is not above 0: every call quote becomes 0");
    }
    if (fields > 8 && param.dPutMinInterval <= kPriceTolerance) {
      Add(file, line, "the put tick " + Number(param.dPutMinInterval) +
                          " is not above 0: every put quote becomes 0");
    }
  }

  // The start text; `param` (null when BasicParam could not be read) gives
  // the ticks the caps are held to.
  void CheckStartText(const BaseParam* param) {
    const std::string file = StartFile();
    const int line = StartLine();
    // The text is an amount, a ',' and bands separated by ';', each with an unused field and four
    // caps. In '10,0|1|2|3|4;0|2|3|4|5' the amount is 10 and band 1 has the caps 2, 3, 4 and 5.
    const std::string& text = scheme_.start_params;
    if (text.empty()) {
      Add(file, line, "the start text is empty: OnStart fails");
      return;
    }
    double number = 0;
    const std::string amount = GetField(text, 0, kStartSeparator);
    // At most one of the three amount faults is added. An amount of 0 passes, and the upper limit
    // is tested only when the market is known, since the limit depends on it.
    if (!ParseWhole(amount, true, &number)) {
      Add(file, line, "the minimum answered amount '" + Utf8(amount) +
                          "' is not a whole number and reads as " +
                          std::to_string(LeadingInteger(amount.c_str())));
    } else if (number < 0) {
      Add(file, line, "the minimum answered amount " + Number(number) + " is negative");
    } else if (param != nullptr && FindMarketName(param->szMarketNo) != nullptr &&
               number > LargestOrderAmount(param->szMarketNo)) {
      Add(file, line, "the minimum answered amount " + Number(number) +
                          " is above the largest order of the " +
                          FindMarketName(param->szMarketNo) + " (" +
                          std::to_string(LargestOrderAmount(param->szMarketNo)) +
                          "): the plug-in refuses the scheme");
    }
    // Returning here gives one finding for the absent table instead of one for each band.
    if (text.find(kStartSeparator) == std::string::npos) {
      Add(file, line, "the start text has no maximum-spread table after ',': every cap reads "
                      "as 0 and every quote is one tick wide");
      return;
    }
    BaseParam read;
    // The plug-in's reader supplies the values that it would use, and the raw table below shows
    // whether each cap was written and was a number. Both are needed to report a fault together
    // with its effect.
    ParseStartText(text.c_str(), &read, EventReporter());
    const std::string table = GetField(text, 1, kStartSeparator);
    int bands = 1;
    for (const char c : table) bands += c == kBandSeparator ? 1 : 0;
    double caps[kIntervalRatioBandCount][kBandFieldCount] = {};
    // Marks the caps that were present, numeric and not negative. Only these are compared further
    // down, so a fault reported once does not cause follow-up findings.
    bool given[kIntervalRatioBandCount][kBandFieldCount] = {};
    for (int band = 0; band < kIntervalRatioBandCount; ++band) {
      // Only missing bands are reported; bands beyond kIntervalRatioBandCount are not looked at.
      if (band >= bands) {
        Add(file, line, "price band " + std::to_string(band) +
                            " of the maximum-spread table is missing: its caps read as 0");
        continue;
      }
      const std::string band_text = GetField(table, band, kBandSeparator);
      int band_fields = 1;
      for (const char c : band_text) band_fields += c == kFieldSeparator ? 1 : 0;
      const IntervalRatio& ratio = read.mapIntervalRatio[band];
      const double values[kBandFieldCount] = {
          ratio.dIntervalRatioThisMonth, ratio.dIntervalRatioNextMonth,
          ratio.dIntervalRatioThisSeason, ratio.dIntervalRatioNextSeason};
      for (int k = 0; k < kBandFieldCount; ++k) {
        const std::string where = "the " + std::string(kCapNames[k]) + " cap of price band " +
                                  std::to_string(band);
        const std::string value = GetField(band_text, k + 1, kFieldSeparator);
        // The unused first field shifts the caps by one. A band '0|1|2' has three fields, so the
        // first two caps are present and the last two are reported as missing.
        if (k + 1 >= band_fields) {
          Add(file, line, where + " is missing and reads as 0");
          continue;
        }
        if (!ParseWhole(value, false, &number)) {
          Add(file, line, where + " '" + Utf8(value) + "' is not a number and reads as " +
                              Number(values[k]));
          continue;
        }
        // The tolerance lets a tiny negative rounding remainder such as -1e-10 pass as 0.
        if (values[k] < -kPriceTolerance) {
          Add(file, line, where + " " + Number(values[k]) + " is negative");
          continue;
        }
        caps[band][k] = values[k];
        given[band][k] = true;
      }
    }
    // One cap serves calls and puts, so it is held to the larger tick: with ticks of 0.2 and 0.5
    // the caps are compared with 0.5. Without BasicParam the tick is 0, which turns the test off.
    const double tick =
        param == nullptr ? 0.0 : std::max(param->dCallMinInterval, param->dPutMinInterval);
    for (int band = 0; band < kIntervalRatioBandCount; ++band) {
      // The faults of a band are gathered in two lists, so that a band gives at most one finding
      // of each kind however many of its caps are affected.
      std::string falling, narrow;
      for (int k = 0; k < kBandFieldCount; ++k) {
        if (!given[band][k]) continue;
        const std::string cap = std::string(kCapNames[k]) + " " + Number(caps[band][k]);
        // Each cap is compared with the same cap of the band directly before it, and equal caps
        // pass. If this month's cap is 5 in band 0 and 4 in band 1, the entry reads 'this month 4
        // < 5'.
        if (band > 0 && given[band - 1][k] &&
            caps[band - 1][k] - caps[band][k] > kPriceTolerance) {
          falling += (falling.empty() ? "" : ", ") + cap + " < " + Number(caps[band - 1][k]);
        }
        // A cap equal to the tick passes. With a tick of 0.5, a cap of 0.4 falls short by 0.1 and
        // is listed.
        if (tick > kPriceTolerance && tick - caps[band][k] > kPriceTolerance) {
          narrow += (narrow.empty() ? "" : ", ") + cap;
        }
      }
      const std::string where = "price band " + std::to_string(band) + ": ";
      if (!falling.empty()) {
        Add(file, line, where + "caps below band " + std::to_string(band - 1) + "'s (" +
                            falling + "): caps must not fall as prices rise");
      }
      if (!narrow.empty()) {
        Add(file, line, where + "caps narrower than one tick of " + Number(tick) + " (" +
                            narrow + "): every quote of that band is one tick wide");
      }
    }
  }

  // Tag names are checked in each text that is present, so a misspelt tag shows up before its
  // strategy is chosen. Values are checked only when the current run strategy reads the text.
  void CheckStrategyText(const std::string& name, const std::string& text,
                         const BaseParam& param, bool read) {
    const std::string file = ParameterFile();
    const int line = ParameterLine(name);
    const ParamTextReader reader(text.c_str());
    const std::vector<std::string>& known = TagsOfText(name);
    for (size_t i = 0; i < reader.Count(); ++i) {
      const std::string& tag = reader.TagAt(i);
      if (IsOneOf(tag, known)) continue;
      const std::string nearest = NearestName(tag, known);
      Add(file, line, "unknown tag <" + Utf8(tag) + "> in " + name +
                          (nearest.empty() ? " (the plug-in does not read it)"
                                           : ": did you mean " + nearest + "?"));
    }
    if (!read) return;
    const std::string& market = param.szMarketNo;
    // Holds pointers to this checker and to the local reader, so it must not be kept beyond this
    // call.
    TagValues values{this, &reader, name, file, line};
    if (name == kGatherStrategyName) {
      values.Integer(kGatherTagRefrencePrice, kLowestReferenceType, kHighestReferenceType,
                     "1 theoretical price first, 2 previous close first");
      values.Integer(kGatherTagEntrustModel, kLowestEntrustModel, kHighestEntrustModel,
                     "1 every order interval, 2 once; any other value never orders");
      // The ceiling itself is refused: a ratio of 99.9 passes and 100 does not.
      values.Number(kGatherTagBuyRatio, 0.0, kGatherRatioCeiling, "percent below the reference");
      values.Amount(kGatherTagBuyAmount, market);
      values.Integer(kGatherTagBuyDir, kSwitchOff, kSwitchOn, "1 always open, 0 close first");
      // HUGE_VAL means no upper limit. It stays infinite after the tolerance is subtracted, and
      // ParseWhole lets only finite numbers through, so no value can exceed it.
      values.Number(kGatherTagSaleRatio, 0.0, HUGE_VAL, "percent above the reference");
      values.Amount(kGatherTagSaleAmount, market);
      values.Integer(kGatherTagSaleDir, kSwitchOff, kSwitchOn, "1 always open, 0 close first");
      return;
    }
    // True for run strategies 3 and 4, whose modifiers are fractions of the reference price. The
    // price modifier's values are price amounts, so its buy side gets no ceiling.
    const bool ratio = name != kPriceModifyName;
    values.Integer(kModifyTagBuyRefrence, kLowestPriceKind, kHighestPriceKind,
                   "1-5 bid level, 6 theoretical, 7 previous close, 8 last");
    values.Number(kModifyTagBuyModify, 0.0, ratio ? kBuyFractionCeiling : HUGE_VAL,
                  ratio ? "a fraction of the reference below 1" : "a price of 0 or more");
    values.Amount(kModifyTagBuyAmount, market);
    values.Integer(kModifyTagBuyDir, kSwitchOff, kSwitchOn, "1 always open, 0 close first");
    values.Integer(kModifyTagSaleRefrence, kLowestPriceKind, kHighestPriceKind,
                   "1-5 ask level, 6 theoretical, 7 previous close, 8 last");
    values.Number(kModifyTagSaleModify, 0.0, HUGE_VAL,
                  ratio ? "a fraction of the reference, 0 or more" : "a price of 0 or more");
    values.Amount(kModifyTagSaleAmount, market);
    values.Integer(kModifyTagSaleDir, kSwitchOff, kSwitchOn, "1 always open, 0 close first");
    // The risk module reads the same text and supplies both the faults and the allowed ranges, so
    // no limits of these tags are repeated here.
    for (const risk::SettingFault& fault : risk::ReadRiskSettings(text).faults) {
      Add(file, line, name + ": risk setting " + Utf8(risk::DescribeFault(fault)) +
                          " is refused (the scheme would place no order): " +
                          risk::RiskSettingRange(fault.tag));
    }
    if (name == kRespRatioModifyName) return;  // the guards are not run for answers
    values.Integer(kModifyTagPreventArbitrage, kSwitchOff, kSwitchOn, "1 on, 0 off");
    values.Integer(kModifyTagPreventExec, kSwitchOff, kSwitchOn, "1 on, 0 off");
  }

  // Reads the tags of one strategy text and adds their faults.
  struct TagValues {
    SchemeChecker* checker;
    const ParamTextReader* reader;
    std::string name;
    std::string file;
    int line;

    // The value of `tag` when it is a number; faults otherwise.
    bool Read(const char* tag, bool integer, double* value) {
      // A missing tag or bad number gets its finding here, so callers simply return on false and
      // do not add a range fault for a value that was never read.
      std::string text;
      if (reader->Count() == 0 || !Has(tag)) {
        checker->Add(file, line, "<" + std::string(tag) + "> is missing from " + name +
                                     " and reads as 0");
        return false;
      }
      reader->GetText(tag, &text);
      if (!ParseWhole(text, integer, value)) {
        // The namespace is spelled out because the member function Number hides the free function
        // of that name inside this struct.
        checker->Add(file, line, "<" + std::string(tag) + "> '" + Utf8(text) + "' in " + name +
                                     " is not " + (integer ? "a whole number" : "a number") +
                                     " and reads as " +
                                     (integer ? std::to_string(LeadingInteger(text.c_str()))
                                              : host::check::Number(std::atof(text.c_str()))));
        return false;
      }
      return true;
    }
    // Separates an absent tag from an empty one: an absent tag is reported as missing, whereas an
    // empty one reaches ParseWhole and is reported as not a number.
    bool Has(const char* tag) const {
      for (size_t i = 0; i < reader->Count(); ++i) {
        if (reader->TagAt(i) == tag) return true;
      }
      return false;
    }
    void Integer(const char* tag, int lowest, int highest, const char* meaning) {
      double value = 0;
      if (!Read(tag, true, &value)) return;
      // Both ends are allowed, so a switch with limits 0 and 1 accepts exactly these two numbers.
      if (value < lowest || value > highest) {
        checker->Add(file, line, "<" + std::string(tag) + "> " + host::check::Number(value) +
                                     " in " + name + " is outside " + std::to_string(lowest) +
                                     "-" + std::to_string(highest) + " (" + meaning + ")");
      }
    }
    void Number(const char* tag, double lowest, double ceiling, const char* meaning) {
      double value = 0;
      if (!Read(tag, false, &value)) return;
      // The lower end is allowed and the ceiling is not. With limits 0 and 1, 0 and 0.5 pass while
      // 1 fails, because it exceeds 1 - 1e-9.
      if (value < lowest - kPriceTolerance || value > ceiling - kPriceTolerance) {
        checker->Add(file, line, "<" + std::string(tag) + "> " + host::check::Number(value) +
                                     " in " + name + " is out of range (" + meaning + ")");
      }
    }
    void Amount(const char* tag, const std::string& market) {
      double value = 0;
      if (!Read(tag, true, &value)) return;
      // An order amount of 0 is a fault here, unlike the minimum answered amount of the start
      // text, where 0 passes.
      if (value < 1) {
        checker->Add(file, line, "<" + std::string(tag) + "> " + host::check::Number(value) +
                                     " in " + name + " is not a positive amount: every order "
                                     "of that side is refused");
      } else if (FindMarketName(market) != nullptr && value > LargestOrderAmount(market)) {
        checker->Add(file, line, "<" + std::string(tag) + "> " + host::check::Number(value) +
                                     " in " + name + " is above the largest order of the " +
                                     FindMarketName(market) + " (" +
                                     std::to_string(LargestOrderAmount(market)) +
                                     "): the plug-in refuses the scheme");
      }
    }
  };

  const HostConfig& config_;
  const SchemeConfig& scheme_;
  std::vector<Finding>* findings_;
  std::string prefix_;
};

}  // namespace

std::string Finding::ToString() const {
  // A line of 0 or less means that no line is known, and the number is left out of the text.
  if (line > 0) return file + ":" + std::to_string(line) + ": " + message;
  return file + ": " + message;
}

std::vector<Finding> CheckHostConfig(const HostConfig& config) {
  std::vector<Finding> findings;
  // An empty path is no fault here; only a path that is given and names no existing file gets a
  // finding.
  if (!config.database.empty() && !platform::FileExists(config.database)) {
    findings.push_back(Finding{config.file, config.database_line,
                               "the trading database '" + config.database +
                                   "' does not exist: every order and cancel is refused"});
  }
  for (const SchemeConfig& scheme : config.schemes) {
    // Each scheme gets a checker of its own, which is gone at the end of the statement. A faulty
    // scheme does not stop the ones after it, and the findings follow the order of the schemes.
    SchemeChecker(config, scheme, &findings).Run();
  }
  return findings;
}

std::vector<Finding> CheckConfigFile(const std::string& path) {
  HostConfig config;
  ConfigError error;
  if (!LoadHostConfig(path, &config, &error)) {
    // A load error becomes the only finding. No scheme is checked then, as the configuration may
    // be filled only in part.
    return {Finding{error.file, error.line, error.message}};
  }
  return CheckHostConfig(config);
}

}  // namespace check
}  // namespace host
