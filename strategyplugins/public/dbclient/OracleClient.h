// The installed Oracle client under the query library: its home, its
// orasql file, and the client version that sqlplus reports, with the
// version texts compared at connect time.
#ifndef STRATEGYPLUGINS_PUBLIC_DBCLIENT_ORACLECLIENT_H_
#define STRATEGYPLUGINS_PUBLIC_DBCLIENT_ORACLECLIENT_H_

#include <cstddef>
#include <string>

// Longest output of "sqlplus -v" that is kept.
constexpr std::size_t kClientVersionOutputBytes = 255;
// Characters of the server's version value that are compared.
constexpr std::size_t kServerVersionLength = 8;
// Where the search for the blank before the client version starts, and how
// many characters from that blank make the version.
constexpr std::size_t kClientVersionSearchStart = 10;
constexpr std::size_t kClientVersionLength = 9;

// The Oracle home of the installation (platform::ReadOracleHome), or "".
// Logs debug "ORACLE_HOME环境变量=%s" when found, "未配置ORACLE_HOME环境变量"
// when the settings store holds none; nothing when there is no store.
std::string GetOracleHome();

// The orasql file the query library needs: `home` + "\BIN\orasql10.dll".
// When it is missing, the first of home + "\BIN\orasql<n>.dll" for n = 9,
// 10, 11, 12, 13 that exists is copied to it (a plain file copy).  Nothing
// happens for an empty home.  Returns true when the file exists afterwards.
bool PrepareOrasqlFile(const std::string& home);

// The path of orasql file number `number` under `home` in this target's
// form ("$ORACLE_HOME/BIN/orasql10.dll" on Linux).
std::string OrasqlFilePath(const std::string& home, int number);

// The output of "sqlplus -v" (standard output and error, at most 255
// bytes); "" when the child process cannot be run.
std::string GetClientVersion();

// The client version in the output of "sqlplus -v": the 9 characters from
// the first blank at or after offset 10, without blanks at both ends.
// Returns false (and "") when there is no such blank.
bool ClientVersionFromOutput(const std::string& output, std::string* version);

// The server version compared with the client's: the first 8 characters of
// the value of "select VerSion from v$instance".
std::string ServerVersionFromValue(const std::string& value);

// `text` without blanks (space, tab, CR, LF) at both ends.
std::string TrimBlanks(const std::string& text);

#endif  // STRATEGYPLUGINS_PUBLIC_DBCLIENT_ORACLECLIENT_H_
