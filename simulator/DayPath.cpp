#include "DayPath.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "TradingDay.h"
#include "backend/TradingLayout.h"

namespace sim {
namespace {

// The underlyings trade continuously until 15:00 (the index options' day).
const DayTimetable& UnderlyingDay() { return TimetableOf(host::kMarketFutures); }

// The gaps at the opening auction's result and at the restart after lunch
// each carry the variance of this many seconds at noon.
constexpr double kGapSeconds = 300.0;
// The profile is this many times busier at the open and the close than at
// noon.
constexpr double kEdgeToNoon = 3.0;

int ContinuousSeconds() {
  int total = 0;
  for (const auto& span : ContinuousSpans(UnderlyingDay())) total += span.second - span.first;
  return total;
}

// The weight of the step into second `s`, before scaling to the day.
double RawWeight(int s) {
  const DayTimetable& day = UnderlyingDay();
  if (s == day.opening_call_start || s == day.afternoon_start) return kGapSeconds;
  if (PhaseAt(host::kMarketFutures, s - 1) != MarketPhase::kContinuous) return 0.0;
  // The elapsed share of continuous trading, 0 at the open, 1 at the close.
  int elapsed = 0;
  for (const auto& span : ContinuousSpans(day)) {
    elapsed += std::max(0, std::min(s, span.second) - span.first);
  }
  const double x = static_cast<double>(elapsed) / ContinuousSeconds();
  const double edge = 2.0 * x - 1.0;  // -1 at the open, 0 at noon, 1 at the close
  return 1.0 + (kEdgeToNoon - 1.0) * edge * edge;
}

double TotalWeight() {
  static const double total = [] {
    double sum = 0;
    for (int s = kDayClockStart + 1; s <= kDayRunEnd; ++s) sum += RawWeight(s);
    return sum;
  }();
  return total;
}

}  // namespace

double DayPath::VarianceShare(int seconds_of_day) {
  return RawWeight(seconds_of_day) / TotalWeight();
}

DayPath::DayPath(const std::vector<mdserver::Instrument>& instruments, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::normal_distribution<double> shock(0.0, 1.0);
  const int steps = kDayRunEnd - kDayClockStart;
  for (const mdserver::Instrument& instrument : instruments) {
    if (instrument.kind != mdserver::InstrumentKind::kUnderlying) continue;
    Path path;
    path.code = instrument.report_code;
    path.start_price = instrument.start_price;
    path.prices.reserve(steps + 1);
    const double day_variance =
        instrument.volatility * instrument.volatility / kTradingDaysPerYear;
    double price = instrument.start_price;
    path.prices.push_back(price);
    for (int s = kDayClockStart + 1; s <= kDayRunEnd; ++s) {
      const double variance = day_variance * VarianceShare(s);
      // Every second draws, so one underlying's path does not depend on
      // where the others are quiet.
      const double z = shock(random);
      if (variance > 0) price *= std::exp(-0.5 * variance + std::sqrt(variance) * z);
      path.prices.push_back(price);
    }
    paths_.push_back(std::move(path));
  }
}

double DayPath::PriceAt(const std::string& code, int seconds_of_day) const {
  for (const Path& path : paths_) {
    if (path.code != code) continue;
    if (seconds_of_day <= kDayClockStart) return path.start_price;
    const std::size_t index =
        std::min<std::size_t>(path.prices.size() - 1, seconds_of_day - kDayClockStart);
    return path.prices[index];
  }
  return 0.0;
}

}  // namespace sim
