// The report of a run folder, made at the end of a run and again on
// demand:
//
//   vexa-simulator report RUNFOLDER [--obligations FILE]
//
// reads the folder's host.ini (the schemes), trading.db (the journal),
// pricing.ini and obligations.ini (or FILE), and writes report.html and
// the journal's CSV files into the folder.  A folder without
// obligations.ini (an older run) gets the shipped one.
#ifndef SIMULATOR_REPORT_REPORTCOMMAND_H_
#define SIMULATOR_REPORT_REPORTCOMMAND_H_

#include <functional>
#include <string>
#include <vector>

#include "report/RunReport.h"

namespace sim {
namespace report {

constexpr const char kReportCommand[] = "report";

extern const char kReportUsage[];

using DisplayText = std::string (*)(const std::string& gbk);

// A text of the system's (GBK) in the encoding of this terminal.
std::string ForTerminal(const std::string& gbk);

// Writes the report files of `folder` with the obligations of
// `obligations_path` ("" = the folder's obligations.ini); `*report`
// receives what was measured.
bool MakeRunReport(const std::string& folder, const std::string& obligations_path,
                   RunReportData* report, std::string* error);

// The obligations lines of the summary (names through `display`) with the
// path of report.html.
std::string ReportLines(const RunReportData& report, DisplayText display);

// Writes the shipped obligations file into `folder` unless one is there.
bool PlaceObligationsFile(const std::string& folder, std::string* error);

// Reads the arguments of a report subcommand from argv[2] on: its run
// folders into *folders and --obligations FILE into *obligations.  Returns
// -1 to go on, or the exit status to return: 0 after printing `usage`
// (--help) or the version, 2 after telling a usage error as `program`.
int ReadReportArguments(int argc, const char* const* argv, const char* program,
                        const char* usage, const std::function<void(const std::string&)>& out,
                        const std::function<void(const std::string&)>& err,
                        std::vector<std::string>* folders, std::string* obligations);

// The subcommand; argv[0] is the program, argv[1] "report".  Returns the
// program's exit status (shared/CommandLine.h: 0, 1 the report could not be
// made, 2 a usage error).
int RunReportCommand(int argc, const char* const* argv,
                     const std::function<void(const std::string&)>& out,
                     const std::function<void(const std::string&)>& err);

}  // namespace report
}  // namespace sim

#endif  // SIMULATOR_REPORT_REPORTCOMMAND_H_
