/*
 * Makes the report of a run folder and offers it as a subcommand. The arguments are read first,
 * then the folder is checked, and MakeRunReport loads the obligations and the host settings,
 * measures the run and writes the files. Failures come back as false with an error text, which
 * only the subcommand turns into a message and an exit status. The output goes through the two
 * functions the caller passes in, one for results and one for errors.
 */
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
#include "shared/CommandLine.h"
#include "text/TextEncoding.h"

namespace sim {
namespace report {
namespace {

const char kObligationsOption[] = "--obligations";
const char kProgram[] = "vexa-simulator report";

}  // namespace

std::string ForTerminal(const std::string& gbk) {
  // The terminal's encoding is asked for once, at the first call, and kept for the rest of the
  // program.
  static const std::string terminal = host::TerminalEncoding();
  return host::ConvertTextForDisplay(gbk, host::kGbkEncoding, terminal);
}

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be visible in this source file alone.
const char kReportUsage[] =
    "usage: vexa-simulator report RUNFOLDER [options]\n"
    "Makes report.html and the journal's CSV files of a run folder again, from\n"
    "its trading.db, host.ini and pricing.ini, and prints the obligations lines.\n"
    "  --obligations FILE the thresholds to judge by (default: the folder's\n"
    "                     obligations.ini; the shipped one when it has none)\n"
    "  -h, --help         this text\n"
    "  --version          the program's version\n"
    "Exit status: 0 the report was made; 1 it could not be made; 2 a usage error.\n";

bool PlaceObligationsFile(const std::string& folder, std::string* error) {
  const std::string path = platform::JoinPath(folder, kObligationsFile);
  // A file already there stays as it is, so thresholds edited by hand survive when the report is
  // made again.
  if (platform::FileExists(path)) return true;
  return WritePrivateFile(path, ShippedObligationsText(), error);
}

bool MakeRunReport(const std::string& folder, const std::string& obligations_path,
                   RunReportData* made, std::string* error) {
  auto in_folder = [&folder](const std::string& name) { return platform::JoinPath(folder, name); };
  // Only needed when the folder's own file is to be used; with a path given, nothing is placed in
  // the folder.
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
  // Has to be set before the summary is formed, since ReportLines builds the path of report.html
  // from it.
  report.run_folder = folder;
  // Written only after all input has been loaded and measured, so a folder with unreadable input
  // keeps its earlier report.html. If a CSV file fails afterwards, the new report.html and the CSV
  // files before it remain.
  if (!WritePrivateFile(in_folder(kReportHtmlFile), ReportHtml(report), error)) return false;
  return ForEachJournalCsv(report.journal,
                           [&](const std::string& name, const std::string& content) {
                             return WritePrivateFile(in_folder(name), content, error);
                           });
}

// Needs a report filled by MakeRunReport. The display function is applied to the obligations lines
// only; the folder path is added as it stands.
std::string ReportLines(const RunReportData& report, DisplayText display) {
  return ObligationLines(report, display) + "  report:          " +
         platform::JoinPath(report.run_folder, kReportHtmlFile) + "\n";
}

int ReadReportArguments(int argc, const char* const* argv, const char* program,
                        const char* usage, const std::function<void(const std::string&)>& out,
                        const std::function<void(const std::string&)>& err,
                        std::vector<std::string>* folders, std::string* obligations) {
  auto usage_error = [&](const std::string& problem) {
    err(std::string(program) + ": " + problem + "\n" + usage);
    return cli::kExitUsage;
  };
  // Arguments count from left to right and the first one that settles the outcome wins: --help
  // before an unknown option prints the usage with status 0, after it the usage error comes first.
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (cli::IsHelpOption(arg)) {
      out(usage);
      return cli::kExitOk;
    }
    if (cli::IsVersionOption(arg)) {
      out(cli::VersionText("vexa-simulator"));
      return cli::kExitOk;
    }
    if (arg == kObligationsOption) {
      if (i + 1 >= argc) return usage_error(std::string(kObligationsOption) + " needs a file");
      *obligations = argv[++i];
      continue;
    }
    // A single "-" is refused as well. An empty argument passes and is stored as a folder name,
    // which RunReportCommand then turns down.
    if (!arg.empty() && arg[0] == '-') return usage_error(cli::UnknownOption(arg));
    folders->push_back(arg);
  }
  // Negative so that it can't be mistaken for an exit status; the caller goes on only below 0.
  return -1;
}

int RunReportCommand(int argc, const char* const* argv,
                     const std::function<void(const std::string&)>& out,
                     const std::function<void(const std::string&)>& err) {
  auto usage_error = [&](const std::string& problem) {
    err(std::string(kProgram) + ": " + problem + "\n" + kReportUsage);
    return cli::kExitUsage;
  };
  std::vector<std::string> folders;
  std::string obligations;
  const int read = ReadReportArguments(argc, argv, kProgram, kReportUsage, out, err, &folders,
                                       &obligations);
  if (read >= 0) return read;
  // The reader accepts any number of folders; the limit to one belongs to this subcommand.
  if (folders.size() > 1) return usage_error("one run folder only");
  const std::string folder = folders.empty() ? std::string() : folders[0];
  if (folder.empty()) return usage_error("no run folder");
  // Checked first, so a mistyped name gets a plain message and nothing is written.
  if (!IsFolder(folder)) {
    err(std::string(kProgram) + ": no folder " + folder + "\n");
    return cli::kExitFailure;
  }
  RunReportData report;
  std::string error;
  if (!MakeRunReport(folder, obligations, &report, &error)) {
    err(std::string(kProgram) + ": " + error + "\n");
    return cli::kExitFailure;
  }
  out(ReportLines(report, ForTerminal));
  return cli::kExitOk;
}

}  // namespace report
}  // namespace sim
