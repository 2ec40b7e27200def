/*
 * Builds the whole report page as one string from RunReportData. Each helper returns a finished
 * HTML fragment and ReportHtml joins them in page order: the obligations of all schemes, a section
 * per scheme, then the thresholds. The helpers share no state, so the order of concatenation alone
 * sets the layout. Names and paths placed directly in the markup go through E, mostly by way of
 * Cell, while literal markup is added as it is. Several helpers return a short sentence or an
 * empty string when they have nothing to show.
 */
#include "report/ReportHtml.h"

#include <cstdio>

#include "report/SvgChart.h"
#include "text/XmlText.h"

namespace sim {
namespace report {
namespace {

// These class names tie the rules to the markup below: num is set by Cell, scheme by ReportHtml,
// and PASS and FAIL take effect when VerdictText returns exactly these words. Renaming one side
// alone drops the styling without an error.
const char kStyle[] =
    "body{font-family:sans-serif;margin:1.5em;color:#222}"
    "table{border-collapse:collapse;margin:0.5em 0 1em}"
    "td,th{border:1px solid #bbb;padding:2px 8px;text-align:left}"
    "td.num{text-align:right}.PASS{background:#d8f0d8}.FAIL{background:#f6d0d0}"
    "figure{margin:0.5em 0 1.5em}figcaption{font-weight:bold;margin-bottom:0.3em}"
    "svg text{font-size:11px}section.scheme{border-top:2px solid #444;margin-top:2em}";

// Marks each chart with the number of its marks and the body once read.
const char kScript[] =
    "document.querySelectorAll('svg.chart').forEach(function(c){"
    "c.setAttribute('data-drawn',String(c.querySelectorAll('.mark').length));});"
    "document.body.setAttribute('data-ready','1');";

// Serves element text as well as attribute values. A string must pass through it just once,
// because a second pass would escape the ampersands of the first and show entities to the reader.
std::string E(const std::string& text) { return host::EscapeXmlAttribute(text); }

std::string Fixed(double value, int digits) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", digits, value);
  return text;
}

// Takes a share, not a percentage: 0.873 gives "87.3 %".
std::string Pct(double share) { return Fixed(share * 100.0, 1) + " %"; }

std::string Seconds(std::int64_t ms) { return Fixed(static_cast<double>(ms) / 1000.0, 1) + " s"; }

// Escapes the text itself, so callers hand over plain text and not markup or the result of E.
// `number` only selects the right-aligned class; formatting is up to the caller.
std::string Cell(const std::string& text, bool number = false) {
  return std::string(number ? "<td class=\"num\">" : "<td>") + E(text) + "</td>";
}

std::string SchemeTitle(const SchemeReport& r) {
  return r.scheme.info.task_name + " (scheme " + std::to_string(r.scheme.info.scheme_id) + ")";
}

std::string ObligationsTable(const RunReportData& report) {
  std::string html =
      "<h2>Obligations</h2><table id=\"obligations\"><tr><th>scheme</th><th>exchange</th>"
      "<th>obligation</th><th>verdict</th><th>measured</th><th>needed</th></tr>";
  for (const SchemeReport& r : report.schemes) {
    for (const ObligationResult& result : r.results) {
      const char* verdict = VerdictText(result.verdict);
      // data-scheme carries the same id as the scheme's section, so a row can be matched to it
      // without reading the title. The verdict is both class and text and does not go through E.
      html += "<tr data-scheme=\"" + std::to_string(r.scheme.info.scheme_id) + "\">" +
              Cell(SchemeTitle(r)) + Cell(MarketName(r.scheme.info.market)) + Cell(result.name) +
              "<td class=\"" + verdict + "\">" + verdict + "</td>" + Cell(result.measured) +
              Cell(result.required) + "</tr>";
    }
  }
  return html + "</table>\n";
}

std::string TradingTable(const SchemeReport& r) {
  const TradingMeasures& t = r.trading;
  std::string html = "<table class=\"trading\">";
  // Appends to the captured html, so the order of the calls is the order of the rows. It escapes
  // the label, which is why the labels below are written with a bare ampersand.
  auto row = [&](const std::string& name, const std::string& value) {
    html += "<tr><th>" + E(name) + "</th>" + Cell(value, true) + "</tr>";
  };
  row("fills", std::to_string(t.fills));
  row("contracts traded", std::to_string(t.contracts));
  row("contracts ordered", std::to_string(t.ordered));
  row("fill rate", Pct(t.fill_rate));
  row("traded value", Fixed(t.notional, 2));
  row("P&L marked at mid", Fixed(t.pnl_mid, 2));
  row(t.priced ? "P&L marked at the theoretical price" : "P&L marked at the theoretical price "
                                                          "(no price: at mid)",
      Fixed(t.pnl_theoretical, 2));
  row("realised (average cost)", Fixed(t.realised, 2));
  row("spread captured (against the mid at each fill)", Fixed(t.spread_captured, 2));
  row("inventory gain or loss as prices moved", Fixed(t.inventory_pnl, 2));
  row("fees (the trading back end charges none)", Fixed(t.fees, 2));
  return html + "</table>\n";
}

std::string InventoryTables(const SchemeReport& r) {
  const TradingMeasures& t = r.trading;
  if (t.inventory.empty()) return "<p>No fill: no inventory.</p>\n";
  std::string html =
      "<table class=\"inventory\"><tr><th>option</th><th>bought</th><th>sold</th>"
      "<th>position at the end</th><th>largest position</th><th>realised</th><th>last mid</th></tr>";
  for (const OptionInventory& inv : t.inventory) {
    html += "<tr>" + Cell(inv.option.first) +
            Cell(std::to_string(inv.bought), true) + Cell(std::to_string(inv.sold), true) +
            Cell(std::to_string(inv.position), true) + Cell(std::to_string(inv.peak), true) +
            Cell(Fixed(inv.realised, 2), true) + Cell(Fixed(inv.mark_mid, 4), true) + "</tr>";
  }
  html += "</table>\n";
  if (t.net_greeks.empty()) return html;
  html +=
      "<table class=\"greeks\"><tr><th>underlying</th><th>net delta</th><th>gamma</th>"
      "<th>vega</th><th>theta</th><th>largest delta</th><th>largest vega</th></tr>";
  for (const auto& entry : t.net_greeks) {
    const NetGreeks& n = entry.second;
    // at() throws on a missing key, so each underlying in net_greeks needs its entry in
    // peak_greeks as well.
    const NetGreeks& peak = t.peak_greeks.at(entry.first);
    html += "<tr>" + Cell(entry.first) + Cell(Fixed(n.delta, 2), true) +
            Cell(Fixed(n.gamma, 4), true) + Cell(Fixed(n.vega, 2), true) +
            Cell(Fixed(n.theta, 2), true) + Cell(Fixed(peak.delta, 2), true) +
            Cell(Fixed(peak.vega, 2), true) + "</tr>";
  }
  return html + "</table>\n";
}

std::string Charts(const SchemeReport& r) {
  std::string html;
  const TradingMeasures& t = r.trading;
  const std::string pnl = TimeLineChart(
      "P&L over time", "P&L (from a flat start)",
      {ChartLine{"at mid", t.pnl_mid_series}, ChartLine{"at theoretical", t.pnl_theoretical_series},
       ChartLine{"spread captured", t.spread_series}});
  auto lines_of = [](const std::map<std::string, Series>& series) {
    std::vector<ChartLine> lines;
    for (const auto& entry : series) lines.push_back(ChartLine{entry.first, entry.second});
    return lines;
  };
  const bool traded = t.fills > 0;
  // This sentence does not pass through E, so its ampersand is written as an entity by hand.
  html += traded ? pnl : "<p>No fill: no P&amp;L to draw.</p>\n";
  if (traded) {
    html += TimeLineChart("Inventory over time", "contracts held, all options",
                          {ChartLine{"contracts held", t.gross_inventory_series}});
    const std::string delta_chart = TimeLineChart(
        "Net delta over time, per underlying", "units of the underlying", lines_of(t.delta_series));
    // An empty chart string means nothing was drawn. Only delta gets a sentence in its place;
    // gamma, vega and theta add whatever they return, so the reader is told the reason once.
    html += delta_chart.empty() ? "<p>No Greeks from the pricing service: no delta.</p>\n"
                                : delta_chart;
    html += TimeLineChart("Net gamma over time, per underlying", "per unit of the underlying",
                          lines_of(t.gamma_series));
    html += TimeLineChart("Net vega over time, per underlying", "per volatility point",
                          lines_of(t.vega_series));
    html += TimeLineChart("Net theta over time, per underlying", "per calendar day",
                          lines_of(t.theta_series));
  }
  std::vector<ChartBar> presence, spread;
  for (const OptionQuoting& q : r.quoting.options) {
    const std::string name = q.option.first;
    presence.push_back(ChartBar{name, q.presence * 100.0, false, 0.0});
    // An option without `quoted` set has no median spread to draw and is left out here, though it
    // keeps its presence bar above, even at 0 %.
    if (q.quoted) spread.push_back(ChartBar{name, q.median_spread, true, q.median_cap});
  }
  // Presence is a share of the counted time, so with total_ms at 0 there is nothing to measure
  // against and no chart is made. The threshold is scaled like the bars: a share of 0.8 is passed
  // as 80.
  const std::string presence_chart =
      r.counted.total_ms > 0
          ? BarChart("Two-sided presence per option", "% of the counted time", presence,
                     r.obligations->presence_share * 100.0, "")
          : "";
  html += presence_chart.empty() ? "<p>No counted time: presence not measured.</p>\n"
                                 : presence_chart;
  // Each bar brings its own cap here, so -1.0 stands where the other two bar charts pass a
  // threshold from the obligations.
  const std::string spread_chart =
      BarChart("Quoted spread against its cap (median per option)", "price", spread, -1.0, "cap");
  html += spread_chart.empty() ? "<p>Never quoted on both sides: no spread.</p>\n" : spread_chart;
  std::vector<ChartBar> answers;
  for (const RequestAnswer& a : r.requests.answers) {
    // An unanswered request still has answer_ms at its default of 0 and would be drawn as an
    // instant answer.
    if (!a.answered) continue;
    // The arrival time in the name keeps several requests on one option apart. 2500 ms is drawn as
    // 2.5, in the unit of request_window_s.
    answers.push_back(ChartBar{ClockText(a.request.time_ms) + " " + a.request.option.first,
                               static_cast<double>(a.answer_ms) / 1000.0, false, 0.0});
  }
  const std::string answer_chart = BarChart("Quote-request answer times", "seconds", answers,
                                            r.obligations->request_window_s, "");
  html += answer_chart.empty() ? "<p>No quote request answered on this scheme's options.</p>\n"
                               : answer_chart;
  return html;
}

std::string Breaches(const SchemeReport& r) {
  const QuoteMeasures& q = r.quoting;
  std::string html = "<p>Quoted spread, time-weighted: 10 % " + Fixed(q.spread_p10, 4) +
                     ", median " + Fixed(q.spread_p50, 4) + ", 90 % " + Fixed(q.spread_p90, 4) +
                     ", widest " + Fixed(q.spread_max, 4) + ".</p>\n";
  if (q.worst_breaches.empty()) return html + "<p>No spread above its cap.</p>\n";
  html += "<table class=\"breaches\"><tr><th>option</th><th>from</th><th>for</th><th>spread</th>"
          "<th>cap</th></tr>";
  for (const SpreadBreach& b : q.worst_breaches) {
    // The third column is the length of the breach, not its end: from 5000 to 7500 ms shows as
    // "2.5 s".
    html += "<tr>" + Cell(b.option.first) + Cell(ClockText(b.begin_ms)) +
            Cell(Seconds(b.end_ms - b.begin_ms), true) + Cell(Fixed(b.spread, 4), true) +
            Cell(Fixed(b.cap, 4), true) + "</tr>";
  }
  return html + "</table>\n";
}

std::string Requests(const SchemeReport& r) {
  if (r.requests.answers.empty()) return "";
  std::string html =
      "<table class=\"requests\"><tr><th>arrived</th><th>option</th><th>answered after</th>"
      "<th>held</th><th>within the window</th></tr>";
  for (const RequestAnswer& a : r.requests.answers) {
    // Unlike the answer chart, the table lists unanswered requests too; their flags keep the
    // default false and show as "no".
    html += "<tr>" + Cell(ClockText(a.request.time_ms)) + Cell(a.request.option.first) +
            Cell(a.answered ? Seconds(a.answer_ms) : "not answered", true) +
            Cell(a.held ? "yes" : "no") + Cell(a.in_window ? "yes" : "no") + "</tr>";
  }
  return html + "</table>\n";
}

// Each scheme gets its own table because each has its own obligations pointer, which must not be
// null here.
std::string Thresholds(const RunReportData& report) {
  std::string html = "<h2>Thresholds</h2><p>From " + E(report.obligations_path) + ".</p>";
  for (const SchemeReport& r : report.schemes) {
    html += "<h3>" + E(SchemeTitle(r)) + "</h3><table class=\"thresholds\"><tr><th>setting</th>"
            "<th>value</th><th>source</th></tr>";
    for (const auto& entry : r.obligations->settings) {
      html += "<tr>" + Cell(entry.first) + Cell(entry.second.first) + Cell(entry.second.second) +
              "</tr>";
    }
    html += "</table>";
  }
  return html + "\n";
}

}  // namespace

// The page declares GBK and nothing is converted on the way, so the texts in `report` must already
// be in that encoding.
std::string ReportHtml(const RunReportData& report) {
  const RunJournal& j = report.journal;
  std::string html =
      "<!DOCTYPE html>\n<html><head><meta charset=\"GBK\"><title>Rehearsal report</title><style>";
  // Style and script go in unescaped, since browsers do not decode entities inside these elements.
  // Neither constant may therefore contain the closing tag of its own element.
  html += kStyle;
  html += "</style></head><body>\n<h1>Rehearsal report</h1>\n";
  html += "<p>Run folder " + E(report.run_folder) + "; trading day " +
          std::to_string(j.trading_date) + ", journal from " + ClockText(j.first_ms) + " to " +
          ClockText(j.last_ms) + " (" + Seconds(j.last_ms - j.first_ms) + "); " +
          std::to_string(j.events.size()) + " order events, " + std::to_string(j.requests.size()) +
          " quote requests.</p>\n";
  if (!report.pricing_problem.empty()) {
    html += "<p>No Greeks: " + E(report.pricing_problem) + ".</p>\n";
  }
  html += ObligationsTable(report);
  for (const SchemeReport& r : report.schemes) {
    html += "<section class=\"scheme\" data-scheme=\"" + std::to_string(r.scheme.info.scheme_id) +
            "\"><h2>" + E(SchemeTitle(r)) + "</h2>\n<p>" + E(MarketName(r.scheme.info.market)) +
            ", " + E(RunStrategyName(r.scheme.info.run_strategy)) + "; " +
            std::to_string(r.options.size()) + " options; counted time " +
            Seconds(r.counted.total_ms) +
            (r.counted.whole_run ? " (the run lay outside the trading windows: all of it counts)"
                                 : "") +
            ".</p>\n";
    html += TradingTable(r) + Charts(r) + Breaches(r) + Requests(r) + InventoryTables(r) + "</section>\n";
  }
  html += Thresholds(report);
  // The script stands at the end of the body because it runs as soon as it is parsed. Placed
  // earlier, it would miss the charts that follow it and set data-ready before the page was whole.
  html += "<script>";
  html += kScript;
  html += "</script>\n</body></html>\n";
  return html;
}

}  // namespace report
}  // namespace sim
