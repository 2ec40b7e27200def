// The settings of the configuration file, named by their dotted path from
// the root element (exact, case-sensitive element names).
#ifndef STRATEGYPLUGINS_PUBLIC_CONFIG_CONFIGKEYS_H_
#define STRATEGYPLUGINS_PUBLIC_CONFIG_CONFIGKEYS_H_

// The separator of a key's components.
constexpr char kConfigKeySeparator = '.';

// Database connection.
constexpr const char kConfigKeyDbName[] = "if-config.db.dbname";
constexpr const char kConfigKeyDbUserName[] = "if-config.db.username";
constexpr const char kConfigKeyDbPassword[] = "if-config.db.password";
constexpr const char kConfigKeyDbEncryptKey[] = "if-config.db.encryptkey";

// Logging: the main log's threshold (mapped) and the legacy log's (raw),
// and the legacy performance log.
constexpr const char kConfigKeyRoot[] = "if-config";
constexpr const char kConfigKeyLogLevel[] = "if-config.log.loglevel";
constexpr const char kConfigKeyLogPerfOpen[] = "if-config.log.peropen";
constexpr const char kConfigKeyLogPerfFile[] = "if-config.log.perfile";
constexpr const char kConfigKeyLogTestPath[] = "if-config.log.testpath";
// Retention of the main log's files (off unless given).
constexpr const char kConfigKeyLogKeepDays[] = "if-config.log.keepdays";
constexpr const char kConfigKeyLogKeepMib[] = "if-config.log.keepmib";

// Tuxedo workstation listener address(es) and application password.
constexpr const char kConfigKeyTuxedoIp[] = "if-config.KxAppServer.TuxedoIp";
constexpr const char kConfigKeyTuxedoPassword[] =
    "if-config.KxAppServer.TuxedoPassword";

// Intervals of a sibling module, stored only.
constexpr const char kConfigKeyOpenInstrInterval[] =
    "if-config.AutoArbi.openInstrInterval";
constexpr const char kConfigKeyCloseInstrInterval[] =
    "if-config.AutoArbi.closeInstrInterval";
constexpr const char kConfigKeyTradeInstrInterval[] =
    "if-config.AutoArbi.tradeInstrInterval";

#endif  // STRATEGYPLUGINS_PUBLIC_CONFIG_CONFIGKEYS_H_
