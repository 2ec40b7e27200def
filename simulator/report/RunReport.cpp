/*
 * Builds the report data of one run and renders its obligation lines for the terminal.
 * BuildRunReport reads the journal, prices the traded options and cuts the quotes into segments
 * once, then measures each scheme on that shared input and has JudgeScheme turn the measures into
 * verdicts. An unreadable journal stops the build, while a pricing failure is recorded and the
 * report goes on without Greeks. ObligationLines measures nothing itself, so it needs the data of
 * a successful build.
 */
#include "report/RunReport.h"

#include <cstdio>
#include <set>

#include "report/PricingGreeks.h"
#include "report/QuoteSegments.h"

namespace sim {
namespace report {
namespace {

std::string Percent(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %%", share * 100.0);
  return text;
}

// A dash stands for a share of nothing, which also keeps the division off zero. 7200 of 8000 gives
// 0.9 and prints as "90.0 %".
std::string Share(std::int64_t part, std::int64_t whole) {
  return whole > 0 ? Percent(static_cast<double>(part) / static_cast<double>(whole)) : "-";
}

// The margin of 1e-9 passes a share that rounding left a hair below its threshold. When
// `measurable` is false the share is ignored, so callers can hand in a plain 0.
Verdict Judge(bool measurable, double share, double threshold) {
  if (!measurable) return Verdict::kNotApplicable;
  return share + 1e-9 >= threshold ? Verdict::kPass : Verdict::kFail;
}

// Works only from what `r` already holds: the obligations pointer must be set and the options,
// counted time, quoting and request measures filled in before the call.
void JudgeScheme(SchemeReport* r) {
  const Obligations& o = *r->obligations;
  const QuoteMeasures& q = r->quoting;
  // Without counted time or without options, presence is n/a rather than a failure.
  const bool timed = r->counted.total_ms > 0 && !r->options.empty();
  const int options = static_cast<int>(r->options.size());
  ObligationResult presence;
  presence.name = "presence";
  // 18 options meeting presence out of 20 give 0.9, which passes an options_share of 0.9 and fails
  // one of 0.95.
  presence.verdict = Judge(timed,
                           options > 0 ? static_cast<double>(q.options_meeting_presence) / options : 0,
                           o.options_share);
  presence.measured = std::to_string(q.options_meeting_presence) + " of " +
                      std::to_string(options) + " options two-sided " + ">= " +
                      Percent(o.presence_share) + " of the time";
  presence.required = Percent(o.options_share) + " of the options";
  // An obligation on a share of the two-sided time.
  auto of_two_sided = [&](const char* name, std::int64_t part, double threshold,
                          const std::string& what) {
    ObligationResult result;
    result.name = name;
    // The base is the two-sided time, not the counted time. With none, the verdict is n/a and
    // Share prints a dash.
    result.verdict = Judge(q.two_sided_ms > 0,
                           q.two_sided_ms > 0 ? static_cast<double>(part) /
                                                    static_cast<double>(q.two_sided_ms)
                                              : 0.0,
                           threshold);
    result.measured = Share(part, q.two_sided_ms) + " of two-sided time " + what;
    result.required = Percent(threshold);
    return result;
  };
  const ObligationResult spread =
      of_two_sided("spread", q.within_cap_ms, o.spread_share, "within the cap");
  const ObligationResult size = of_two_sided(
      "size", q.sized_ms, o.size_share, "with " + std::to_string(o.min_size) + "+ a side");
  ObligationResult requests;
  requests.name = "quote requests";
  const int asked = static_cast<int>(r->requests.answers.size());
  // A scheme that was asked for no quotes gets n/a, not a failure.
  requests.verdict =
      Judge(asked > 0, asked > 0 ? static_cast<double>(r->requests.met) / asked : 0.0,
            o.request_share);
  char window[64];
  std::snprintf(window, sizeof window, " within %g s, held %g s", o.request_window_s,
                o.request_hold_s);
  requests.measured = std::to_string(r->requests.met) + " of " + std::to_string(asked) +
                      " answered" + window;
  requests.required = Percent(o.request_share) + " of the requests";
  // ObligationLines prints the results in this order.
  r->results = {presence, spread, size, requests};
}

}  // namespace

const char* VerdictText(Verdict verdict) {
  switch (verdict) {
    case Verdict::kPass: return "PASS";
    case Verdict::kFail: return "FAIL";
    case Verdict::kNotApplicable: break;
  }
  return "n/a";
}

bool BuildRunReport(const std::string& database, const std::string& pricing_file,
                    const std::vector<SchemeRules>& schemes, const ObligationsFile& obligations,
                    RunReportData* report, std::string* error) {
  // Filled locally and moved out at the end, so a failed read leaves `*report` as the caller had
  // it.
  RunReportData built;
  built.obligations_path = obligations.path;
  // A shared copy on the heap: the schemes' obligations pointers set below stay valid when `built`
  // is moved, and do not depend on the caller's object.
  built.obligations = std::make_shared<const ObligationsFile>(obligations);
  if (!ReadRunJournal(database, &built.journal, error)) return false;
  const RunJournal& journal = built.journal;
  // The Greeks of every option a scheme of the run trades.
  std::set<std::string> codes;
  // The set keeps an option traded by several schemes from being priced twice. Options without
  // terms in the journal have no code to price and are left out.
  for (const SchemeRules& scheme : schemes) {
    const auto options = journal.scheme_options.find(scheme.info.scheme_id);
    if (options == journal.scheme_options.end()) continue;
    for (const OptionKey& key : options->second) {
      const auto info = journal.options.find(key);
      if (info != journal.options.end()) codes.insert(info->second.inter_code);
    }
  }
  std::map<std::string, OptionGreeks> greeks;
  std::string pricing_error;
  // Not fatal: the reason is kept for the report, and any partial result is dropped so that
  // MeasureTrading sees an empty map and marks the scheme as not priced.
  if (!PriceOptions(database, pricing_file, std::vector<std::string>(codes.begin(), codes.end()),
                    &greeks, &pricing_error)) {
    built.pricing_problem = pricing_error;
    greeks.clear();
  }
  const auto segments = BuildQuoteSegments(journal, journal.last_ms);
  for (const SchemeRules& scheme : schemes) {
    SchemeReport r;
    r.scheme = scheme;
    r.obligations = &built.obligations->For(scheme.info.market);
    r.counted = CountedTimeOf(*r.obligations, journal.first_ms, journal.last_ms);
    const auto options = journal.scheme_options.find(scheme.info.scheme_id);
    // A scheme without options in the journal still gets its report, with an empty list.
    if (options != journal.scheme_options.end()) r.options = options->second;
    r.quoting = MeasureQuoting(scheme, r.options, journal, segments, r.counted, *r.obligations);
    r.requests =
        MeasureRequests(scheme.info.scheme_id, r.options, journal, segments, r.counted,
                        *r.obligations);
    r.trading = MeasureTrading(scheme.info.scheme_id, journal, greeks);
    // Comes after all the measures, which it reads, and before `r` is moved away.
    JudgeScheme(&r);
    built.schemes.push_back(std::move(r));
  }
  *report = std::move(built);
  return true;
}

std::string ObligationLines(const RunReportData& report,
                            std::string (*display)(const std::string&)) {
  std::string out = "\n-- Obligations --\n";
  for (const SchemeReport& r : report.schemes) {
    out += "  " + display(r.scheme.info.task_name) + " (scheme " +
           std::to_string(r.scheme.info.scheme_id) + ")";
    if (r.counted.whole_run) out += ", the run lay outside the trading windows: all of it counts";
    out += "\n";
    for (const ObligationResult& result : r.results) {
      char name[32];
      // The widths keep the columns aligned: "quote requests:" fills its 15 places exactly, and
      // the whole prefix is 26 characters, within the buffer.
      std::snprintf(name, sizeof name, "    %-15s %-4s  ", (result.name + ":").c_str(),
                    VerdictText(result.verdict));
      out += name + result.measured + " (needed: " + result.required + ")\n";
    }
    char pnl[160];
    std::snprintf(pnl, sizeof pnl,
                  "    P&L at mid %.2f (spread captured %.2f, inventory %.2f), %d fills, %lld "
                  "contracts\n",
                  r.trading.pnl_mid, r.trading.spread_captured, r.trading.inventory_pnl,
                  r.trading.fills, static_cast<long long>(r.trading.contracts));
    out += pnl;
  }
  out += "  thresholds from " + report.obligations_path + "\n";
  return out;
}

}  // namespace report
}  // namespace sim
