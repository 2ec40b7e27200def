/*
 * Answers a pricing request by reading codes, looking up each option's terms, valuing it and
 * writing one reply row per priced option. Handle runs these steps in order and touches the reply
 * only after the last database read, so a failed call leaves no partial answer. Failures go
 * through Fail, which keeps the reason and reports it when it differs from the previous one. A
 * service made without settings refuses before it looks at the request. The factory at the end
 * decides which kind is built.
 */
#include "pricing/TheoreticalPriceService.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "hostapi/HostFunctions.h"
#include "pricing/BlackScholes.h"
#include "pricing/CalendarDays.h"
#include "pricing/OptionTermsReader.h"
#include "pricing/PricingResults.h"
#include "pricing/TheoreticalPriceLayout.h"

namespace host {
namespace {

constexpr const char kServiceName[] = "pricing service 5016";
constexpr const char kCallRight[] = "1";
constexpr const char kPutRight[] = "2";

// The volatility used is kept beside the valuation because the answer returns it as its last
// column.
struct PricedOption {
  std::string code;
  OptionValuation valuation;
  double volatility = 0.0;
};

// The codes of the request's first dataset in the order asked, each once.
int ReadRequestedCodes(const Packet& request, std::vector<std::string>* codes,
                       std::string* problem) {
  if (request.datasets.empty()) {
    *problem = "the request holds no dataset";
    return kPricingMalformedRequest;
  }
  const Dataset& dataset = request.datasets.front();
  const int code_column = dataset.FindColumn(kPriceRequestCodeColumn);
  const int risk_column = dataset.FindColumn(kPriceRequestRiskTypeColumn);
  if (code_column < 0) {
    *problem = std::string("the request has no '") + kPriceRequestCodeColumn + "' column";
    return kPricingMalformedRequest;
  }
  std::set<std::string> seen;
  for (std::size_t i = 0; i < dataset.rows.size(); ++i) {
    const Row& row = dataset.rows[i];
    const std::string where = "row " + std::to_string(i + 1) + " of the request ";
    // A row can be shorter than the column list, so both indexes are checked before use. A
    // risk_column below 0 means that the request lacks the column.
    if (static_cast<std::size_t>(code_column) >= row.size() ||
        (risk_column >= 0 && static_cast<std::size_t>(risk_column) >= row.size())) {
      *problem = where + "is incomplete";
      return kPricingMalformedRequest;
    }
    // get_if gives null when the cell holds another type, so a numeric code is refused, not
    // converted.
    const auto* code = std::get_if<std::string>(&row[code_column]);
    if (code == nullptr) {
      *problem = where + "has no text in '" + kPriceRequestCodeColumn + "'";
      return kPricingMalformedRequest;
    }
    // Without a risk type column the request is taken as asking for the model's values.
    if (risk_column >= 0) {
      const auto* risk = std::get_if<int>(&row[risk_column]);
      if (risk == nullptr) {
        *problem = where + "has no integer in '" + kPriceRequestRiskTypeColumn + "'";
        return kPricingMalformedRequest;
      }
      if (*risk != kPriceRiskTypeModel) {
        *problem = where + "asks for risk type " + std::to_string(*risk) + " (only " +
                   std::to_string(kPriceRiskTypeModel) + " is answered)";
        return kPricingUnsupportedRiskType;
      }
    }
    // The set only detects repeats while the vector keeps the order: A, B, A becomes A, B.
    if (seen.insert(*code).second) codes->push_back(*code);
  }
  return kPricingOk;
}

// Values one option from its terms; false when it cannot be priced.
bool ValueOption(const OptionTerms& terms, std::int64_t trading_date,
                 const PricingSettings& settings, PricedOption* priced) {
  OptionInputs inputs;
  // Any other right, including the empty text left by a NULL, makes the option unpriceable.
  if (terms.warrant_type == kCallRight) {
    inputs.right = OptionRight::kCall;
  } else if (terms.warrant_type == kPutRight) {
    inputs.right = OptionRight::kPut;
  } else {
    return false;
  }
  if (!YearsToExpiry(trading_date, terms.exercise_date, &inputs.years)) return false;
  // A last price of 0 means there is none yet: last 0 and close 2.5 give a spot of 2.5. When both
  // are 0 the spot is 0, and PriceEuropeanOption decides on it.
  inputs.spot = terms.underlying_last > 0.0 ? terms.underlying_last : terms.underlying_close;
  inputs.strike = terms.strike;
  inputs.rate = settings.rate;
  inputs.yield = settings.dividend_yield;
  inputs.volatility = settings.VolatilityOf(terms.target_code);
  if (!PriceEuropeanOption(inputs, &priced->valuation)) return false;
  priced->volatility = inputs.volatility;
  return true;
}

// With no options the reply still gets its columns, and so is a valid answer without rows.
void WriteAnswer(const std::vector<PricedOption>& options, PacketWriter* reply) {
  reply->Begin();
  reply->DeclareColumn(kPriceAnswerCodeColumn, hostapi::kColumnText, kPriceAnswerCodeWidth, 0);
  for (const char* column :
       {kPriceAnswerDeltaColumn, kPriceAnswerGammaColumn, kPriceAnswerThetaColumn,
        kPriceAnswerVegaColumn, kPriceAnswerRhoColumn, kPriceAnswerPriceColumn,
        kPriceAnswerVolatilityColumn}) {
    reply->DeclareColumn(column, hostapi::kColumnDouble, kPriceAnswerNumberWidth,
                         kPriceAnswerNumberScale);
  }
  for (const PricedOption& option : options) {
    const OptionValuation& v = option.valuation;
    reply->PutText(option.code.c_str());
    // The values must stay in the order in which the columns are declared above, because nothing
    // ties a value to its column by name.
    for (double value : {v.delta, v.gamma, v.theta, v.vega, v.rho, v.price, option.volatility}) {
      reply->PutDouble(value);
    }
  }
  reply->Finish();
}

}  // namespace

TheoreticalPriceService::TheoreticalPriceService(PricingSettings settings, Reporter report)
    : TheoreticalPriceService(std::optional<PricingSettings>(std::move(settings)), "",
                              std::move(report)) {}

TheoreticalPriceService::TheoreticalPriceService(std::optional<PricingSettings> settings,
                                                 std::string problem, Reporter report)
    : settings_(std::move(settings)),
      settings_problem_(std::move(problem)),
      report_(std::move(report)) {}

std::unique_ptr<TheoreticalPriceService> TheoreticalPriceService::Refusing(std::string problem,
                                                                           Reporter report) {
  // Reporting comes first because problem and report are both moved into the service below.
  if (report) {
    report(std::string(kServiceName) + ": " + problem + "; every call is refused (result " +
           std::to_string(kPricingNotConfigured) + ")");
  }
  // The constructor taking optional settings is private, so make_unique could not call it.
  std::unique_ptr<TheoreticalPriceService> service(
      new TheoreticalPriceService(std::nullopt, std::move(problem), std::move(report)));
  // Told once above; the calls need not repeat it.
  service->last_reported_ = service->RefusalReason();
  return service;
}

// Refusing and Handle both build the text here; Fail compares it with the last reported reason, so
// the two must match exactly.
std::string TheoreticalPriceService::RefusalReason() const {
  return "refused: no usable settings: " + settings_problem_;
}

// The reason is kept on every failure but reported only on a change: failures A, A, B, A give
// three lines.
int TheoreticalPriceService::Fail(int result, const std::string& reason) {
  last_error_ = reason;
  if (report_ && reason != last_reported_) {
    report_(std::string(kServiceName) + ": " + reason + " (result " + std::to_string(result) +
            ")");
  }
  last_reported_ = reason;
  return result;
}

int TheoreticalPriceService::Handle(const ServiceCall&, const Packet& request,
                                    PacketWriter* reply) {
  // This must come first, as the steps below dereference settings_.
  if (!settings_) {
    return Fail(kPricingNotConfigured, RefusalReason());
  }
  std::vector<std::string> codes;
  std::string problem;
  int result = ReadRequestedCodes(request, &codes, &problem);
  if (result != kPricingOk) return Fail(result, "bad request: " + problem);

  // The reader lives for one call, so each call opens the database afresh and all its lookups
  // share one snapshot.
  OptionTermsReader database;
  if (!database.Open(settings_->database, &problem)) {
    return Fail(kPricingDatabaseUnavailable, problem);
  }
  std::int64_t trading_date = 0;
  std::int64_t trading_day = 0;  // only checked here; the pricer takes the date
  if (!database.ReadTradingDate(&trading_date, &problem)) {
    return Fail(kPricingNoTradingDate, problem);
  }
  // A number that is no calendar date fails the whole call here, instead of showing up as options
  // that cannot be priced.
  if (!DaysFromDateNumber(trading_date, &trading_day)) {
    return Fail(kPricingNoTradingDate,
                "the trading date " + std::to_string(trading_date) + " is not a date");
  }
  std::vector<PricedOption> priced;
  for (const std::string& code : codes) {
    OptionTerms terms;
    bool found = false;
    // A failed read ends the call, even when earlier options were priced; an unknown code is no
    // failure and is just skipped.
    if (!database.FindOption(code, &terms, &found, &problem)) {
      return Fail(kPricingDatabaseUnavailable, problem);
    }
    PricedOption option;
    if (found && ValueOption(terms, trading_date, *settings_, &option)) {
      option.code = code;
      priced.push_back(std::move(option));
    }
  }
  WriteAnswer(priced, reply);
  // Clearing the last reported reason too means that the same failure is reported again if it
  // returns after a success.
  last_error_.clear();
  last_reported_.clear();
  return kPricingOk;
}

std::unique_ptr<BackendService> CreateTheoreticalPriceService(
    const std::string& settings_path, TheoreticalPriceService::Reporter report,
    const PricingSettings& defaults) {
  PricingSettings settings = defaults;
  std::string problem;
  // Only a missing file is excused. One that exists but is bad leads to a refusing service below,
  // even when the defaults name a database.
  if (!settings.database.empty() && !PricingSettingsFileExists(settings_path)) {
    return std::make_unique<TheoreticalPriceService>(std::move(settings), std::move(report));
  }
  if (!LoadPricingSettings(settings_path, &settings, &problem)) {
    return TheoreticalPriceService::Refusing(problem, std::move(report));
  }
  return std::make_unique<TheoreticalPriceService>(std::move(settings), std::move(report));
}

}  // namespace host
