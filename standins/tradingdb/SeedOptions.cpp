#include "tradingdb/SeedOptions.h"

#include <cstdlib>
#include <cstring>

#include "platform/environment.h"
#include "qrydll/CivilTime.h"
#include "shared/CommandLine.h"

namespace tradingdb {

const char kSeedUsage[] =
    "usage: vexa-seed --db PATH [--date YYYYMMDD] [--user U --password-env VAR]\n"
    "                 [--privileged-user U (--privileged-password-cipher HEX |\n"
    "                  --privileged-password-env VAR)] [--cipher-key KEY] [--replace]\n"
    "       vexa-seed -h | --help | --version\n"
    "Builds a new demo trading day in the SQLite file PATH.  Passwords are read\n"
    "from the environment variables named, never from the command line.\n"
    "  --db PATH                       the new file (required)\n"
    "  --date YYYYMMDD                 the trading day (default: today)\n"
    "  --user U                        the limited database account (default: none)\n"
    "  --password-env VAR              the variable holding U's password\n"
    "  --privileged-user U             the privileged account (default: none)\n"
    "  --privileged-password-cipher HEX  its password as stored, 32 hex digits\n"
    "  --privileged-password-env VAR   or the variable holding it in plain text\n"
    "  --cipher-key KEY                the key of that cipher (default: the\n"
    "                                  installation's default key)\n"
    "  --replace                       replace an existing file (default: refuse)\n"
    "  -h, --help                      this text\n"
    "  --version                       the program's version\n"
    "Exit status: 0 seeded; 1 the file could not be written; 2 a usage error.\n";

namespace {

qrydll::Outcome Refuse(const std::string& message) {
  qrydll::Outcome outcome;
  outcome.code = -1;
  outcome.message = message;
  return outcome;
}

bool ParseTradingDay(const std::string& text, int* day) {
  // Exactly eight digits also keep atoi within range: the largest value is 99999999. For 20240229
  // the divisions below give year 2024, month 202402 % 100 = 2 and day 29.
  if (text.size() != 8 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  int value = std::atoi(text.c_str());
  qrydll::CivilTime time;
  time.year = value / 10000;
  time.month = value / 100 % 100;
  time.day = value % 100;
  if (!qrydll::IsValidCivilTime(time)) return false;
  *day = value;
  return true;
}

}  // namespace

qrydll::Outcome ParseSeedArguments(int argc, const char* const* argv, SeedOptions* options,
                                   bool* help) {
  *help = false;
  SeedOptions parsed;
  struct TextOption {
    const char* name;
    std::string* value;
  };
  struct SecretOption {
    const char* name;
    std::string* value;
  };
  const TextOption text_options[] = {
      {"--db", &parsed.db_path},
      {"--user", &parsed.user},
      {"--privileged-user", &parsed.privileged_user},
      {"--privileged-password-cipher", &parsed.privileged_password_cipher},
      {"--cipher-key", &parsed.cipher_key},
  };
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i] ? argv[i] : "";
    if (argument == "--help" || argument == "-h") {
      *help = true;
      return qrydll::Outcome::Success();
    }
    if (argument == "--version") {
      options->version = true;
      return qrydll::Outcome::Success();
    }
    if (argument == "--replace") {
      parsed.replace = true;
      continue;
    }
    if (!cli::IsOneOf(argument, {"--db", "--date", "--user", "--password-env",
                                 "--privileged-user", "--privileged-password-cipher",
                                 "--privileged-password-env", "--cipher-key"})) {
      return Refuse(cli::UnknownOption(argument));
    }
    if (i + 1 >= argc || argv[i + 1] == nullptr) return Refuse(argument + " needs a value");
    const std::string value = argv[++i];
    if (argument == "--date") {
      if (!ParseTradingDay(value, &parsed.trading_day)) {
        return Refuse("--date " + value + " is not a date YYYYMMDD");
      }
      continue;
    }
    // A password is named by the variable that holds it: the command line of
    // a process is visible to every user of the machine.
    const SecretOption secret_options[] = {
        {"--password-env", &parsed.password},
        {"--privileged-password-env", &parsed.privileged_password},
    };
    bool known = false;
    for (const SecretOption& option : secret_options) {
      if (argument == option.name) {
        if (!platform::ReadEnvironmentVariable(value, option.value) || option.value->empty()) {
          return Refuse(argument + ": the environment variable " + value + " is not set");
        }
        known = true;
      }
    }
    for (const TextOption& option : text_options) {
      if (argument == option.name) {
        *option.value = value;
        known = true;
      }
    }
    if (!known) return Refuse("unknown option " + argument);
  }
  if (parsed.db_path.empty()) return Refuse("--db PATH is required");
  if (parsed.user.empty() != parsed.password.empty()) {
    return Refuse("--user and --password-env go together");
  }
  const bool privileged_secret =
      !parsed.privileged_password_cipher.empty() || !parsed.privileged_password.empty();
  if (parsed.privileged_user.empty() == privileged_secret) {
    return Refuse("--privileged-user goes with --privileged-password-cipher or "
                  "--privileged-password-env");
  }
  *options = parsed;
  return qrydll::Outcome::Success();
}

}  // namespace tradingdb
