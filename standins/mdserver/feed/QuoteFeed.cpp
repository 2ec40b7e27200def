#include "feed/QuoteFeed.h"

#include <algorithm>
#include <cmath>

namespace mdserver {

const char kTradingStopFlag[] = "2";

namespace {

const double kRate = 0.03;
// One step is one minute of a 240-minute trading day.
const double kStepYears = 1.0 / (252.0 * 240.0);
const double kOptionTick = 0.0001;
const double kStockTick = 0.001;
// Daily limits: 10% of the underlying's previous close around the close.
const double kLimitRatio = 0.10;

double RoundToTick(double price, double tick) { return std::round(price / tick) * tick; }

double NormalCdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

}  // namespace

double BlackScholes(bool call, double spot, double strike, double years, double rate,
                    double volatility) {
  if (years <= 0 || volatility <= 0) {
    return std::max(0.0, call ? spot - strike : strike - spot);
  }
  const double root = volatility * std::sqrt(years);
  const double d1 = (std::log(spot / strike) + (rate + 0.5 * volatility * volatility) * years) / root;
  const double d2 = d1 - root;
  const double discount = std::exp(-rate * years);
  if (call) return spot * NormalCdf(d1) - strike * discount * NormalCdf(d2);
  return strike * discount * NormalCdf(-d2) - spot * NormalCdf(-d1);
}

double QuoteFeed::TickOf(InstrumentKind kind) {
  return kind == InstrumentKind::kUnderlying ? kStockTick : kOptionTick;
}

QuoteFeed::QuoteFeed(const std::vector<Instrument>& instruments, std::uint64_t seed)
    : random_(seed) {
  for (const Instrument& instrument : instruments) {
    State state;
    state.instrument = instrument;
    state.price = instrument.start_price;
    states_[instrument.report_code] = state;
    order_.push_back(instrument.report_code);
  }
  // The previous close is the opening model value; the day starts there.
  for (const std::string& code : order_) {
    State& state = states_[code];
    const double tick = TickOf(state.instrument.kind);
    const double close = std::max(tick, RoundToTick(ModelPrice(state), tick));
    state.quote.yesterday_close = close;
    const State& base = state.instrument.kind == InstrumentKind::kUnderlying
                            ? state
                            : states_[state.instrument.underlying_code];
    const double band = RoundToTick(kLimitRatio * base.instrument.start_price, tick);
    state.quote.up_limit = close + band;
    state.quote.down_limit = std::max(tick, close - band);
    Requote(&state);
  }
}

double QuoteFeed::ModelPrice(const State& state) const {
  const Instrument& instrument = state.instrument;
  if (instrument.kind == InstrumentKind::kUnderlying) return state.price;
  const State& underlying = states_.at(instrument.underlying_code);
  return BlackScholes(instrument.kind == InstrumentKind::kCall, underlying.price,
                      instrument.strike, instrument.days_to_expiry / 365.0, kRate,
                      underlying.instrument.volatility);
}

void QuoteFeed::Requote(State* state) {
  Quote& quote = state->quote;
  const Instrument& instrument = state->instrument;
  const double tick = TickOf(instrument.kind);
  quote.market = instrument.market;
  quote.report_code = instrument.report_code;
  quote.name = instrument.name;
  quote.stop_flag = kTradingStopFlag;

  const double model = ModelPrice(*state);
  std::uniform_int_distribution<int> jitter(-1, 1);
  std::uniform_int_distribution<int> quantity(1, 50);
  double last = RoundToTick(model, tick) + jitter(random_) * tick;
  last = std::min(quote.up_limit, std::max(quote.down_limit, last));
  quote.last = last;
  if (!state->opened) {
    quote.open = last;
    quote.high = last;
    quote.low = last;
    state->opened = true;
  }
  quote.high = std::max(quote.high, last);
  quote.low = std::min(quote.low, last);
  const int traded = quantity(random_) * 10;
  quote.busin_amount += traded;
  quote.busin_balance += traded * last;
  quote.average = quote.busin_amount > 0 ? quote.busin_balance / quote.busin_amount : 0;

  // Half the spread: 1% of the value, at least one tick.
  const double half = std::max(tick, RoundToTick(model * 0.01, tick));
  const double bid1 = RoundToTick(std::min(last, model) - half, tick);
  const double ask1 = RoundToTick(std::max(last, model) + half, tick);
  for (int level = 0; level < kQuoteLevels; ++level) {
    const double bid = bid1 - level * tick;
    const double ask = ask1 + level * tick;
    const bool bid_inside = bid >= quote.down_limit - tick / 2;
    const bool ask_inside = ask <= quote.up_limit + tick / 2;
    quote.bid_price[level] = bid_inside ? RoundToTick(bid, tick) : 0;
    quote.bid_qty[level] = bid_inside ? quantity(random_) : 0;
    quote.ask_price[level] = ask_inside ? RoundToTick(ask, tick) : 0;
    quote.ask_qty[level] = ask_inside ? quantity(random_) : 0;
  }
}

void QuoteFeed::Step() {
  platform::MutexLock guard(&mutex_);
  std::normal_distribution<double> shock(0.0, 1.0);
  for (const std::string& code : order_) {
    State& state = states_[code];
    if (state.instrument.kind != InstrumentKind::kUnderlying) continue;
    const double sigma = state.instrument.volatility;
    state.price *= std::exp(-0.5 * sigma * sigma * kStepYears +
                            sigma * std::sqrt(kStepYears) * shock(random_));
  }
  for (const std::string& code : order_) Requote(&states_[code]);
}

bool QuoteFeed::GetQuote(const std::string& report_code, Quote* quote) {
  platform::MutexLock guard(&mutex_);
  auto found = states_.find(report_code);
  if (found == states_.end()) return false;
  *quote = found->second.quote;
  return true;
}

}  // namespace mdserver
