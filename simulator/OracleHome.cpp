#include "OracleHome.h"

#include "os/RunFiles.h"
#include "platform/file_system.h"
#include "tradingdb/TradingSchema.h"

namespace sim {

namespace {

constexpr char kBinFolder[] = "BIN";
constexpr char kSqlplusFile[] = "sqlplus";
constexpr char kSqlplusCommandFile[] = "sqlplus.cmd";

}  // namespace

std::string OracleBinFolder(const std::string& home) {
  return platform::JoinPath(home, kBinFolder);
}

std::string SqlplusVersionLine() {
  return std::string("SQL*Plus: Release ") + tradingdb::kServerVersion + " - Production";
}

bool LayOutOracleHome(const std::string& home, std::string* error) {
  const std::string bin = OracleBinFolder(home);
  return MakeFolders(home, true, error) && MakeFolders(bin, false, error) &&
         WritePrivateProgram(platform::JoinPath(bin, kSqlplusFile),
                             "#!/bin/sh\n# The client's version, as sqlplus -v gives it.\necho '" +
                                 SqlplusVersionLine() + "'\n",
                             error) &&
         WritePrivateFile(platform::JoinPath(bin, kSqlplusCommandFile),
                          "@echo " + SqlplusVersionLine() + "\r\n", error);
}

}  // namespace sim
