/*
 * Replays a scheme's fills against the market quotes to get its profit, captured spread, inventory
 * and Greeks over time. MeasureTrading first collects the fills and sets up a holding per filled
 * option, then walks through all quote and fill times in ascending order. At each moment it moves
 * the quotes on, books the due fills and samples the totals, so the figures left after the last
 * moment are the final ones. Holdings keep pointers into the journal and the Greeks, which must
 * stay unchanged meanwhile.
 */
#include "report/TradingMeasures.h"

#include <cmath>
#include <cstdlib>
#include <set>

#include "backend/Journal.h"

namespace sim {
namespace report {
namespace {

// Running state of one option. The position is signed, negative when short, and cash plus the
// position's current value is the option's profit so far.
struct Holding {
  std::int64_t position = 0;
  double cost = 0.0;   // average price of the open position
  double cash = 0.0;   // money paid out (-) and in (+), times the multiple
  double multiple = 1.0;
  std::string underlying;
  // The cursor next_quote only moves forward, so Advance must be called with ascending times.
  const std::vector<QuoteStep>* quotes = nullptr;
  std::size_t next_quote = 0;
  double mid = 0.0;
  double theoretical = 0.0;
  const OptionGreeks* greeks = nullptr;
};

// Books a fill of `amount` (negative: sold) at `price` on `h`; returns the
// realised part.
double Book(Holding* h, std::int64_t amount, double price) {
  // The amount must not be zero: with no open position the average below would divide by zero.
  // MeasureTrading drops such fills beforehand.
  double realised = 0.0;
  h->cash -= static_cast<double>(amount) * price * h->multiple;
  const std::int64_t before = h->position;
  // Opening or adding realises nothing and only averages the cost: 10 at 2.0 and 10 more at 3.0
  // give 20 at 2.5.
  if (before == 0 || (before > 0) == (amount > 0)) {
    const std::int64_t after = before + amount;
    h->cost = (h->cost * std::llabs(before) + price * std::llabs(amount)) / std::llabs(after);
    h->position = after;
    return 0.0;
  }
  // Only the part that meets the open position is realised. Holding 10 at 2.5 and selling 15 at
  // 3.0 realises 0.5 * 10 times the multiple and leaves 5 short, whose cost is 3.0.
  const std::int64_t closed = std::min(std::llabs(before), std::llabs(amount));
  const double per_unit = before > 0 ? price - h->cost : h->cost - price;
  realised = per_unit * static_cast<double>(closed) * h->multiple;
  h->position = before + amount;
  if (std::llabs(amount) > std::llabs(before)) h->cost = price;  // turned over
  if (h->position == 0) h->cost = 0.0;
  return realised;
}

void Advance(Holding* h, std::int64_t time_ms) {
  if (h->quotes == nullptr) return;
  while (h->next_quote < h->quotes->size() && (*h->quotes)[h->next_quote].time_ms <= time_ms) {
    const double mid = (*h->quotes)[h->next_quote].Mid();
    // A step without any price keeps the previous mid instead of wiping it.
    if (mid > 0.0) h->mid = mid;
    ++h->next_quote;
  }
}

// Compares sizes but keeps the sign, so -7 replaces 5.
void KeepPeak(double value, double* peak) {
  if (std::fabs(value) > std::fabs(*peak)) *peak = value;
}

}  // namespace

TradingMeasures MeasureTrading(int scheme_id, const RunJournal& journal,
                               const std::map<std::string, OptionGreeks>& greeks) {
  TradingMeasures m;
  m.priced = !greeks.empty();
  std::map<OptionKey, Holding> holdings;
  std::map<OptionKey, OptionInventory> inventory;
  std::vector<const OrderEvent*> fills;
  for (const OrderEvent& event : journal.events) {
    if (event.scheme_id != scheme_id) continue;
    if (event.event == host::kJournalPlaced) m.ordered += event.amount;
    if (event.event != host::kJournalFill || event.amount <= 0) continue;
    fills.push_back(&event);
    // The terms, quotes and Greeks are looked up once, at the option's first fill.
    if (holdings.count(event.option) != 0) continue;
    Holding& h = holdings[event.option];
    const auto info = journal.options.find(event.option);
    if (info != journal.options.end()) {
      h.multiple = info->second.multiple;
      h.underlying = info->second.target_code;
      const auto g = greeks.find(info->second.inter_code);
      if (g != greeks.end()) {
        h.greeks = &g->second;
        h.theoretical = g->second.price;
      }
    }
    const auto quotes = journal.quotes.find(event.option);
    if (quotes != journal.quotes.end()) h.quotes = &quotes->second;
    inventory[event.option].option = event.option;
  }
  // The moments to sample: every market step, and every fill.
  std::set<std::int64_t> moments;
  // Takes the quotes of every option, not just the filled ones, so the series span the market even
  // for a scheme without fills. The set sorts the times and drops duplicates.
  for (const auto& entry : journal.quotes) {
    for (const QuoteStep& step : entry.second) moments.insert(step.time_ms);
  }
  for (const OrderEvent* fill : fills) moments.insert(fill->time_ms);
  std::size_t next_fill = 0;
  std::set<std::string> underlyings;
  for (const auto& entry : holdings) underlyings.insert(entry.second.underlying);
  for (std::int64_t t : moments) {
    // Quotes move before fills are booked, so a fill is compared with the mid of a step at its own
    // time.
    for (auto& entry : holdings) Advance(&entry.second, t);
    for (; next_fill < fills.size() && fills[next_fill]->time_ms <= t; ++next_fill) {
      const OrderEvent& fill = *fills[next_fill];
      Holding& h = holdings[fill.option];
      OptionInventory& inv = inventory[fill.option];
      const std::int64_t signed_amount = fill.buy ? fill.amount : -fill.amount;
      (fill.buy ? inv.bought : inv.sold) += fill.amount;
      const double realised = Book(&h, signed_amount, fill.price);
      inv.realised += realised;
      m.realised += realised;
      if (std::llabs(h.position) > inv.peak) inv.peak = std::llabs(h.position);
      ++m.fills;
      m.contracts += fill.amount;
      m.notional += fill.price * static_cast<double>(fill.amount) * h.multiple;
      // Without a mid the fill's own price stands in, and the fill captures no spread.
      const double mid = h.mid > 0.0 ? h.mid : fill.price;
      // Buying below the mid or selling above it counts as gain: 10 bought at 2.00 with a mid of
      // 2.05 and a multiple of 100 capture 50.
      m.spread_captured += (fill.buy ? mid - fill.price : fill.price - mid) *
                           static_cast<double>(fill.amount) * h.multiple;
    }
    double pnl_mid = 0.0, pnl_theo = 0.0;
    std::int64_t gross = 0;
    std::map<std::string, NetGreeks> net;
    // Creates a zero entry per underlying, so that each Greek series gets a point at every moment.
    for (const std::string& u : underlyings) net[u];
    for (auto& entry : holdings) {
      const Holding& h = entry.second;
      const double units = static_cast<double>(h.position) * h.multiple;
      // A position that has had no mid is valued at cost and shows no unrealised profit.
      const double mid = h.mid > 0.0 ? h.mid : h.cost;
      pnl_mid += h.cash + units * mid;
      // The theoretical price is one fixed value for the whole run; options without Greeks fall
      // back to the mid.
      pnl_theo += h.cash + units * (h.greeks != nullptr ? h.theoretical : mid);
      gross += std::llabs(h.position);
      if (h.greeks != nullptr) {
        NetGreeks& n = net[h.underlying];
        n.delta += units * h.greeks->delta;
        n.gamma += units * h.greeks->gamma;
        n.vega += units * h.greeks->vega;
        n.theta += units * h.greeks->theta;
      }
    }
    m.pnl_mid_series.push_back(SeriesPoint{t, pnl_mid});
    m.pnl_theoretical_series.push_back(SeriesPoint{t, pnl_theo});
    m.spread_series.push_back(SeriesPoint{t, m.spread_captured});
    m.gross_inventory_series.push_back(SeriesPoint{t, static_cast<double>(gross)});
    for (const auto& n : net) {
      m.delta_series[n.first].push_back(SeriesPoint{t, n.second.delta});
      m.gamma_series[n.first].push_back(SeriesPoint{t, n.second.gamma});
      m.vega_series[n.first].push_back(SeriesPoint{t, n.second.vega});
      m.theta_series[n.first].push_back(SeriesPoint{t, n.second.theta});
      NetGreeks& peak = m.peak_greeks[n.first];
      KeepPeak(n.second.delta, &peak.delta);
      KeepPeak(n.second.gamma, &peak.gamma);
      KeepPeak(n.second.vega, &peak.vega);
      KeepPeak(n.second.theta, &peak.theta);
    }
    // Overwritten at each moment; the last one stands as the closing state.
    m.net_greeks = net;
    m.pnl_mid = pnl_mid;
    m.pnl_theoretical = pnl_theo;
  }
  m.fill_rate = m.ordered > 0 ? static_cast<double>(m.contracts) / static_cast<double>(m.ordered)
                              : 0.0;
  // What the captured spread does not explain, that is, price moves while holding. With zero fees,
  // a profit of 100 with 50 captured leaves 50.
  m.inventory_pnl = m.pnl_mid - m.spread_captured - m.fees;
  for (auto& entry : inventory) {
    // Both maps got their entries at the same first fill, so this lookup never adds one.
    const Holding& h = holdings[entry.first];
    entry.second.position = h.position;
    entry.second.mark_mid = h.mid;
    m.inventory.push_back(entry.second);
  }
  return m;
}

}  // namespace report
}  // namespace sim
