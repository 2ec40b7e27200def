#include "config/HostConfig.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "config/ConfigPaths.h"
#include "config/IniText.h"
#include "config/ParameterDocument.h"
#include "hostapi/SchemaParameterLayout.h"
#include "text/TextEncoding.h"

namespace host {
namespace {

// Section names.
constexpr const char kHostSection[] = "host";
constexpr const char kIdentitySection[] = "identity";
constexpr const char kSchemeSection[] = "scheme";
constexpr const char kMessageSection[] = "message";
constexpr const char kFaultSection[] = "fault";

// Keys.
constexpr const char kPluginKey[] = "plugin";
constexpr const char kWorkdirKey[] = "workdir";
constexpr const char kEventLogKey[] = "event_log";
constexpr const char kPeriodKey[] = "period_ms";
constexpr const char kCyclesKey[] = "cycles";
constexpr const char kThreadsKey[] = "threads";
constexpr const char kDatabaseKey[] = "database";
constexpr const char kWarningNotionalKey[] = "warning_notional";
constexpr const char kIpKey[] = "ip";
constexpr const char kMacKey[] = "mac";
constexpr const char kHarddiskKey[] = "harddisk";
constexpr const char kTaskKey[] = "task";
constexpr const char kHandleKey[] = "handle";
constexpr const char kSchemeIdKey[] = "scheme_id";
constexpr const char kStartParamsKey[] = "start_params";
constexpr const char kStartParamsFileKey[] = "start_params_file";
constexpr const char kParameterFileKey[] = "parameter_file";
constexpr const char kParameterResultKey[] = "parameter_result";
constexpr const char kErrorCodeKey[] = "error_code";
constexpr const char kErrorMsgKey[] = "error_msg";
// Keys with these two prefixes carry an attribute name in their remainder: "strategy.limit = 5"
// becomes the attribute limit="5" of the strategy element in the parameter document.
constexpr const char kGeneralPrefix[] = "general.";
constexpr const char kStrategyPrefix[] = "strategy.";
constexpr const char kCycleKey[] = "cycle";
constexpr const char kTextKey[] = "text";
constexpr const char kFunctionKey[] = "function";
constexpr const char kCallKey[] = "call";
constexpr const char kResultKey[] = "result";

constexpr const char kThreadsPerScheme[] = "per-scheme";
constexpr const char kThreadsSingle[] = "single";

// A text shorter than the prefix is simply unequal, since compare cuts its range at the end of the
// text. A key that is just the prefix matches too and leaves an empty name for the caller to
// check.
bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Binary mode keeps line breaks as they stand in the file. An empty file counts as read and gives
// "": the failed insertion marks `buffer`, not `in`, and only `in` is tested at the end. When the
// file can't be opened, `text` is left untouched.
bool ReadWholeFile(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  *text = buffer.str();
  return !in.bad();
}

// Reads one section's entries, refusing unknown and repeated keys.
class SectionReader {
 public:
  SectionReader(const std::string& file, const IniSection& section, ConfigError* error)
      : file_(file), section_(section), error_(error) {}

  // Fails on a repeated key, or on a key that `known` does not accept.
  template <typename Known>
  bool CheckKeys(Known known) {
    // Keys are compared whole, prefix included, so "general.x" and "strategy.x" may stand side by
    // side, but two "strategy.x" may not.
    std::set<std::string> seen;
    for (const IniEntry& entry : section_.entries) {
      if (!known(entry.key)) {
        return Fail(entry.line, "unknown key '" + entry.key + "' in [" +
                                    section_.name + "]");
      }
      if (!seen.insert(entry.key).second) {
        return Fail(entry.line, "key '" + entry.key + "' given twice in [" +
                                    section_.name + "]");
      }
    }
    return true;
  }

  // Returns the first match, which is the only one once CheckKeys has passed, so the section
  // readers run CheckKeys first. The pointer leads into the section's own entries and lasts only
  // as long as they do.
  const IniEntry* Find(const char* key) const {
    for (const IniEntry& entry : section_.entries) {
      if (entry.key == key) return &entry;
    }
    return nullptr;
  }

  // An absent key is a success that leaves `*value` alone; this is how the defaults in
  // HostConfig.h survive.
  bool Integer(const char* key, int* value) {
    const IniEntry* entry = Find(key);
    if (entry == nullptr) return true;
    char* end = nullptr;
    // strtol sets errno on overflow but doesn't clear it on success, so an old error would
    // otherwise refuse a good number.
    errno = 0;
    long parsed = std::strtol(entry->value.c_str(), &end, 10);
    // The empty value needs its own test because strtol reads it as 0 and stops at the end of the
    // string. "12x" is refused because parsing stops at 'x'. "3000000000" fails the INT_MAX test
    // where long has 64 bits, and through errno where it has 32.
    if (entry->value.empty() || *end != '\0' || errno != 0 || parsed < INT_MIN ||
        parsed > INT_MAX) {
      return Fail(entry->line, "'" + std::string(key) + "' must be an integer, not '" +
                                   entry->value + "'");
    }
    *value = static_cast<int>(parsed);
    return true;
  }

  // Integer accepts an absent key, so presence has to be checked before it is called.
  bool RequiredInteger(const char* key, int* value) {
    if (Find(key) == nullptr) return Missing(key);
    return Integer(key, value);
  }

  // A text for the plug-in: UTF-8 in the file, GBK in `value`.
  bool GbkText(const char* key, std::string* value) {
    const IniEntry* entry = Find(key);
    if (entry == nullptr) return true;
    return ToGbk(entry->line, entry->value, key, value);
  }

  // `what` serves only the error message. GbkText passes the plain key, while ReadTextFile adds
  // the path of the file whose content failed to convert.
  bool ToGbk(int line, const std::string& utf8, const std::string& what,
             std::string* gbk) {
    if (!ConvertTextStrict(utf8, kUtf8Encoding, kGbkEncoding, gbk)) {
      return Fail(line, "the value of '" + what +
                            "' is not UTF-8 text that code page 936 (GBK) can hold");
    }
    return true;
  }

  // An absent key has no line of its own, so the error points at the section header.
  bool Missing(const char* key) {
    return Fail(section_.line, "[" + section_.name + "] lacks '" + key + "'");
  }

  // Returns false in every case, so that a caller can report and leave in one `return` statement.
  bool Fail(int line, const std::string& message) {
    error_->file = file_;
    error_->line = line;
    error_->message = message;
    return false;
  }

 private:
  // Held by reference, not copied: the path, the section and the error must outlive the reader.
  // ParseHostConfig creates one reader per loop pass and doesn't change the section list
  // meanwhile.
  const std::string& file_;
  const IniSection& section_;
  ConfigError* error_;
};

bool IsOneOf(const std::string& key, std::initializer_list<const char*> keys) {
  for (const char* k : keys) {
    if (key == k) return true;
  }
  return false;
}

bool ReadHostSection(SectionReader& reader, const std::string& base, HostConfig* config) {
  if (!reader.CheckKeys([](const std::string& key) {
        return IsOneOf(key, {kPluginKey, kWorkdirKey, kEventLogKey, kPeriodKey,
                             kCyclesKey, kThreadsKey, kDatabaseKey, kWarningNotionalKey});
      })) {
    return false;
  }
  if (const IniEntry* e = reader.Find(kPluginKey)) {
    if (e->value.empty()) return reader.Fail(e->line, "'plugin' is empty");
    config->plugin_path = ResolveConfigPath(base, e->value);
  }
  if (const IniEntry* e = reader.Find(kWorkdirKey)) {
    config->workdir = ResolveConfigPath(base, e->value.empty() ? "." : e->value);
  }
  if (const IniEntry* e = reader.Find(kEventLogKey)) {
    if (e->value.empty()) return reader.Fail(e->line, "'event_log' is empty");
    config->event_log = ConfigFilePath(e->value);
  }
  if (!reader.Integer(kPeriodKey, &config->period_ms)) return false;
  if (config->period_ms < 0) {
    return reader.Fail(reader.Find(kPeriodKey)->line, "'period_ms' must not be negative");
  }
  if (!reader.Integer(kCyclesKey, &config->cycles)) return false;
  if (config->cycles < 0) {
    return reader.Fail(reader.Find(kCyclesKey)->line,
                       "'cycles' must not be negative (0 runs until stopped)");
  }
  if (const IniEntry* e = reader.Find(kDatabaseKey)) {
    if (e->value.empty()) return reader.Fail(e->line, "'database' is empty");
    config->database = ResolveConfigPath(base, e->value);
    config->database_line = e->line;
  }
  if (const IniEntry* e = reader.Find(kWarningNotionalKey)) {
    char* end = nullptr;
    errno = 0;
    const double notional = std::strtod(e->value.c_str(), &end);
    if (e->value.empty() || *end != '\0' || errno != 0 || !(notional >= 0.0) ||
        notional > 1e15) {
      return reader.Fail(e->line, "'warning_notional' must be a number of 0 or more, not '" +
                                      e->value + "'");
    }
    config->warning_notional = notional;
  }
  if (const IniEntry* e = reader.Find(kThreadsKey)) {
    if (e->value == kThreadsPerScheme) {
      config->threads = ThreadMode::kPerScheme;
    } else if (e->value == kThreadsSingle) {
      config->threads = ThreadMode::kSingle;
    } else {
      return reader.Fail(e->line, "'threads' must be 'per-scheme' or 'single', not '" +
                                      e->value + "'");
    }
  }
  return true;
}

bool ReadIdentitySection(SectionReader& reader, IdentityConfig* identity) {
  if (!reader.CheckKeys([](const std::string& key) {
        return IsOneOf(key, {kIpKey, kMacKey, kHarddiskKey});
      })) {
    return false;
  }
  // Presence is recorded apart from the value, so "ip =" with nothing after it still counts as
  // given and differs from a missing key.
  identity->has_ip = reader.Find(kIpKey) != nullptr;
  identity->has_mac = reader.Find(kMacKey) != nullptr;
  identity->has_harddisk = reader.Find(kHarddiskKey) != nullptr;
  return reader.GbkText(kIpKey, &identity->ip) &&
         reader.GbkText(kMacKey, &identity->mac) &&
         reader.GbkText(kHarddiskKey, &identity->harddisk);
}

// Reads a text file named by `key` (UTF-8) into GBK.
bool ReadTextFile(SectionReader& reader, const IniEntry& entry, const std::string& base,
                  std::string* gbk) {
  // The path is resolved before the empty check because the error message quotes it. Errors carry
  // the line of the key in the configuration file, not a line within the file it names.
  std::string path = ResolveConfigPath(base, entry.value);
  std::string utf8;
  if (entry.value.empty() || !ReadWholeFile(path, &utf8)) {
    return reader.Fail(entry.line, "cannot read the file '" + path + "' named by '" +
                                       entry.key + "'");
  }
  return reader.ToGbk(entry.line, utf8, entry.key + " (" + path + ")", gbk);
}

bool ReadSchemeSection(SectionReader& reader, const IniSection& section,
                       const std::string& base, SchemeConfig* scheme) {
  if (!reader.CheckKeys([](const std::string& key) {
        return IsOneOf(key, {kTaskKey, kHandleKey, kSchemeIdKey, kStartParamsKey,
                             kStartParamsFileKey, kParameterFileKey,
                             kParameterResultKey, kErrorCodeKey, kErrorMsgKey}) ||
               StartsWith(key, kGeneralPrefix) || StartsWith(key, kStrategyPrefix);
      })) {
    return false;
  }
  scheme->line = section.line;
  if (reader.Find(kTaskKey) == nullptr) return reader.Missing(kTaskKey);
  if (!reader.GbkText(kTaskKey, &scheme->task_name)) return false;
  if (scheme->task_name.empty()) {
    return reader.Fail(reader.Find(kTaskKey)->line, "'task' is empty");
  }
  if (!reader.RequiredInteger(kHandleKey, &scheme->handle)) return false;
  if (scheme->handle == 0) {
    return reader.Fail(reader.Find(kHandleKey)->line,
                       "'handle' must not be 0 (the host's own entries use it)");
  }
  if (!reader.RequiredInteger(kSchemeIdKey, &scheme->scheme_id)) return false;
  if (!reader.Integer(kParameterResultKey, &scheme->parameter_result)) return false;

  const IniEntry* start_text = reader.Find(kStartParamsKey);
  const IniEntry* start_file = reader.Find(kStartParamsFileKey);
  if (start_text != nullptr && start_file != nullptr) {
    return reader.Fail(start_file->line,
                       "give either 'start_params' or 'start_params_file', not both");
  }
  if (start_text != nullptr && !reader.GbkText(kStartParamsKey, &scheme->start_params)) {
    return false;
  }
  if (start_text != nullptr) scheme->start_params_line = start_text->line;
  if (const IniEntry* result = reader.Find(kParameterResultKey)) {
    scheme->parameter_result_line = result->line;
  }
  if (start_file != nullptr) {
    scheme->start_params_line = start_file->line;
    scheme->start_params_path = ResolveConfigPath(base, start_file->value);
    if (!ReadTextFile(reader, *start_file, base, &scheme->start_params)) return false;
    // The file's final line break is not part of the text.
    while (!scheme->start_params.empty() &&
           (scheme->start_params.back() == '\n' || scheme->start_params.back() == '\r')) {
      scheme->start_params.pop_back();
    }
  }

  ParameterValues values;
  bool has_values = false;
  bool has_schema_id = false;
  for (const IniEntry& entry : section.entries) {
    if (entry.key == kErrorCodeKey || entry.key == kErrorMsgKey) {
      has_values = true;
      scheme->value_lines[entry.key] = entry.line;
    } else if (StartsWith(entry.key, kGeneralPrefix)) {
      has_values = true;
      std::string name = entry.key.substr(std::char_traits<char>::length(kGeneralPrefix));
      if (!IsGeneralParameterName(name)) {
        return reader.Fail(entry.line, "'" + name + "' is not an attribute of GENERAL_PARAM");
      }
      std::string value;
      if (!reader.ToGbk(entry.line, entry.value, entry.key, &value)) return false;
      values.general.emplace_back(name, value);
      scheme->value_lines[entry.key] = entry.line;
      if (name == hostapi::kGeneralSchemaId) has_schema_id = true;
    } else if (StartsWith(entry.key, kStrategyPrefix)) {
      has_values = true;
      std::string name = entry.key.substr(std::char_traits<char>::length(kStrategyPrefix));
      if (!IsAttributeName(name)) {
        return reader.Fail(entry.line, "'" + name + "' cannot be an attribute name");
      }
      std::string value;
      if (!reader.ToGbk(entry.line, entry.value, entry.key, &value)) return false;
      values.strategy.emplace_back(name, value);
      scheme->value_lines[entry.key] = entry.line;
    }
  }
  if (const IniEntry* file = reader.Find(kParameterFileKey)) {
    if (has_values) {
      return reader.Fail(file->line,
                         "'parameter_file' and parameter values (error_code, error_msg, "
                         "general.*, strategy.*) exclude each other");
    }
    scheme->parameter_line = file->line;
    scheme->parameter_path = ResolveConfigPath(base, file->value);
    return ReadTextFile(reader, *file, base, &scheme->parameter_document);
  }
  if (!reader.Integer(kErrorCodeKey, &values.error_code)) return false;
  if (!reader.GbkText(kErrorMsgKey, &values.error_msg)) return false;
  if (!has_schema_id) {
    values.general.insert(values.general.begin(),
                          {hostapi::kGeneralSchemaId, std::to_string(scheme->scheme_id)});
  }
  scheme->parameter_document = BuildParameterDocument(values);
  return true;
}

// 'text' is optional and defaults to "". An empty task isn't refused here, but it fails in
// ParseHostConfig, because no scheme can have an empty task name.
bool ReadMessageSection(SectionReader& reader, const IniSection& section,
                        MessageConfig* message) {
  if (!reader.CheckKeys([](const std::string& key) {
        return IsOneOf(key, {kTaskKey, kCycleKey, kTextKey});
      })) {
    return false;
  }
  message->line = section.line;
  if (reader.Find(kTaskKey) == nullptr) return reader.Missing(kTaskKey);
  if (!reader.GbkText(kTaskKey, &message->task_name)) return false;
  if (!reader.Integer(kCycleKey, &message->cycle)) return false;
  if (message->cycle < 1) {
    return reader.Fail(reader.Find(kCycleKey)->line,
                       "'cycle' must be 1 or more (1 = before the first Run)");
  }
  return reader.GbkText(kTextKey, &message->text);
}

// Without 'call' the default 0 stays and the fault applies to every call of the function; call = 3
// means the third call only.
bool ReadFaultSection(SectionReader& reader, const IniSection& section, FaultConfig* fault) {
  if (!reader.CheckKeys([](const std::string& key) {
        return IsOneOf(key, {kFunctionKey, kCallKey, kResultKey});
      })) {
    return false;
  }
  fault->line = section.line;
  if (!reader.RequiredInteger(kFunctionKey, &fault->function)) return false;
  if (!reader.Integer(kCallKey, &fault->call)) return false;
  if (fault->call < 0) {
    return reader.Fail(reader.Find(kCallKey)->line,
                       "'call' must be 0 (every call) or the number of the call");
  }
  if (!reader.RequiredInteger(kResultKey, &fault->result)) return false;
  if (fault->result == 0) {
    return reader.Fail(reader.Find(kResultKey)->line,
                       "'result' must not be 0: a fault is a failure");
  }
  return true;
}

}  // namespace

std::string ConfigError::ToString() const {
  if (line > 0) return file + ":" + std::to_string(line) + ": " + message;
  return file + ": " + message;
}

// Starts from a fresh HostConfig, so nothing from an earlier parse remains. On failure `config`
// may hold the sections read up to the problem and shouldn't be used.
bool ParseHostConfig(const std::string& text, const std::string& path,
                     HostConfig* config, ConfigError* error) {
  *config = HostConfig();
  config->file = path;
  const std::string base = FolderOfConfigFile(path);
  // Set before the sections are read, so that it holds when [host] or its 'workdir' is missing;
  // ReadHostSection overwrites it otherwise.
  config->workdir = base;

  std::vector<IniSection> sections;
  int error_line = 0;
  std::string message;
  if (!SplitIniText(text, &sections, &error_line, &message)) {
    *error = ConfigError{path, error_line, message};
    return false;
  }
  bool seen_host = false;
  bool seen_identity = false;
  // Both maps lead from a value already taken to the header line of the scheme that took it, for
  // the duplicate messages below.
  std::map<int, int> handle_lines;
  std::map<std::string, int> task_lines;
  for (const IniSection& section : sections) {
    SectionReader reader(path, section, error);
    if (section.name == kHostSection || section.name == kIdentitySection) {
      // Binding to the matching flag lets one branch enforce "at most once" for both sections. The
      // other kinds may repeat.
      bool& seen = section.name == kHostSection ? seen_host : seen_identity;
      if (seen) return reader.Fail(section.line, "[" + section.name + "] given twice");
      seen = true;
      bool ok = section.name == kHostSection
                    ? ReadHostSection(reader, base, config)
                    : ReadIdentitySection(reader, &config->identity);
      if (!ok) return false;
    } else if (section.name == kSchemeSection) {
      SchemeConfig scheme;
      if (!ReadSchemeSection(reader, section, base, &scheme)) return false;
      auto handle = handle_lines.emplace(scheme.handle, section.line);
      if (!handle.second) {
        return reader.Fail(reader.Find(kHandleKey)->line,
                           "handle " + std::to_string(scheme.handle) +
                               " is already used by the scheme at line " +
                               std::to_string(handle.first->second));
      }
      // Names are compared in GBK, after conversion, while the message quotes the entry's original
      // UTF-8 value.
      auto task = task_lines.emplace(scheme.task_name, section.line);
      if (!task.second) {
        return reader.Fail(reader.Find(kTaskKey)->line,
                           "task '" + reader.Find(kTaskKey)->value +
                               "' is already the task of the scheme at line " +
                               std::to_string(task.first->second));
      }
      config->schemes.push_back(scheme);
    } else if (section.name == kMessageSection) {
      MessageConfig entry;
      if (!ReadMessageSection(reader, section, &entry)) return false;
      // task_lines holds just the schemes read so far, so a message placed above its scheme is
      // refused even if the scheme follows later.
      if (task_lines.count(entry.task_name) == 0) {
        return reader.Fail(reader.Find(kTaskKey)->line,
                           "no [scheme] before this line has the task '" +
                               reader.Find(kTaskKey)->value + "'");
      }
      config->messages.push_back(entry);
    } else if (section.name == kFaultSection) {
      FaultConfig fault;
      if (!ReadFaultSection(reader, section, &fault)) return false;
      config->faults.push_back(fault);
    } else {
      return reader.Fail(section.line, "unknown section [" + section.name +
                                           "] (expected host, identity, scheme, message or fault)");
    }
  }
  if (config->schemes.empty()) {
    *error = ConfigError{path, 0, "no [scheme] section: there is nothing to start"};
    return false;
  }
  return true;
}

bool LoadHostConfig(const std::string& path, HostConfig* config, ConfigError* error) {
  std::string text;
  if (!ReadWholeFile(path, &text)) {
    *error = ConfigError{path, 0, "cannot read the configuration file"};
    return false;
  }
  return ParseHostConfig(text, path, config, error);
}

}  // namespace host
