// Charts of the report, drawn as inline SVG by this code: nothing to load,
// so report.html opens offline in any browser.  Every chart is an
// <svg class="chart"> whose marks (a polyline per line, a rect per bar)
// carry the class "mark"; a chart without data is not drawn at all (the
// caller says so in words instead).
#ifndef SIMULATOR_REPORT_SVGCHART_H_
#define SIMULATOR_REPORT_SVGCHART_H_

#include <cstdint>
#include <string>
#include <vector>

#include "report/TradingMeasures.h"

namespace sim {
namespace report {

// A line longer than this many points is thinned for drawing.
constexpr std::size_t kMaxChartPoints = 1200;
// Points further apart than this (a lunch break) are not joined.
constexpr std::int64_t kChartGapMs = 120000;

struct ChartLine {
  std::string label;  // GBK
  Series points;      // by time
};

// A line chart over the time of day; "" when no line has a point.
std::string TimeLineChart(const std::string& title, const std::string& unit,
                          const std::vector<ChartLine>& lines);

struct ChartBar {
  std::string label;     // GBK
  double value = 0.0;
  bool has_marker = false;
  double marker = 0.0;   // drawn as a tick across the bar (e.g. the cap)
};

// A horizontal bar chart; `threshold` >= 0 draws a vertical line there.
// "" without bars.
std::string BarChart(const std::string& title, const std::string& unit,
                     const std::vector<ChartBar>& bars, double threshold,
                     const std::string& marker_label);

// "hh:mm:ss" of milliseconds since midnight.
std::string ClockText(std::int64_t time_ms);

}  // namespace report
}  // namespace sim

#endif  // SIMULATOR_REPORT_SVGCHART_H_
