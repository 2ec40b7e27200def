// The installation's settings from the configuration file, read once per
// process: the database connection, the Tuxedo address and password, and
// the intervals of a sibling module.  A plain database password found in
// the file is enciphered and written back.
#ifndef STRATEGYPLUGINS_PUBLIC_CONFIG_CONFIGSETTINGS_H_
#define STRATEGYPLUGINS_PUBLIC_CONFIG_CONFIGSETTINGS_H_

#include <cstddef>
#include <string>

#include "config/ConfigDocument.h"

class CConfigSettings {
 public:
  // Defaults of the sibling module's intervals, and their lower limit.
  static constexpr int kDefaultOpenInstrInterval = 1500;
  static constexpr int kDefaultCloseInstrInterval = 3000;
  static constexpr int kDefaultTradeInstrInterval = 1500;
  static constexpr int kMinInstrInterval = 500;
  // A password text this long or longer is taken as cipher text.
  static constexpr std::size_t kCipherPasswordMinLength = 32;

  // The defaults: empty texts, the default intervals, server type TUXEDO,
  // the default password key.
  CConfigSettings();
  CConfigSettings(const CConfigSettings&) = delete;
  CConfigSettings& operator=(const CConfigSettings&) = delete;

  // Reads the settings from the file at `path`, which the settings keep as
  // their file path.  REQUIRES: serverType is already decided (it selects
  // how TuxedoIp is read).  A file that cannot be read or parsed leaves
  // every default; a missing key leaves its default.  A plain password is
  // enciphered and written back with WriteConfigNode.
  void ReadFile(const std::string& path);

  // The element reached by `dotted_key` in the document read, or nullptr.
  ConfigElement* FindConfigNode(const std::string& dotted_key) const;

  // The parsed document (kept for the write-back) and the file path.
  ConfigDocument& document() { return m_document; }
  const std::string& path() const { return m_path; }

  std::string dbname;
  std::string username;
  // Plain text after reading.  Never logged.
  std::string password;
  // In TUXEDO mode only the address before the first ';'.
  std::string TuxedoIp;
  // Never logged.
  std::string TuxedoPassword;
  int openInstrInterval;
  int closeInstrInterval;
  int tradeInstrInterval;
  // kServerTypeZeph or kServerTypeTuxedo (ServerType.h).
  int serverType;
  std::string encryptkey;

 private:
  // Reads the keys of the loaded document, in the file's documented order.
  void ReadSettings();
  // Reads one of the intervals: atoi, raised to kMinInstrInterval.
  void ReadInterval(const char* key, int* interval) const;
  // Deciphers a cipher password, or enciphers a plain one and writes it
  // back.
  void ReadPassword(const std::string& text);

  ConfigDocument m_document;
  std::string m_path;
};

// The process-wide settings: on the first call created with their defaults,
// given the server type (GetServerType) and read from the configuration
// file of the current directory.  Later calls return the same object, never
// read again and never destroyed.  Thread-safe first use.
CConfigSettings* GetConfigSettings();

// Replaces the "if-config.db.password" element of `settings`' document by a
// new "password" element holding `cipher`, appended as the last child of
// the same parent, and writes the whole document to the settings' file
// path (RapidXML's default printing, so comments and declarations are
// gone).  Returns true when the file was written; false for a null
// argument, a missing password element (silently) or a failed write
// (logged as an error naming the path and the element, never the cipher).
bool WriteConfigNode(CConfigSettings* settings, const char* cipher);

#endif  // STRATEGYPLUGINS_PUBLIC_CONFIG_CONFIGSETTINGS_H_
