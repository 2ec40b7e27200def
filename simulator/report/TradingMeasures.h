// What a scheme traded and what it earned: its fills (the journal's, by
// the scheme that placed the order), the fill rate, the volume, the P&L
// from a flat start marked at mid and at the pricing service's theoretical
// price, split into the spread its quotes captured (against the mid at
// each fill) and what its inventory gained or lost as prices moved, its
// inventory per option and its net Greeks per underlying over time.
#ifndef SIMULATOR_REPORT_TRADINGMEASURES_H_
#define SIMULATOR_REPORT_TRADINGMEASURES_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "report/PricingGreeks.h"
#include "report/RunJournal.h"

namespace sim {
namespace report {

struct SeriesPoint {
  std::int64_t time_ms = 0;
  double value = 0.0;
};
using Series = std::vector<SeriesPoint>;

struct OptionInventory {
  OptionKey option;
  std::int64_t bought = 0, sold = 0;
  std::int64_t position = 0;      // bought - sold, at the end
  std::int64_t peak = 0;          // the largest |position| during the run
  double realised = 0.0;          // average-cost P&L of what was closed
  double mark_mid = 0.0;          // the last mid
};

struct NetGreeks {
  double delta = 0.0, gamma = 0.0, vega = 0.0, theta = 0.0;
};

struct TradingMeasures {
  int fills = 0;
  std::int64_t contracts = 0;        // traded
  std::int64_t ordered = 0;          // contracts placed
  double fill_rate = 0.0;            // contracts / ordered
  double notional = 0.0;             // price x amount x multiple, traded
  double realised = 0.0;
  double pnl_mid = 0.0;              // marked at mid, at the end
  double pnl_theoretical = 0.0;      // marked at the theoretical price
  double spread_captured = 0.0;
  double inventory_pnl = 0.0;        // pnl_mid - spread_captured - fees
  double fees = 0.0;                 // the back end charges none
  bool priced = false;               // the pricing service answered
  std::vector<OptionInventory> inventory;       // options traded
  std::map<std::string, NetGreeks> net_greeks;  // by underlying, at the end
  std::map<std::string, NetGreeks> peak_greeks; // the largest |value| of each
  // Over time, at each market step.
  Series pnl_mid_series, pnl_theoretical_series, spread_series, gross_inventory_series;
  // Net Greeks by underlying.
  std::map<std::string, Series> delta_series, gamma_series, vega_series, theta_series;
};

TradingMeasures MeasureTrading(int scheme_id, const RunJournal& journal,
                               const std::map<std::string, OptionGreeks>& greeks);

}  // namespace report
}  // namespace sim

#endif  // SIMULATOR_REPORT_TRADINGMEASURES_H_
