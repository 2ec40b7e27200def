/*
 * Turns a finished run's report into the summary text, built as one string and returned, with no
 * output of its own. FormatSummary fixes the order of the sections and hands the same growing
 * string to the Append helpers, each of which adds whole lines ending in a newline. The caller's
 * `display` function is applied to task names, report codes and event titles before they enter the
 * text. When the database could not be read, the figures drawn from it are left out, while cycles,
 * market, event log, files and resources are still reported.
 */
#include "SummaryReport.h"

#include <cstdio>

#include <algorithm>

namespace sim {

const char kSummaryHeading[] = "== Run summary ==";
const char kSchemesHeading[] = "-- Schemes --";
const char kMarketHeading[] = "-- Market --";
const char kEventLogHeading[] = "-- Event log --";
const char kFilesHeading[] = "-- Files --";
const char kResourcesHeading[] = "-- Resources --";
// Introduces the list of failed writes and stands near the top, so that a reader knows the files
// below may hold less than the summary says.
const char kWriteFailuresLine[] =
    "Writes failed during the run (a full disk?): the files named miss what is told here.";
const char kBelowZeroNote[] =
    "(below zero: closing orders beyond the position were accepted and filled)";
const char kNoOrdersLine[] =
    "No order reached the trading database in this run (0 orders placed).";

namespace {

// One line of totals by entry type, without a newline, so callers can put their own label in
// front. The routine and other-type parts appear only when they are above zero, which keeps the
// usual line short.
std::string Counts(const TypeCounts& counts) {
  std::string text = std::to_string(counts.total()) + " entries: '1' success " +
                     std::to_string(counts.success) + ", '2' warning " +
                     std::to_string(counts.warning) + ", '3' failure " +
                     std::to_string(counts.failure);
  if (counts.routine > 0) {
    text += " (alarms " + std::to_string(counts.alarms()) + ", routine " +
            std::to_string(counts.routine) + ": " + kRoutineNoQuoteRequest + ")";
  }
  if (counts.other > 0) text += ", other types " + std::to_string(counts.other);
  return text;
}

// 12,345 KiB as "12.1 MiB (12345 KiB)".
std::string Kibibytes(long long kib) {
  // Large enough for any long long: at most 18 characters for the MiB figure, 20 for the KiB
  // figure and a dozen or so of fixed text.
  char text[64];
  std::snprintf(text, sizeof text, "%.1f MiB (%lld KiB)", static_cast<double>(kib) / 1024.0, kib);
  return text;
}

// The separator goes before every id but the first, so {3, 5, 7} gives "3, 5, 7" and an empty list
// gives an empty text.
std::string JoinIds(const std::vector<int>& ids) {
  std::string text;
  for (std::size_t i = 0; i < ids.size(); ++i) text += (i ? ", " : "") + std::to_string(ids[i]);
  return text;
}

// The change as a suffix with its own leading space: 5 now against 2 at the start gives " (+3)",
// the reverse " (-3)". No change gives an empty text, so callers append the result without a test.
// The plus is added by hand because to_string writes only the minus.
std::string SignedChange(long long now, long long start) {
  if (now == start) return "";
  const long long change = now - start;
  return " (" + std::string(change > 0 ? "+" : "") + std::to_string(change) + ")";
}

void AppendOrders(const SchemeSummary& summary, std::string* out) {
  const OrderCounts& orders = summary.orders;
  std::string account = "combination " + summary.scheme.combi + " on " +
                        MarketName(summary.scheme.market);
  if (!summary.shares_account_with.empty()) {
    std::vector<int> sharing = summary.shares_account_with;
    // The list names the other schemes, so this one's id is put in front, in a copy because the
    // summary is const: scheme 3 with {5, 7} reads "3, 5, 7".
    sharing.insert(sharing.begin(), summary.scheme.scheme_id);
    account += ", shared by schemes " + JoinIds(sharing);
  }
  *out += "    orders of the account (" + account + "): placed " +
          std::to_string(orders.placed) + ", refused " + std::to_string(orders.refused) +
          ", filled " + std::to_string(orders.filled) + ", partly filled " +
          std::to_string(orders.partly_filled) + ", cancelled " +
          std::to_string(orders.cancelled) + ", still working " +
          std::to_string(orders.working) + "\n";
  *out += "      contracts filled " + std::to_string(orders.filled_contracts) +
          "; combined two-sided orders " + std::to_string(orders.combined) + "\n";
}

// The largest change of an option's net position since the start, against
// the run's limit.
void AppendLargestNetChange(const SchemeSummary& summary, int limit, const DisplayText& display,
                            std::string* out) {
  long long largest = 0;
  std::string code;
  for (const PositionLine& line : summary.positions) {
    // Net means long minus short. From long 10, short 3 to long 12, short 8 the net goes from 7 to
    // 4, a change of -3.
    const long long change =
        (line.long_now - line.short_now) - (line.long_start - line.short_start);
    // Sizes are compared without sign, but `largest` keeps its sign for the printed line. The
    // empty `code` lets the first position in even when its change is 0, so that the line can name
    // an option; on a tie the earlier one stays.
    if (code.empty() || (change < 0 ? -change : change) > (largest < 0 ? -largest : largest)) {
      largest = change;
      code = line.report_code;
    }
  }
  // The limit applies in both directions, and a change exactly equal to it still counts as held.
  const long long size = largest < 0 ? -largest : largest;
  *out += "      largest net change since the start: " + std::to_string(largest) +
          (code.empty() ? std::string() : " (" + display(code) + ")") + ", limit " +
          std::to_string(limit) + (size <= limit ? ": held" : ": NOT held") + "\n";
}

void AppendPositions(const SchemeSummary& summary, int limit, const DisplayText& display,
                     std::string* out) {
  if (summary.positions.empty()) {
    *out += "    positions: none\n";
    return;
  }
  *out += "    positions (now, change since the start):\n";
  int shown = 0;
  for (const PositionLine& line : summary.positions) {
    // The test comes before the line is written, so the "more" line appears only when at least one
    // position is really left over; a list of exactly kMaxPositionsShown ends without it.
    if (shown++ == kMaxPositionsShown) {
      *out += "      ... " + std::to_string(summary.positions.size() - kMaxPositionsShown) +
              " more\n";
      break;
    }
    *out += "      " + display(line.report_code) + ": long " + std::to_string(line.long_now) +
            SignedChange(line.long_now, line.long_start) + ", short " +
            std::to_string(line.short_now) + SignedChange(line.short_now, line.short_start);
    if (line.long_now < 0 || line.short_now < 0) *out += std::string(" ") + kBelowZeroNote;
    *out += "\n";
  }
  // Checked over all positions, including those cut from the list above. A limit of zero or less
  // means there is nothing to check against, and the line is left out.
  if (limit > 0) AppendLargestNetChange(summary, limit, display, out);
}

// `summary` must be a reference to an element of report.schemes, not a copy: the search for an
// earlier scheme on the same account recognises its own place by address.
void AppendScheme(const RunReport& report, const SchemeSummary& summary,
                  const DisplayText& display, std::string* out) {
  const SchemeInfo& scheme = summary.scheme;
  *out += "  " + display(scheme.task_name) + " - scheme " + std::to_string(scheme.scheme_id) +
          ", handle " + std::to_string(scheme.handle) + ", " + MarketName(scheme.market) + ", " +
          RunStrategyName(scheme.run_strategy) + "\n";
  const auto cycles = report.cycles.find(scheme.handle);
  *out += "    cycles: " + (cycles == report.cycles.end() ? std::string("unknown") : cycles->second) +
          "\n";
  // Everything inside this block comes from the trading database; the cycles above and the event
  // log below do not depend on it.
  if (report.database_problem.empty()) {
    *out += "    options switched on: " + std::to_string(summary.options_on) + " of " +
            std::to_string(summary.options);
    if (summary.options_on < summary.options) *out += " (the plug-in switched options off)";
    *out += "\n";
    // An account that schemes share is shown once, under the first of them.
    int shown_under = 0;
    // Looks only at schemes printed before this one and keeps the first match. If 3, 5 and 7 share
    // an account, scheme 3 prints the orders, and both 5 and 7 point to 3. Since 0 stands for
    // "none found", scheme ids must not be 0.
    for (const SchemeSummary& other : report.schemes) {
      if (&other == &summary) break;
      for (const int id : summary.shares_account_with) {
        if (other.scheme.scheme_id == id && shown_under == 0) shown_under = id;
      }
    }
    if (shown_under != 0) {
      *out += "    orders and positions: those of scheme " + std::to_string(shown_under) +
              " above (the same account, combination " + scheme.combi + " on " +
              MarketName(scheme.market) + ")\n";
    } else {
      AppendOrders(summary, out);
      AppendPositions(summary, report.position_limit, display, out);
    }
    // This strategy gets the line even at "0 of 0"; the others get it only when requests were
    // counted for them.
    if (scheme.run_strategy == 4 || summary.quote_requests > 0) {
      *out += "    quote requests answered: " + std::to_string(summary.requests_answered) +
              " of " + std::to_string(summary.quote_requests) + "\n";
    }
  }
  // A scheme that logged nothing gets a line of default counts instead of no line. The end test
  // below calls by_handle() again, so both calls must refer to the same map for the comparison to
  // be valid.
  const auto events = report.events.by_handle().find(scheme.handle);
  *out += "    event log: " +
          Counts(events == report.events.by_handle().end() ? TypeCounts() : events->second) + "\n";
}

void AppendMarket(const MarketTally& market, std::string* out) {
  *out += "  fill passes: " + std::to_string(market.passes) + " (" +
          std::to_string(market.fills) + " fills of live orders, " +
          std::to_string(market.contracts) + " contracts traded)\n";
  *out += "  quote requests raised on the financial futures exchange: " +
          std::to_string(market.requests) + "\n";
  // The last problem is quoted only along with a failure count, so a run without failures shows no
  // sign of this line.
  if (market.failed_passes > 0 || market.failed_requests > 0) {
    *out += "  not done: " + std::to_string(market.failed_passes) + " fill passes and " +
            std::to_string(market.failed_requests) +
            " quote requests stored nothing (no order was lost; the market tries again at "
            "its next pass); the last problem: " + market.last_problem + "\n";
  }
}

void AppendTitles(const RunReport& report, const DisplayText& display, std::string* out) {
  // Each entry is turned round to put its count first for sorting, with the type and title behind
  // it.
  std::vector<std::pair<int, std::pair<char, std::string>>> titles;
  for (const auto& entry : report.events.by_title()) titles.push_back({entry.second, entry.first});
  // Highest count first. The stable sort leaves titles with equal counts in the order by_title()
  // gave them, so the same report always prints the same way.
  std::stable_sort(titles.begin(), titles.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  if (titles.empty()) return;
  *out += "  what the plug-in reported, by type and title:\n";
  int shown = 0;
  for (const auto& title : titles) {
    if (shown++ == kMaxTitlesShown) {
      *out += "    ... " + std::to_string(titles.size() - kMaxTitlesShown) + " more titles\n";
      break;
    }
    *out += "    '" + std::string(1, title.second.first) + "' " + display(title.second.second) +
            ": " + std::to_string(title.first) + "\n";
  }
}

// A long run rolls the plug-in's log every few seconds, so a day leaves
// thousands of files: the summary names the first ones and the last, and
// counts those between.
constexpr std::size_t kPluginLogsNamed = 4;

void AppendPluginLogs(const std::vector<std::string>& logs, std::string* out) {
  if (logs.empty()) {
    *out += "  plug-in logs:        none written\n";
    return;
  }
  const auto name = [out](const std::string& log) { *out += "  plug-in log:         " + log + "\n"; };
  if (logs.size() <= kPluginLogsNamed) {
    for (const std::string& log : logs) name(log);
    return;
  }
  // Names all but one of the allowed logs and keeps the last place for the final log. With 10
  // logs, the first 3 are named, "6 more" stands for those between, and the tenth closes the list.
  for (std::size_t i = 0; i + 1 < kPluginLogsNamed; ++i) name(logs[i]);
  *out += "  plug-in logs:        " + std::to_string(logs.size() - kPluginLogsNamed) +
          " more in the same folder, then\n";
  name(logs.back());
}

}  // namespace

// The text starts with an empty line, to stand apart from the progress output before it, and ends
// with a newline.
std::string FormatSummary(const RunReport& report, const DisplayText& display) {
  std::string out = std::string("\n") + kSummaryHeading + "\n";
  out += report.outcome + "\n";
  if (!report.write_failures.empty()) {
    out += std::string(kWriteFailuresLine) + "\n";
    for (const std::string& line : report.write_failures) out += "  " + line + "\n";
  }
  if (!report.database_problem.empty()) {
    out += "The trading database could not be read: " + report.database_problem + "\n";
  } else {
    // Only whether these sums are zero matters, so orders counted under more than one scheme of a
    // shared account would not change the result. A report without schemes also gets the no-orders
    // line.
    int placed = 0, combined = 0;
    for (const SchemeSummary& scheme : report.schemes) {
      placed += scheme.orders.placed;
      combined += scheme.orders.combined;
    }
    if (placed == 0 && combined == 0) out += std::string(kNoOrdersLine) + "\n";
  }
  out += std::string("\n") + kSchemesHeading + "\n";
  for (const SchemeSummary& scheme : report.schemes) AppendScheme(report, scheme, display, &out);
  // Added just as it is, so it must bring its own indentation and final newline; when empty it
  // leaves no trace.
  out += report.pace;
  out += std::string("\n") + kMarketHeading + "\n";
  AppendMarket(report.market, &out);
  out += std::string("\n") + kEventLogHeading + "\n";
  out += "  plug-in: " + Counts(report.events.plugin()) + "\n";
  out += "  host:    " + Counts(report.events.host()) + "\n";
  AppendTitles(report, display, &out);
  const RunFilesReport& files = report.files;
  out += std::string("\n") + kFilesHeading + "\n";
  out += "  run folder:          " + files.run_folder + "\n";
  // When the user supplied a configuration, both paths are given, since the host ran with the
  // run's copy.
  out += "  host configuration:  " +
         (files.user_host_config.empty()
              ? files.host_config
              : files.user_host_config + " (the run's copy: " + files.host_config + ")") +
         "\n";
  out += "  installation file:   " + files.installation_file + "\n";
  out += "  trading database:    " + files.database + "\n";
  out += "  event log:           " + files.event_log + "\n";
  AppendPluginLogs(files.plugin_logs, &out);
  out += "  host console:        " + files.host_console + "\n";
  out += "  market-data console: " + files.mdserver_console + "\n";
  out += std::string("\n") + kResourcesHeading + "\n";
  // A negative value marks a peak that was never obtained; zero would be printed as a real
  // measurement.
  const long long peak = report.resources.host_peak_rss_kib;
  out += "  host peak RSS:       " +
         (peak >= 0 ? Kibibytes(peak) : std::string("not known (the host was not reaped)")) + "\n";
  return out;
}

}  // namespace sim
