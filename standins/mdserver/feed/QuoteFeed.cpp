/*
 * Keeps a state for each listed instrument and turns it into a full quote on each step. The
 * constructor maps codes to indexes in states_, ties options to their underlyings, fixes previous
 * closes and limits and makes a first quote, so quotes exist while the step count is still 0. Step
 * and StepTo then move the underlyings and requote everything in order_, revaluing options from
 * the new spot. Both hold mutex_, as GetQuote does, so a reader sees a whole step or none of it.
 * Random numbers come from random_ alone, so changing the order or number of draws changes the
 * quotes a seed gives.
 */
#include "feed/QuoteFeed.h"

#include <algorithm>
#include <cmath>

namespace mdserver {

namespace {

const double kRate = 0.03;
// One step is one minute of a 240-minute trading day.
const double kStepYears = 1.0 / (252.0 * 240.0);
const double kOptionTick = 0.0001;
const double kStockTick = 0.001;
// Daily limits: 10% of the underlying's previous close around the close.
const double kLimitRatio = 0.10;
// Halves round away from zero. The result is the double nearest the product, not an exact decimal,
// so comparisons between prices on the grid need some slack.
double RoundToTick(double price, double tick) { return std::round(price / tick) * tick; }

double NormalCdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

}  // namespace

double BlackScholes(bool call, double spot, double strike, double years, double rate,
                    double volatility) {
  // Without time or volatility the root below would be 0 and divide d1, so the value is what
  // exercise would pay: a call at spot 3.1 and strike 3.0 gives 0.1. ModelPrice repeats this
  // formula, so a change here belongs there too.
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

std::size_t QuoteFeed::StateOf(const std::string& code) {
  const auto found = index_.find(code);
  if (found != index_.end()) return found->second;
  // The key must view the string inside codes_, not the argument, which may not outlive the call;
  // a deque's push_back leaves earlier strings in place.
  codes_.push_back(code);
  states_.emplace_back();
  index_.emplace(codes_.back(), states_.size() - 1);
  return states_.size() - 1;
}

QuoteFeed::QuoteFeed(const std::vector<Instrument>& instruments, std::uint64_t seed)
    : random_(seed) {
  // A code listed twice keeps its last instrument and is requoted once per
  // listing.
  states_.reserve(instruments.size());
  for (const Instrument& instrument : instruments) {
    const std::size_t index = StateOf(instrument.report_code);
    State state;
    state.instrument = instrument;
    state.price = instrument.start_price;
    states_[index] = state;
    order_.push_back(index);
  }
  for (const std::size_t index : order_) {
    if (states_[index].instrument.kind != InstrumentKind::kUnderlying) {
      // StateOf may append to states_ and move its elements, so it runs before the reference below
      // is taken.
      const std::size_t underlying = StateOf(states_[index].instrument.underlying_code);
      State& state = states_[index];
      const Instrument& option = state.instrument;
      const double volatility = states_[underlying].instrument.volatility;
      state.underlying = underlying;
      // Set once and not reduced by steps, so an option's value changes only with its underlying's
      // price.
      state.years = option.days_to_expiry / 365.0;
      state.has_model = !(state.years <= 0 || volatility <= 0);
      if (state.has_model) {
        state.root = volatility * std::sqrt(state.years);
        state.drift = (kRate + 0.5 * volatility * volatility) * state.years;
        state.discount = std::exp(-kRate * state.years);
      }
    }
  }
  // The previous close is the opening model value; the day starts there.
  for (const std::size_t index : order_) {
    State& state = states_[index];
    const double tick = TickOf(state.instrument.kind);
    const double close = std::max(tick, RoundToTick(ModelPrice(state), tick));
    state.quote.yesterday_close = close;
    const State& base = state.instrument.kind == InstrumentKind::kUnderlying
                            ? state
                            : states_[state.underlying];
    // An option's band comes from its underlying's start price: at 3.0 it is 0.3, so an option
    // closing at 0.05 may trade from one tick, 0.0001, up to 0.35.
    const double band = RoundToTick(kLimitRatio * base.instrument.start_price, tick);
    state.quote.up_limit = close + band;
    state.quote.down_limit = std::max(tick, close - band);
    // Comes after the limits are set, because Requote clamps to them.
    Requote(&state);
  }
}

double QuoteFeed::ModelPrice(const State& state) const {
  const Instrument& instrument = state.instrument;
  if (instrument.kind == InstrumentKind::kUnderlying) return state.price;
  const double spot = states_[state.underlying].price;
  const double strike = instrument.strike;
  const bool call = instrument.kind == InstrumentKind::kCall;
  // BlackScholes with the constant parts kept.
  if (!state.has_model) return std::max(0.0, call ? spot - strike : strike - spot);
  const double d1 = (std::log(spot / strike) + state.drift) / state.root;
  const double d2 = d1 - state.root;
  if (call) return spot * NormalCdf(d1) - strike * state.discount * NormalCdf(d2);
  return strike * state.discount * NormalCdf(-d2) - spot * NormalCdf(-d1);
}

void QuoteFeed::Requote(State* state) {
  Quote& quote = state->quote;
  const Instrument& instrument = state->instrument;
  const double tick = TickOf(instrument.kind);
  if (!state->opened) {
    // The texts never change: they are set at the first quote only.
    quote.market = instrument.market;
    quote.report_code = instrument.report_code;
    quote.name = instrument.name;
    quote.stop_flag = kTradingStopFlag;
  }

  const double model = ModelPrice(*state);
  std::uniform_int_distribution<int> jitter(-1, 1);
  std::uniform_int_distribution<int> quantity(1, 50);
  // At most one tick of noise around the model: 0.05234 rounds to 0.0523 and trades at 0.0522,
  // 0.0523 or 0.0524 before the limits apply.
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
  // Measuring from the lower and the higher of last and model keeps last strictly between bid and
  // ask. With model 0.0523 and last 0.0524, half is 0.0005, giving 0.0518 and 0.0529.
  const double bid1 = RoundToTick(std::min(last, model) - half, tick);
  const double ask1 = RoundToTick(std::max(last, model) + half, tick);
  for (int level = 0; level < kQuoteLevels; ++level) {
    const double bid = bid1 - level * tick;
    const double ask = ask1 + level * tick;
    // Half a tick of slack keeps a level lying on the limit despite floating-point error. Levels
    // beyond it get price and quantity 0 and draw no random number.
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
  for (const std::size_t index : order_) {
    State& state = states_[index];
    if (state.instrument.kind != InstrumentKind::kUnderlying) continue;
    const double sigma = state.instrument.volatility;
    // The negative term offsets the upward bias of the exponential, so the expected price stays
    // put. At volatility 0.2 a typical move is about 0.08%.
    state.price *= std::exp(-0.5 * sigma * sigma * kStepYears +
                            sigma * std::sqrt(kStepYears) * shock(random_));
  }
  // A separate pass, so that options see every underlying already moved.
  for (const std::size_t index : order_) Requote(&states_[index]);
  ++steps_;
}

void QuoteFeed::StepTo(const std::function<double(const Instrument& underlying)>& price_of) {
  platform::MutexLock guard(&mutex_);
  for (const std::size_t index : order_) {
    State& state = states_[index];
    if (state.instrument.kind != InstrumentKind::kUnderlying) continue;
    const double price = price_of(state.instrument);
    // A NaN fails this test too and leaves the price as it was.
    if (price > 0) state.price = price;
  }
  for (const std::size_t index : order_) Requote(&states_[index]);
  ++steps_;
}

std::uint64_t QuoteFeed::steps() {
  platform::MutexLock guard(&mutex_);
  return steps_;
}

// The caller must hold mutex_. The pointer leads into states_, which stops growing after
// construction, but the next step overwrites the quote behind it.
const Quote* QuoteFeed::FindLocked(std::string_view report_code) const {
  const auto found = index_.find(report_code);
  return found != index_.end() ? &states_[found->second].quote : nullptr;
}

bool QuoteFeed::GetQuote(const std::string& report_code, Quote* quote) {
  platform::MutexLock guard(&mutex_);
  const Quote* found = FindLocked(report_code);
  if (found == nullptr) return false;
  *quote = *found;
  return true;
}

}  // namespace mdserver
