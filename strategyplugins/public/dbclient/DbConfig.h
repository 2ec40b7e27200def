// The database client's connection settings and their reading from the
// configuration file, with the write-back that enciphers a plain password
// there on first use.
#ifndef STRATEGYPLUGINS_PUBLIC_DBCLIENT_DBCONFIG_H_
#define STRATEGYPLUGINS_PUBLIC_DBCLIENT_DBCONFIG_H_

#include <cstddef>
#include <string>

// A password text of this many characters or more is cipher text.
constexpr std::size_t kDbCipherPasswordMinLength = 32;

struct DbConnectionSettings {
  std::string dbname;
  std::string username;
  // Always the plain text.  Never logged.
  std::string password;
  // The key text: the file's, or the installation's default key when the
  // file gives none.
  std::string encryptkey;
};

// Reads the four settings under "if-config"/"db" of the file at `path` into
// `settings`.  A password of 32 or more characters is deciphered with the
// key (a text that does not decipher gives an empty password).  A plain one
// that can be enciphered (at most 16 characters, a key of at most 15) is
// written back as the last child "password" of "db", and an empty key as
// the last child "encryptkey" holding the key; the whole file is printed
// again.  Returns kResultOk; kResultFailed after logging error "打开配置文件
// if-config.xml错误！" when the file cannot be read or parsed or an element is
// missing, or debug "打开文件流错误" when the file cannot be written.
// `settings` changes only on success.
int LoadDbConfig(const std::string& path, DbConnectionSettings* settings);

#endif  // STRATEGYPLUGINS_PUBLIC_DBCLIENT_DBCONFIG_H_
