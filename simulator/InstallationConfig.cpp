/*
 * Builds the run's XML settings file as one string and hands it to the private-file writer. The
 * text is plain concatenation: small helpers wrap a name in tags and put one escaped value on its
 * own indented line, while the section tags around them are opened and closed by hand and so must
 * be kept paired. A failed write is reported through the caller's error string.
 */
#include "InstallationConfig.h"

#include "os/RunFiles.h"
#include "text/XmlText.h"

namespace sim {

const char kInstallationFileName[] = "if-config.xml";

namespace {

// The declaration promises GBK, yet nothing here converts a value, so text outside ASCII has to
// arrive in that encoding already.
const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"GBK\"?>\n";
const char kRootElement[] = "if-config";
const char kDbSection[] = "db";
const char kDbNameElement[] = "dbname";
const char kUserNameElement[] = "username";
const char kPasswordElement[] = "password";
const char kEncryptKeyElement[] = "encryptkey";
const char kLogSection[] = "log";
const char kLogLevelElement[] = "loglevel";
const char kTuxedoSection[] = "KxAppServer";
const char kTuxedoIpElement[] = "TuxedoIp";
const char kTuxedoPasswordElement[] = "TuxedoPassword";

std::string Open(const char* name) { return std::string("<") + name + ">"; }
std::string Close(const char* name) { return std::string("</") + name + ">"; }

// Only the value is escaped, because the names are constants of this file. An empty value still
// gets its pair of tags rather than being left out.
std::string Setting(const char* name, const std::string& value) {
  return "\t\t" + Open(name) + host::EscapeXmlAttribute(value) + Close(name) + "\n";
}

}  // namespace

std::string InstallationConfigText(const InstallationSettings& settings) {
  std::string text = kDeclaration;
  text += Open(kRootElement) + "\n";
  text += "\t" + Open(kDbSection) + "\n";
  text += Setting(kDbNameElement, settings.dbname);
  text += Setting(kUserNameElement, settings.username);
  text += Setting(kPasswordElement, settings.password);
  text += Setting(kEncryptKeyElement, settings.encryptkey);
  text += "\t" + Close(kDbSection) + "\n";
  text += "\t" + Open(kLogSection) + "\n";
  text += Setting(kLogLevelElement, std::to_string(settings.loglevel));
  text += "\t" + Close(kLogSection) + "\n";
  text += "\t" + Open(kTuxedoSection) + "\n";
  text += Setting(kTuxedoIpElement, settings.tuxedo_address);
  text += Setting(kTuxedoPasswordElement, settings.tuxedo_password);
  text += "\t" + Close(kTuxedoSection) + "\n";
  text += Close(kRootElement) + "\n";
  return text;
}

bool WriteInstallationConfig(const std::string& path, const InstallationSettings& settings,
                             std::string* error) {
  return WritePrivateFile(path, InstallationConfigText(settings), error);
}

}  // namespace sim
