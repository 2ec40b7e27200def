// One trading session of a desk, run on either target: the host program
// with the real plug-in, the query library and the Tuxedo client, against
// a freshly seeded trading database and a market-data server of its own
// on loopback.  Both targets get the same folder layout and the same
// configuration files:
//
//   <root>/host.ini         the host's configuration (paths written with "\")
//   <root>/desk/            the host's working directory: if-config.xml,
//                           trading.db, log/
//   <root>/oracle/BIN/      the Oracle client stand-ins: orasql11.dll (which
//                           the plug-in copies to orasql10.dll) and sqlplus
//                           (a script printing the client's version)
//   <root>/program/         Windows only: vexa-host.exe with openapi.dll,
//                           qrydll.dll and wtuxws32.dll beside it, and
//                           plugins/vexaautomarketserver.dll
//   <root>/wine/            Windows only: the run's own Wine prefix
//
// Only one side writes the database at a time: the host (and the plug-in
// in it) while it runs, the test before and after.  The market-data server
// quotes its own simulated feed and never opens the database.
#ifndef TESTS_WINDOWS_DESKRUN_H_
#define TESTS_WINDOWS_DESKRUN_H_

#include <cstdint>
#include <string>
#include <vector>

#include "BoundedRun.h"
#include "RunSecrets.h"
#include "WindowsDesk.h"

namespace wintest {

enum class DeskTarget { kLinux, kWindows };

// The programs and libraries of the Linux build.
struct LinuxParts {
  std::string host;          // vexa-host
  std::string plugin;        // libvexaautomarketserver.so
  std::string qrydll_dir;    // folder of libqrydll.so
  std::string wtuxws32_dir;  // folder of libwtuxws32.so
  std::string mdserver;      // vexa-mdserver (serves both targets)
};

// What both targets run alike.
struct DeskScenario {
  sim::RunSecrets secrets;
  std::string host_config;     // the text of host.ini
  std::vector<int> scheme_ids;  // the schemes host.ini starts
  std::uint64_t market_seed = 1;
  int host_timeout_ms = 120000;
};

// Where a finished run left its files.
struct DeskFiles {
  std::string root;
  std::string desk;           // the working directory
  std::string database;       // desk/trading.db
  std::string log_folder;     // desk/log
  std::string event_log;      // desk/log/host-events.log
  std::string installation;   // desk/if-config.xml
  std::string oracle_bin;     // oracle/BIN
};

struct DeskOutcome {
  DeskFiles files;
  sim::RunResult host;             // how the host program ended, and what it printed
  std::string mdserver_console;
};

// The Oracle client's version that the stand-in sqlplus prints, the same as
// the seeded database server's, so the plug-in finds both versions alike.
std::string SqlplusVersionLine();

// The file names under oracle/BIN: the library the plug-in copies and the
// copy it makes.
extern const char kOrasqlSourceFile[];
extern const char kOrasqlCopyFile[];

// Lays out `root` (which must not exist yet), seeds the day, starts the
// market-data server and runs the host of `target` to its end (or to
// `scenario.host_timeout_ms`), then stops the server.  Returns false with
// the reason when the run could not be set up; how the host ended is in
// `outcome->host` either way.
bool RunDesk(const DeskScenario& scenario, DeskTarget target, const LinuxParts& linux_parts,
             const sim::WindowsParts& windows_parts, const std::string& root, DeskOutcome* outcome,
             std::string* error);

}  // namespace wintest

#endif  // TESTS_WINDOWS_DESKRUN_H_
