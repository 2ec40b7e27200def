/*
 * Finds the Oracle home, makes sure the orasql file is in place under it, and cuts version texts
 * to comparable form. The functions share no state: each result is handed on by the caller. The
 * home goes from GetOracleHome to PrepareOrasqlFile, and the sqlplus output from GetClientVersion
 * to ClientVersionFromOutput.
 */
#include "dbclient/OracleClient.h"

#include <vector>

#include "dbclient/DbClientMessages.h"
#include "platform/child_process.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "pvlog/PVLog.h"

namespace {

// The number of the file the query library loads, and the numbers tried
// when it is missing, in order.
constexpr int kOrasqlFileNumber = 10;
constexpr int kOrasqlFirstNumber = 9;
constexpr int kOrasqlLastNumber = 13;

const char kBlanks[] = " \t\r\n";

}  // namespace

std::string GetOracleHome() {
  std::string home;
  switch (platform::ReadOracleHome(&home)) {
    case platform::OracleHomeLookup::kFound:
      pvWriteDebug(kMsgOracleHome, home.c_str());
      return home;
    case platform::OracleHomeLookup::kNotConfigured:
      pvWriteDebug("%s", kMsgNoOracleHome);
      return std::string();
    case platform::OracleHomeLookup::kNoSettingsStore:
      break;
  }
  return std::string();
}

std::string OrasqlFilePath(const std::string& home, int number) {
  return platform::NativePath(home + "\\BIN\\orasql" + std::to_string(number) + ".dll");
}

bool PrepareOrasqlFile(const std::string& home) {
  // Without a home the paths would point at the root of the file system.
  if (home.empty()) return false;
  const std::string target = OrasqlFilePath(home, kOrasqlFileNumber);
  // An existing target ends the work here, so it is never overwritten.
  if (platform::FileExists(target)) return true;
  for (int number = kOrasqlFirstNumber; number <= kOrasqlLastNumber; ++number) {
    const std::string source = OrasqlFilePath(home, number);
    // The first source found decides: a failed copy returns false without trying higher numbers.
    if (platform::FileExists(source)) return platform::CopyFileTo(source, target);
  }
  return false;
}

std::string GetClientVersion() {
  std::string output;
  if (!platform::RunAndCaptureOutput({"sqlplus", "-v"}, kClientVersionOutputBytes, &output)) {
    return std::string();
  }
  return output;
}

bool ClientVersionFromOutput(const std::string& output, std::string* version) {
  version->clear();
  if (output.size() <= kClientVersionSearchStart) return false;
  const std::size_t blank = output.find(' ', kClientVersionSearchStart);
  if (blank == std::string::npos) return false;
  *version = TrimBlanks(output.substr(blank, kClientVersionLength));
  return true;
}

std::string ServerVersionFromValue(const std::string& value) {
  return value.substr(0, kServerVersionLength);
}

std::string TrimBlanks(const std::string& text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  // A text of blanks alone must leave here, because substr throws for a start position of npos.
  if (first == std::string::npos) return std::string();
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}
