// The installation file if-config.xml of a run, in the host's working
// directory:
//
//   <if-config>
//     <db> dbname username password encryptkey </db>
//     <log> loglevel </log>
//     <KxAppServer> TuxedoIp TuxedoPassword </KxAppServer>
//   </if-config>
//
// The password is written in plain text; the plug-in enciphers it in the
// file on first use.  Values are XML-escaped, their bytes kept.
#ifndef SIMULATOR_INSTALLATIONCONFIG_H_
#define SIMULATOR_INSTALLATIONCONFIG_H_

#include <string>

namespace sim {

// The file's name in the working directory.
extern const char kInstallationFileName[];

// The main log's threshold that makes the plug-in write DEBUG records.
constexpr int kLogLevelDebug = 0;

struct InstallationSettings {
  std::string dbname;    // the SQLite file the query library opens
  std::string username;  // the limited account
  std::string password;  // its plain password
  std::string encryptkey;
  int loglevel = kLogLevelDebug;
  std::string tuxedo_address;  // "host:port" of the market-data server
  std::string tuxedo_password;
};

// The file's text.
std::string InstallationConfigText(const InstallationSettings& settings);

// Writes the file at `path`, readable by its owner only.  Returns false
// with a message naming the file.
bool WriteInstallationConfig(const std::string& path, const InstallationSettings& settings,
                             std::string* error);

}  // namespace sim

#endif  // SIMULATOR_INSTALLATIONCONFIG_H_
