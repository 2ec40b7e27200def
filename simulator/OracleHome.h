// The Oracle client of a run, laid out as on the Windows desk: ORACLE_HOME
// with its BIN folder, where sqlplus (sqlplus.cmd for the Windows host)
// answers "sqlplus -v" with the client's version, the same as the trading
// database's server version.
// Without it the plug-in cannot read the client's version and logs the
// versions as differing at every connect.
#ifndef SIMULATOR_ORACLEHOME_H_
#define SIMULATOR_ORACLEHOME_H_

#include <string>

namespace sim {

// The folder of `home` that holds the client's programs.
std::string OracleBinFolder(const std::string& home);

// What sqlplus -v prints: "SQL*Plus: Release <server version> - Production".
std::string SqlplusVersionLine();

// Creates `home` (owner only) and its BIN folder with sqlplus.  Returns false
// with a message.
bool LayOutOracleHome(const std::string& home, std::string* error);

}  // namespace sim

#endif  // SIMULATOR_ORACLEHOME_H_
