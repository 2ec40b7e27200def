#include "dbclient/DbConfig.h"

#include <exception>
#include <utility>

#include "common/ResultCodes.h"
#include "config/ConfigDocument.h"
#include "config/ConfigKeys.h"
#include "crypto/PasswordCipher.h"
#include "dbclient/DbClientMessages.h"
#include "pvlog/PVLog.h"

namespace {

// Why the file could not be taken; logged once by LoadDbConfig.
enum class ConfigOutcome { kOk, kUnreadable, kNotWritten };

// Enciphers the plain password of `document` and writes the file again.
ConfigOutcome WriteBackCipher(ConfigDocument* document, const std::string& path,
                              const DbConnectionSettings& settings, bool key_was_empty) {
  std::string cipher;
  // Too long a password or key cannot be enciphered: it stays plain.
  if (!EncryptPassword(settings.password, settings.encryptkey, &cipher)) return ConfigOutcome::kOk;
  pvWriteDebug("%s", kMsgWritingCipherPassword);
  if (!document->ReplaceElement(kConfigKeyDbPassword, cipher)) return ConfigOutcome::kUnreadable;
  if (key_was_empty) {
    pvWriteDebug("%s", kMsgWritingPasswordKey);
    if (!document->ReplaceElement(kConfigKeyDbEncryptKey, settings.encryptkey)) {
      return ConfigOutcome::kUnreadable;
    }
  }
  if (!document->SaveFile(path)) return ConfigOutcome::kNotWritten;
  return ConfigOutcome::kOk;
}

ConfigOutcome ReadSettings(const std::string& path, DbConnectionSettings* settings) {
  ConfigDocument document;
  if (document.LoadFile(path) != kResultOk) return ConfigOutcome::kUnreadable;
  std::string password_text;
  if (!document.ReadText(kConfigKeyDbName, &settings->dbname) ||
      !document.ReadText(kConfigKeyDbUserName, &settings->username) ||
      !document.ReadText(kConfigKeyDbPassword, &password_text) ||
      !document.ReadText(kConfigKeyDbEncryptKey, &settings->encryptkey)) {
    return ConfigOutcome::kUnreadable;
  }
  const bool key_was_empty = settings->encryptkey.empty();
  if (key_was_empty) settings->encryptkey = DefaultPasswordKey();
  if (password_text.size() >= kDbCipherPasswordMinLength) {
    // A text that does not decipher leaves an empty password; the
    // connection is then refused by the database.
    DecryptPassword(password_text, settings->encryptkey, &settings->password);
    return ConfigOutcome::kOk;
  }
  settings->password = password_text;
  return WriteBackCipher(&document, path, *settings, key_was_empty);
}

}  // namespace

int LoadDbConfig(const std::string& path, DbConnectionSettings* settings) {
  DbConnectionSettings read;
  ConfigOutcome outcome = ConfigOutcome::kUnreadable;
  try {
    outcome = ReadSettings(path, &read);
  } catch (const std::exception&) {
    outcome = ConfigOutcome::kUnreadable;
  }
  switch (outcome) {
    case ConfigOutcome::kOk:
      *settings = std::move(read);
      return kResultOk;
    case ConfigOutcome::kNotWritten:
      pvWriteDebug("%s", kMsgConfigWriteFailed);
      return kResultFailed;
    case ConfigOutcome::kUnreadable:
      break;
  }
  pvWriteError("%s", kMsgConfigFileError);
  return kResultFailed;
}
