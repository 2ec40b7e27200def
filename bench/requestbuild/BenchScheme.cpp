#include "BenchScheme.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "message/Packet.h"
#include "message/PacketWriter.h"
#include "service/BackendService.h"
#include "strategy/StrategyCodes.h"

namespace requestbench {
namespace {

constexpr int kMonthTypes = 4;
constexpr double kLowestStrike = 1.5;
constexpr double kStrikeSpan = 2.5;
// Keep equal to the price the header gives underlying_, since the option values below are worked
// out from this one.
constexpr double kUnderlyingPrice = 2.5;
constexpr double kTick = 0.0001;

// The host's pricing service over a table of theoretical prices: one row
// per option the request names, in request order.
class TheoryTable final : public host::BackendService {
 public:
  explicit TheoryTable(std::map<std::string, double> prices) : prices_(std::move(prices)) {}
  int Handle(const host::ServiceCall&, const host::Packet& request,
             host::PacketWriter* reply) override {
    reply->Begin();
    reply->DeclareColumn("vc_inter_code", 'S', 255, 4);
    reply->DeclareColumn("en_theory_price", 'D', 255, 4);
    const host::Dataset& rows = request.datasets.at(0);
    for (const host::Row& row : rows.rows) {
      const std::string code = host::ValueAsText(rows, row, 1);
      const auto it = prices_.find(code);
      reply->PutText(code.c_str());
      // An unknown code is answered with 0.0, not left out, so reply rows stay in step with
      // request rows.
      reply->PutDouble(it == prices_.end() ? 0.0 : it->second);
    }
    reply->Finish();
    return 0;
  }

 private:
  std::map<std::string, double> prices_;
};

// Rounds to the nearest tick: 0.03004 is 300.4 ticks, which gives 300 and so 0.0300.
double OnGrid(double price) { return std::round(price / kTick) * kTick; }

}  // namespace

const QuoteRecord* BookTable::FindQuote(const std::string& reportCode) const {
  // The pointer leads into the map and stays valid while the entry exists; an unknown code gives
  // null.
  const auto it = quotes_.find(reportCode);
  return it == quotes_.end() ? nullptr : &it->second;
}

BenchScheme::BenchScheme(int options) : options_(options) {
  const int strikesPerMonth = options / 2 / kMonthTypes;
  const double strikeStep = kStrikeSpan / strikesPerMonth;
  param_.iRunStrategy = 2;
  param_.szMarketNo = kMarketNoShanghai;
  param_.dCallMinInterval = kTick;
  param_.dPutMinInterval = kTick;
  param_.szSchemaId = "102";
  param_.szFundId = "1";
  param_.szAssetId = "11";
  param_.szCombiId = "1001";
  param_.szStockHolder = "A100000001";
  param_.szSeat = "12345";
  param_.szOperatorNo = "1";
  for (int band = 0; band < kIntervalRatioBandCount; ++band) {
    param_.mapIntervalRatio[band] = IntervalRatio{0.05, 0.05, 0.05, 0.05};
  }

  strategy_.Init("", &param_, &service_, 1);
  strategy_.SetQuoteSource(&books_);
  strategy_.SetUnderlyingPriceSource(&underlying_);
  ModifyParam& modify = strategy_.param();
  modify.BuyRefrence = kPriceKindLevel1;
  modify.SaleRefrence = kPriceKindLevel1;
  modify.BuyModify = 0.0010;
  modify.SaleModify = 0.0010;
  modify.BuyAmount = 10;
  modify.SaleAmount = 10;
  modify.BuyDir = 1;
  modify.SaleDir = 1;
  modify.PreventArbitrage = kModifySwitchOn;
  modify.PreventExec = 0;

  std::map<std::string, double> theory;
  int serial = 0;
  for (int month = 1; month <= kMonthTypes; ++month) {
    for (int strike = 0; strike < strikesPerMonth; ++strike) {
      const double k = kLowestStrike + strike * strikeStep;
      for (bool call : {true, false}) {
        char code[16];
        std::snprintf(code, sizeof code, "%08d", 10000001 + serial++);
        OptionInfo option;
        option.vc_inter_code = code;
        option.vc_report_code = code;
        option.c_market_no = kMarketNoShanghai;
        option.c_month_type = std::to_string(month);
        option.c_stock_type = call ? kStockTypeCall : kStockTypePut;
        option.c_warrant_type = call ? kWarrantTypeCall : kWarrantTypePut;
        option.en_exercise_price = k;
        option.en_uplimited_price = 3.0;
        option.en_downlimited_price = kTick;
        strategy_.option_info()[code] = option;
        strategy_.report_market()[code] = kMarketNoShanghai;
        const double intrinsic =
            call ? std::max(kUnderlyingPrice - k, 0.0) : std::max(k - kUnderlyingPrice, 0.0);
        const double value = OnGrid(intrinsic + 0.02 + 0.01 * month);
        theory[code] = value;
        QuoteRecord& book = books_[code];
        for (int level = 0; level < kQuoteLevels; ++level) {
          book.en_buyprice[level] = std::max(kTick, value - (level + 1) * 5 * kTick);
          book.en_saleprice[level] = value + (level + 1) * 5 * kTick;
        }
        book.en_last_price = value;
        book.en_yesterday_close_price = value;
      }
    }
  }
  ok_ = registry_.Register(5016, std::make_unique<TheoryTable>(std::move(theory)));
}

}  // namespace requestbench
