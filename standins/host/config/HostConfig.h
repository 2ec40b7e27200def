// The host program's configuration: the plug-in to load, the working
// directory, how the schemes run, the answers of the computer-identity
// service, the schemes to start and the messages to deliver.  The file is
// INI-like UTF-8 text (see examples/); texts meant for the plug-in are
// converted to GBK when the file is read.
#ifndef STANDINS_HOST_CONFIG_HOSTCONFIG_H_
#define STANDINS_HOST_CONFIG_HOSTCONFIG_H_

#include <map>
#include <string>
#include <vector>

namespace host {

enum class ThreadMode {
  kPerScheme,  // each scheme runs its cycles on its own thread
  kSingle,     // all schemes take turns on the host's main thread
};

struct SchemeConfig {
  int line = 0;                    // line of the [scheme] header
  std::string task_name;           // GBK
  int handle = 0;                  // host handle, non-zero and unique
  int scheme_id = 0;
  std::string start_params;        // GBK
  std::string parameter_document;  // GBK, read from a file or built
  int parameter_result = 0;        // what PvGetSchemaParameter returns
  // Where the values were written, so that a check can name the line.
  int start_params_line = 0;       // line of start_params or start_params_file
  std::string start_params_path;   // the start_params_file read; "" = this file
  int parameter_result_line = 0;   // 0 when not given
  std::string parameter_path;      // the parameter_file read; "" = built here
  int parameter_line = 0;          // line of parameter_file, when given
  std::map<std::string, int> value_lines;  // "general.X", "strategy.X", "error_code"
};

struct MessageConfig {
  int line = 0;
  std::string task_name;  // GBK; names a configured scheme
  int cycle = 1;          // delivered before this Run (1 = the first)
  std::string text;       // GBK
};

// A call of a back-end service that fails on purpose.
struct FaultConfig {
  int line = 0;
  int function = 0;
  int call = 0;    // counted from 1 per function; 0 = every call
  int result = 0;  // non-zero; what InvokeService returns
};

// Values of the computer-identity answer that replace the machine's.
struct IdentityConfig {
  bool has_ip = false;
  bool has_mac = false;
  bool has_harddisk = false;
  std::string ip;
  std::string mac;
  std::string harddisk;
};

struct HostConfig {
  std::string file;         // the configuration file as given
  std::string plugin_path;  // relative paths resolved against the file's folder
  std::string workdir;      // likewise; "" = the folder of the file
  std::string event_log = "log/host-events.log";  // relative to workdir
  int period_ms = 1000;     // between two cycles of a scheme
  int cycles = 0;           // per scheme; 0 = until stopped
  ThreadMode threads = ThreadMode::kPerScheme;
  // The SQLite trading database of the order and cancel services (resolved
  // like plugin_path); "" = none, those services refuse every call.
  std::string database;
  int database_line = 0;    // line of 'database', 0 when not given
  // An order leg above this notional (price x amount x multiple) is
  // accepted with the warning flag; 0 = no warnings.
  double warning_notional = 0.0;
  IdentityConfig identity;
  std::vector<SchemeConfig> schemes;
  std::vector<MessageConfig> messages;
  std::vector<FaultConfig> faults;
};

// Where and why a configuration was refused.
struct ConfigError {
  std::string file;
  int line = 0;  // 0 when the error concerns the whole file
  std::string message;

  // "file:line: message" (or "file: message").
  std::string ToString() const;
};

// Reads and checks the configuration file `path`.  Returns false and fills
// `error` on the first problem found.
bool LoadHostConfig(const std::string& path, HostConfig* config, ConfigError* error);

// The same for a text already read; `path` names it in errors and its
// folder resolves relative paths.
bool ParseHostConfig(const std::string& text, const std::string& path,
                     HostConfig* config, ConfigError* error);

}  // namespace host

#endif  // STANDINS_HOST_CONFIG_HOSTCONFIG_H_
