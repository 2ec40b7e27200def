/*
 * Produces the host configuration for a simulator run, either written from settings and scheme
 * texts or derived from a user's own file. For a user's file, WriteRunCopyOfUserConfig reads it,
 * has UserHostConfigCopy rewrite paths and database, stores the result and parses that same text
 * into the caller's config. Each step that fails ends the sequence with false.
 */
#include "HostRunConfig.h"

#include <fstream>
#include <sstream>

#include "config/IniText.h"
#include "os/RunFiles.h"
#include "platform/file_system.h"

namespace sim {

namespace {

const char kHostSection[] = "host";
const char kDatabaseKey[] = "database";
// Keys whose values are files relative to the configuration's folder.
const char* const kPathKeys[] = {"plugin", "workdir", "start_params_file", "parameter_file"};

bool IsPathKey(const std::string& key) {
  for (const char* path_key : kPathKeys) {
    if (key == path_key) return true;
  }
  return false;
}

// An empty value stays empty; joining it would turn it into the folder itself.
std::string Absolute(const std::string& folder, const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  return platform::JoinPath(folder, path);
}

}  // namespace

const char kEventLogFile[] = "log/host-events.log";
const char kRunIdentityIp[] = "127.0.0.1";
const char kRunIdentityMac[] = "00-16-3E-00-00-01";
const char kRunIdentityHarddisk[] = "5A1D0001";

std::string HostRunConfigText(const HostRunSettings& settings,
                              const std::vector<std::string>& scheme_texts) {
  std::string text =
      "# A run of vexa-simulator: the host, its working directory and the\n"
      "# schemes it starts.  Run it again with: vexa-host host.ini\n\n"
      "[host]\n";
  text += "plugin = " + settings.plugin + "\n";
  text += "workdir = " + settings.workdir + "\n";
  text += std::string("event_log = ") + kEventLogFile + "\n";
  text += "period_ms = " + std::to_string(settings.period_ms) + "\n";
  text += "cycles = " + std::to_string(settings.cycles) + "\n";
  text += "threads = per-scheme\n";
  // Without a database the key is left out altogether, not written with an empty value.
  if (!settings.database.empty()) {
    text += "# The run's trading database: the order and cancel services place and\n"
            "# cancel the plug-in's orders there, and the simulator fills them.\n";
    text += "database = " + settings.database + "\n";
  }
  text += "\n";
  text += "# What the host's computer-identity service (3303) answers.\n[identity]\n";
  text += std::string("ip = ") + kRunIdentityIp + "\n";
  text += std::string("mac = ") + kRunIdentityMac + "\n";
  text += std::string("harddisk = ") + kRunIdentityHarddisk + "\n";
  for (const std::string& scheme : scheme_texts) {
    text += "\n" + scheme;
    // Ends an unfinished last line, which keeps a blank line between schemes and a newline at the
    // end of the text.
    if (!scheme.empty() && scheme.back() != '\n') text += "\n";
  }
  return text;
}

// Rebuilds the text from the parsed section names, keys and values instead of editing it in place.
// On a parse failure only error is set, and copy keeps its former content.
bool UserHostConfigCopy(const std::string& text, const std::string& source_folder,
                        const std::string& database, std::string* copy, std::string* error) {
  std::vector<host::IniSection> sections;
  int line = 0;
  std::string why;
  if (!host::SplitIniText(text, &sections, &line, &why)) {
    *error = "line " + std::to_string(line) + ": " + why;
    return false;
  }
  std::string out = "# The run's copy of a host configuration of " + source_folder +
                    ": its files made absolute, its trading database the run's.\n";
  // Looked up before anything is copied, because the database entry needs a [host] section to
  // stand in: if the user's text has none, one is put in front of the others.
  bool has_host = false;
  for (const host::IniSection& section : sections) has_host |= section.name == kHostSection;
  if (!has_host) {
    out += std::string("\n[") + kHostSection + "]\n" + kDatabaseKey + " = " + database + "\n";
  }
  for (const host::IniSection& section : sections) {
    out += "\n[" + section.name + "]\n";
    const bool host_section = section.name == kHostSection;
    for (const host::IniEntry& entry : section.entries) {
      // The user's own entry is dropped here and the run's is written after the section's last
      // entry, so the section does not name two databases. A key of this name in another section
      // is copied as it is.
      if (host_section && entry.key == kDatabaseKey) continue;
      // Path keys are recognised in whichever section they occur. With the folder "/etc/x",
      // "plugin = a.so" becomes "plugin = /etc/x/a.so" on POSIX.
      const std::string value =
          IsPathKey(entry.key) ? Absolute(source_folder, entry.value) : entry.value;
      out += entry.key + " = " + value + "\n";
    }
    if (host_section) out += std::string(kDatabaseKey) + " = " + database + "\n";
  }
  *copy = out;
  return true;
}

bool WriteRunCopyOfUserConfig(const std::string& path, const std::string& database,
                              const std::string& copy_path, host::HostConfig* config,
                              std::string* error) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  // Catches a file that could not be opened. An empty file passes, since inserting nothing marks
  // text as failed and not file; it then goes on as an empty configuration.
  if (!file) {
    *error = "cannot read the host configuration " + path;
    return false;
  }
  const std::size_t slash = path.rfind('/');
  // For "/host.ini" the part before the slash is empty, and JoinPath would then leave relative
  // values relative, so the root is named explicitly.
  const std::string source_folder = slash == 0 ? "/" : path.substr(0, slash);
  std::string copy, why;
  if (!UserHostConfigCopy(text.str(), source_folder, database, &copy, &why)) {
    *error = path + ": " + why;
    return false;
  }
  host::ConfigError config_error;
  // Written before it is parsed, so a copy that ParseHostConfig rejects remains at copy_path.
  if (!WritePrivateFile(copy_path, copy, error)) return false;
  // Parses the rewritten text, not the user's, so that config holds the absolute paths and the
  // run's database.
  if (!host::ParseHostConfig(copy, copy_path, config, &config_error)) {
    *error = "the run's copy of " + path + " is no valid host configuration: " +
             config_error.ToString();
    return false;
  }
  return true;
}

}  // namespace sim
