#include "report/ReportCommand.h"

#include <vector>

#include "RunFolder.h"
#include "config/HostConfig.h"
#include "os/RunFiles.h"
#include "platform/file_system.h"
#include "report/Obligations.h"
#include "report/ReportCsv.h"
#include "report/ReportHtml.h"
#include "report/RunReport.h"
#include "report/SchemeRules.h"
#include "text/TextEncoding.h"

namespace sim {
namespace report {
namespace {

const char kObligationsOption[] = "--obligations";
const char kHelpOption[] = "--help";
constexpr int kStatusOk = 0;
constexpr int kStatusUsage = 1;
constexpr int kStatusFailed = 2;

std::string ForTerminal(const std::string& gbk) {
  static const std::string terminal = host::TerminalEncoding();
  return host::ConvertTextForDisplay(gbk, host::kGbkEncoding, terminal);
}

}  // namespace

const char kReportUsage[] =
    "usage: vexa-simulator report RUNFOLDER [--obligations FILE]\n"
    "  Makes report.html and the journal's CSV files of a run folder again, from\n"
    "  its trading.db, host.ini and pricing.ini, judged by the folder's\n"
    "  obligations.ini or by FILE, and prints the obligations lines.\n";

bool PlaceObligationsFile(const std::string& folder, std::string* error) {
  const std::string path = platform::JoinPath(folder, kObligationsFile);
  if (platform::FileExists(path)) return true;
  return WritePrivateFile(path, ShippedObligationsText(), error);
}

bool MakeRunReport(const std::string& folder, const std::string& obligations_path,
                   RunReportData* made, std::string* error) {
  auto in_folder = [&folder](const std::string& name) { return platform::JoinPath(folder, name); };
  if (obligations_path.empty() && !PlaceObligationsFile(folder, error)) return false;
  ObligationsFile obligations;
  if (!LoadObligations(obligations_path.empty() ? in_folder(kObligationsFile) : obligations_path,
                       &obligations, error)) {
    return false;
  }
  host::HostConfig config;
  host::ConfigError config_error;
  if (!host::LoadHostConfig(in_folder(kHostConfigFile), &config, &config_error)) {
    *error = config_error.ToString();
    return false;
  }
  RunReportData& report = *made;
  if (!BuildRunReport(in_folder(kDatabaseFile), in_folder(kPricingFile),
                      SchemeRulesOfHostConfig(config), obligations, &report, error)) {
    return false;
  }
  report.run_folder = folder;
  if (!WritePrivateFile(in_folder(kReportHtmlFile), ReportHtml(report), error)) return false;
  return ForEachJournalCsv(report.journal,
                           [&](const std::string& name, const std::string& content) {
                             return WritePrivateFile(in_folder(name), content, error);
                           });
}

std::string ReportLines(const RunReportData& report, DisplayText display) {
  return ObligationLines(report, display) + "  report:          " +
         platform::JoinPath(report.run_folder, kReportHtmlFile) + "\n";
}

int RunReportCommand(int argc, const char* const* argv,
                     const std::function<void(const std::string&)>& out,
                     const std::function<void(const std::string&)>& err) {
  std::string folder, obligations;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == kHelpOption) {
      out(kReportUsage);
      return kStatusOk;
    }
    if (arg == kObligationsOption) {
      if (i + 1 >= argc) {
        err(std::string("vexa-simulator report: ") + kObligationsOption + " needs a file\n" +
            kReportUsage);
        return kStatusUsage;
      }
      obligations = argv[++i];
      continue;
    }
    if (!arg.empty() && arg[0] == '-') {
      err("vexa-simulator report: unknown option " + arg + "\n" + kReportUsage);
      return kStatusUsage;
    }
    if (!folder.empty()) {
      err("vexa-simulator report: one run folder only\n" + std::string(kReportUsage));
      return kStatusUsage;
    }
    folder = arg;
  }
  if (folder.empty()) {
    err("vexa-simulator report: no run folder\n" + std::string(kReportUsage));
    return kStatusUsage;
  }
  if (!IsFolder(folder)) {
    err("vexa-simulator report: no folder " + folder + "\n");
    return kStatusFailed;
  }
  RunReportData report;
  std::string error;
  if (!MakeRunReport(folder, obligations, &report, &error)) {
    err("vexa-simulator report: " + error + "\n");
    return kStatusFailed;
  }
  out(ReportLines(report, ForTerminal));
  return kStatusOk;
}

}  // namespace report
}  // namespace sim
