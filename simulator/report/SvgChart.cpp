/*
 * Draws the report's line and bar charts by appending SVG text to a string. Each chart first scans
 * its data for the range, then defines small functions that map values to pixels, and then emits
 * frame, marks and labels through the shared helpers. Labels and titles are escaped on the way in,
 * and both charts return an empty string when there is nothing to draw.
 */
#include "report/SvgChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "text/XmlText.h"

namespace sim {
namespace report {
namespace {

// Pixel sizes shared by both charts. The line chart's plot area is 760 - 70 - 150 = 540 wide and
// 260 - 20 - 30 = 210 high; its right margin holds the legend.
constexpr int kWidth = 760;
constexpr int kLineHeight = 260;
constexpr int kLeft = 70, kRight = 150, kTop = 20, kBottom = 30;
constexpr int kBarHeight = 16, kBarGap = 4, kBarLeft = 150;
const char* const kColors[] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd", "#8c564b"};
constexpr int kColorCount = 6;

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

std::string Coordinate(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// Leaves the svg and figure elements open, so each chart has to end with both closing tags. The
// viewBox equals the size, which makes one unit one pixel.
std::string Open(int height, const std::string& title) {
  return "<figure><figcaption>" + host::EscapeXmlAttribute(title) +
         "</figcaption><svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         std::to_string(kWidth) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
         std::to_string(kWidth) + " " + std::to_string(height) + "\">";
}

std::string Text(double x, double y, const std::string& text, const char* anchor) {
  return "<text x=\"" + Coordinate(x) + "\" y=\"" + Coordinate(y) + "\" text-anchor=\"" + anchor +
         "\">" + host::EscapeXmlAttribute(text) + "</text>";
}

// The points of `series`, at most kMaxChartPoints of them (every k-th,
// the last kept).
Series Thin(const Series& series) {
  if (series.size() <= kMaxChartPoints) return series;
  // Rounded up, so that the stride is large enough: 3000 points give a step of 3 and keep 1000.
  const std::size_t step = (series.size() + kMaxChartPoints - 1) / kMaxChartPoints;
  Series thin;
  for (std::size_t i = 0; i < series.size(); i += step) thin.push_back(series[i]);
  // The stride can miss the end. With 3000 points it stops at index 2997, so the last point is
  // added to let the line reach its final value.
  if (thin.back().time_ms != series.back().time_ms) thin.push_back(series.back());
  return thin;
}

}  // namespace

// Whole seconds, the rest cut off: 34215500 ms becomes 34215 s and prints as 09:30:15. The
// remainder by 100 holds the hours to two digits.
std::string ClockText(std::int64_t time_ms) {
  const std::int64_t s = time_ms / 1000;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(s / 3600 % 100),
                static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
  return text;
}

std::string TimeLineChart(const std::string& title, const std::string& unit,
                          const std::vector<ChartLine>& lines) {
  // One range over the points of all lines, so that they share both axes. It is taken before
  // thinning, so the axis labels show the true extremes.
  std::int64_t t0 = 0, t1 = 0;
  double v0 = 0.0, v1 = 0.0;
  bool any = false;
  for (const ChartLine& line : lines) {
    for (const SeriesPoint& p : line.points) {
      if (!any) {
        t0 = t1 = p.time_ms;
        v0 = v1 = p.value;
        any = true;
      }
      t0 = std::min(t0, p.time_ms);
      t1 = std::max(t1, p.time_ms);
      v0 = std::min(v0, p.value);
      v1 = std::max(v1, p.value);
    }
  }
  if (!any) return "";
  // A single moment would make the x mapping divide by zero; it gets a span of one second.
  if (t1 == t0) t1 = t0 + 1000;
  // Flat data would divide by zero in the y mapping. Widening by 1 on both sides puts the line at
  // mid-height.
  if (v1 - v0 < 1e-9) {
    v0 -= 1.0;
    v1 += 1.0;
  }
  const double plot_w = kWidth - kLeft - kRight, plot_h = kLineHeight - kTop - kBottom;
  auto x = [&](std::int64_t t) {
    return kLeft + plot_w * static_cast<double>(t - t0) / static_cast<double>(t1 - t0);
  };
  // SVG's y grows downwards, hence v1 - v: the highest value lies at kTop. In a range of 0 to 100,
  // 75 lands at 20 + 210 * 25 / 100 = 72.5.
  auto y = [&](double v) { return kTop + plot_h * (v1 - v) / (v1 - v0); };
  std::string svg = Open(kLineHeight, title);
  svg += "<rect x=\"" + std::to_string(kLeft) + "\" y=\"" + std::to_string(kTop) + "\" width=\"" +
         Coordinate(plot_w) + "\" height=\"" + Coordinate(plot_h) +
         "\" fill=\"none\" stroke=\"#ccc\"/>";
  // The dashed zero line is drawn only when zero lies strictly inside the range; otherwise it
  // would fall on the frame or outside it.
  if (v0 < 0.0 && v1 > 0.0) {
    svg += "<line x1=\"" + std::to_string(kLeft) + "\" x2=\"" + Coordinate(kLeft + plot_w) +
           "\" y1=\"" + Coordinate(y(0.0)) + "\" y2=\"" + Coordinate(y(0.0)) +
           "\" stroke=\"#999\" stroke-dasharray=\"4 3\"/>";
  }
  svg += Text(kLeft - 4, kTop + 10, Number(v1), "end");
  svg += Text(kLeft - 4, kTop + plot_h, Number(v0), "end");
  svg += Text(kLeft, kLineHeight - 8, ClockText(t0), "start");
  svg += Text(kLeft + plot_w, kLineHeight - 8, ClockText(t1), "end");
  svg += Text(kLeft + plot_w / 2, kLineHeight - 8, unit, "middle");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Colour and legend row go by the line's index, so a line without points is skipped without
    // changing the colours of the others. Colours repeat after six lines.
    const char* color = kColors[i % kColorCount];
    const Series points = Thin(lines[i].points);
    if (points.empty()) continue;
    // One polyline per stretch without a gap.
    std::string coords;
    std::size_t count = 0;
    // Writes the stretch gathered so far and resets it. Doing nothing on an empty stretch makes it
    // harmless to call at any time.
    auto flush = [&]() {
      if (count == 0) return;
      svg += "<polyline class=\"mark\" data-points=\"" + std::to_string(count) +
             "\" fill=\"none\" stroke=\"" + color + "\" stroke-width=\"1.5\" points=\"" + coords +
             "\"/>";
      coords.clear();
      count = 0;
    };
    for (std::size_t p = 0; p < points.size(); ++p) {
      if (p > 0 && points[p].time_ms - points[p - 1].time_ms > kChartGapMs) flush();
      coords += (count ? " " : "") + Coordinate(x(points[p].time_ms)) + "," +
                Coordinate(y(points[p].value));
      ++count;
    }
    // The last stretch has no gap after it to trigger the write.
    flush();
    const double ly = kTop + 14.0 * static_cast<double>(i + 1);
    svg += "<rect x=\"" + Coordinate(kWidth - kRight + 10) + "\" y=\"" + Coordinate(ly - 9) +
           "\" width=\"10\" height=\"10\" fill=\"" + color + "\"/>";
    svg += Text(kWidth - kRight + 24, ly, lines[i].label, "start");
  }
  return svg + "</svg></figure>\n";
}

std::string BarChart(const std::string& title, const std::string& unit,
                     const std::vector<ChartBar>& bars, double threshold,
                     const std::string& marker_label) {
  if (bars.empty()) return "";
  // The scale must cover the threshold and the markers as well as the bars, or their lines would
  // be drawn outside the plot. A negative threshold means none and does not count.
  double top = threshold > 0.0 ? threshold : 0.0;
  for (const ChartBar& bar : bars) {
    top = std::max(top, bar.value);
    if (bar.has_marker) top = std::max(top, bar.marker);
  }
  // With nothing above zero, any positive scale will do; it keeps x from dividing by zero.
  if (top <= 0.0) top = 1.0;
  // Grows with the number of bars: three of them need 20 + 30 + 3 * 20 = 110 pixels.
  const int height = kTop + kBottom + static_cast<int>(bars.size()) * (kBarHeight + kBarGap);
  const double plot_w = kWidth - kBarLeft - kRight;
  // Negative values are drawn at the left edge. With a top of 5, a value of 2 lies at 150 + 460 *
  // 2 / 5 = 334.
  auto x = [&](double v) { return kBarLeft + plot_w * std::max(0.0, v) / top; };
  std::string svg = Open(height, title);
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const ChartBar& bar = bars[i];
    const double y = kTop + static_cast<double>(i) * (kBarHeight + kBarGap);
    svg += Text(kBarLeft - 6, y + kBarHeight - 4, bar.label, "end");
    // A zero value still shows as a sliver, so that every bar is drawn.
    const double w = std::max(1.0, x(bar.value) - kBarLeft);
    svg += "<rect class=\"mark\" x=\"" + std::to_string(kBarLeft) + "\" y=\"" + Coordinate(y) +
           "\" width=\"" + Coordinate(w) + "\" height=\"" + std::to_string(kBarHeight) +
           "\" fill=\"" + kColors[0] + "\"><title>" + host::EscapeXmlAttribute(bar.label) + ": " +
           Number(bar.value) + "</title></rect>";
    // Prints the true value, which the sliver of a zero or negative bar cannot show.
    svg += Text(kBarLeft + w + 4, y + kBarHeight - 4, Number(bar.value), "start");
    if (bar.has_marker) {
      svg += "<line x1=\"" + Coordinate(x(bar.marker)) + "\" x2=\"" + Coordinate(x(bar.marker)) +
             "\" y1=\"" + Coordinate(y - 2) + "\" y2=\"" + Coordinate(y + kBarHeight + 2) +
             "\" stroke=\"" + kColors[1] + "\" stroke-width=\"3\"/>";
    }
  }
  const double bottom = height - kBottom;
  // Zero counts as a threshold here and draws its line at the left edge.
  if (threshold >= 0.0) {
    svg += "<line x1=\"" + Coordinate(x(threshold)) + "\" x2=\"" + Coordinate(x(threshold)) +
           "\" y1=\"" + std::to_string(kTop - 4) + "\" y2=\"" + Coordinate(bottom) +
           "\" stroke=\"" + kColors[1] + "\" stroke-dasharray=\"4 3\"/>";
    svg += Text(x(threshold), bottom + 14, Number(threshold), "middle");
  }
  std::string legend = unit;
  if (!marker_label.empty()) legend += " (red: " + marker_label + ")";
  svg += Text(kBarLeft + plot_w / 2, height - 4, legend, "middle");
  return svg + "</svg></figure>\n";
}

}  // namespace report
}  // namespace sim
