// The summary printed at the end of a run: what happened, per scheme, in
// the event log, and where the files are.  Texts of the system (task
// names, codes, event titles) are GBK and go through `display`, which
// turns them into the terminal's encoding.
#ifndef SIMULATOR_SUMMARYREPORT_H_
#define SIMULATOR_SUMMARYREPORT_H_

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "EventLogTally.h"
#include "MarketSide.h"
#include "RunSummary.h"

namespace sim {

// Section headings, as the tests and the desk's scripts look for them.
extern const char kSummaryHeading[];
extern const char kSchemesHeading[];
extern const char kMarketHeading[];
extern const char kEventLogHeading[];
extern const char kFilesHeading[];
extern const char kResourcesHeading[];
extern const char kWriteFailuresLine[];
// The note after a position that went below zero.
extern const char kBelowZeroNote[];
// The line of a run in which no order reached the database.
extern const char kNoOrdersLine[];

// Shown per type and title at most this many times, the most frequent first.
constexpr int kMaxTitlesShown = 10;
constexpr int kMaxPositionsShown = 12;

struct RunFilesReport {
  std::string run_folder;
  std::string host_config;       // the file the host read
  std::string user_host_config;  // the user's configuration it was copied from, or ""
  std::string installation_file;
  std::string database;
  std::string event_log;
  std::string host_console;
  std::string mdserver_console;
  std::vector<std::string> plugin_logs;
};

// What the run's processes used.
struct RunResourcesReport {
  // The host process's peak resident set in KiB (it holds the plug-in, its
  // database client and the host's back end); -1 when not known.
  long long host_peak_rss_kib = -1;
};

struct RunReport {
  std::string outcome;                     // one line: how the run ended
  std::map<int, std::string> cycles;       // by host handle
  std::vector<SchemeSummary> schemes;
  std::string database_problem;            // why the database could not be read, or ""
  std::vector<std::string> write_failures; // what the host's console told of failed writes
  MarketTally market;                      // the market's fills and quote requests
  EventLogTally events;
  RunFilesReport files;
  RunResourcesReport resources;
  std::string pace;                        // the "-- Pace --" lines, or ""
  // The net position limit per option of a run with risk limits (counted
  // from the day's start); 0: a run without, and no line of it.
  int position_limit = 0;
};

using DisplayText = std::function<std::string(const std::string& gbk)>;

std::string FormatSummary(const RunReport& report, const DisplayText& display);

}  // namespace sim

#endif  // SIMULATOR_SUMMARYREPORT_H_
