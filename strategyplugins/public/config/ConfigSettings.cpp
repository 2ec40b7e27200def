#include "config/ConfigSettings.h"

#include "common/ResultCodes.h"
#include "config/ConfigFile.h"
#include "config/ConfigKeys.h"
#include "config/ServerType.h"
#include "crypto/PasswordCipher.h"
#include "pvlog/PVLog.h"

namespace {

// The records name the path and the element; the cipher text stays out of
// the log (with the default key it is as good as the password).
const char kWriteFailedFormat[] = "[WriteConfigNode]保存配置文件失败:[%s],[%s]";
const char kReadFailedFormat[] = "[CConfigSettings::ReadFile]打开配置文件失败:[%s]";
const char kDecryptFailedMessage[] =
    "[CConfigSettings::ReadFile]数据库密码密文无法解密";
const char kCannotEncryptMessage[] =
    "[CConfigSettings::ReadFile]数据库密码或密钥过长，未回填密文密码";
// In TUXEDO mode the listener address ends at the first of these.
const char kTuxedoAddressSeparator = ';';

// The last component of a dotted key: the element's own name.
std::string ElementNameOfKey(const std::string& dotted_key) {
  std::string::size_type dot = dotted_key.rfind(kConfigKeySeparator);
  return dot == std::string::npos ? dotted_key : dotted_key.substr(dot + 1);
}

}  // namespace

CConfigSettings::CConfigSettings()
    : openInstrInterval(kDefaultOpenInstrInterval),
      closeInstrInterval(kDefaultCloseInstrInterval),
      tradeInstrInterval(kDefaultTradeInstrInterval),
      serverType(kServerTypeTuxedo),
      encryptkey(DefaultPasswordKey()) {}

ConfigElement* CConfigSettings::FindConfigNode(
    const std::string& dotted_key) const {
  return m_document.FindElement(dotted_key);
}

void CConfigSettings::ReadFile(const std::string& path) {
  try {
    m_path = path;
    if (m_document.LoadFile(path) != kResultOk) {
      pvWriteError(kReadFailedFormat, path.c_str());
      return;
    }
    ReadSettings();
  } catch (...) {
    // Only memory can run out here; what was read so far stays.
    pvWriteError(kReadFailedFormat, path.c_str());
  }
}

void CConfigSettings::ReadSettings() {
  m_document.ReadText(kConfigKeyDbName, &dbname);
  m_document.ReadText(kConfigKeyDbUserName, &username);
  if (m_document.ReadText(kConfigKeyDbEncryptKey, &encryptkey) &&
      encryptkey.empty()) {
    encryptkey = DefaultPasswordKey();
  }
  std::string text;
  if (m_document.ReadText(kConfigKeyDbPassword, &text)) ReadPassword(text);
  if (m_document.ReadText(kConfigKeyTuxedoIp, &TuxedoIp) &&
      serverType == kServerTypeTuxedo) {
    std::string::size_type cut = TuxedoIp.find(kTuxedoAddressSeparator);
    if (cut != std::string::npos) TuxedoIp.erase(cut);
  }
  m_document.ReadText(kConfigKeyTuxedoPassword, &TuxedoPassword);
  ReadInterval(kConfigKeyOpenInstrInterval, &openInstrInterval);
  ReadInterval(kConfigKeyCloseInstrInterval, &closeInstrInterval);
  ReadInterval(kConfigKeyTradeInstrInterval, &tradeInstrInterval);
}

void CConfigSettings::ReadInterval(const char* key, int* interval) const {
  const ConfigElement* element = m_document.FindElement(key);
  if (element == nullptr) return;
  int value = ParseConfigInteger(element->value());
  *interval = value < kMinInstrInterval ? kMinInstrInterval : value;
}

void CConfigSettings::ReadPassword(const std::string& text) {
  if (text.size() >= kCipherPasswordMinLength) {
    // An undecipherable text leaves an empty password: the connection then
    // fails and says so.
    if (!DecryptPassword(text, encryptkey, &password)) {
      pvWriteError("%s", kDecryptFailedMessage);
    }
    return;
  }
  password = text;
  std::string cipher;
  if (!EncryptPassword(password, encryptkey, &cipher)) {
    pvWriteWarn("%s", kCannotEncryptMessage);
    return;
  }
  WriteConfigNode(this, cipher.c_str());
}

CConfigSettings* GetConfigSettings() {
  static CConfigSettings* const settings = [] {
    CConfigSettings* created = new CConfigSettings();
    created->serverType = GetServerType();
    created->ReadFile(ConfigFilePath());
    return created;
  }();
  return settings;
}

bool WriteConfigNode(CConfigSettings* settings, const char* cipher) {
  if (settings == nullptr || cipher == nullptr) return false;
  if (!settings->document().ReplaceElement(kConfigKeyDbPassword, cipher)) {
    return false;
  }
  if (settings->document().SaveFile(settings->path())) return true;
  pvWriteError(kWriteFailedFormat, settings->path().c_str(),
               ElementNameOfKey(kConfigKeyDbPassword).c_str());
  return false;
}
