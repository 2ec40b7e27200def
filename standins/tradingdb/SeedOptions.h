// The command line of vexa-seed:
//   vexa-seed --db PATH [--date YYYYMMDD] [--user U --password-env VAR]
//             [--privileged-user U (--privileged-password-cipher HEX |
//              --privileged-password-env VAR)] [--cipher-key KEY] [--replace]
// Passwords come from the environment variables named, never from the
// command line.
#ifndef STANDINS_TRADINGDB_SEEDOPTIONS_H_
#define STANDINS_TRADINGDB_SEEDOPTIONS_H_

#include <string>

#include "qrydll/OracleErrors.h"

namespace tradingdb {

struct SeedOptions {
  std::string db_path;
  int trading_day = 0;                 // yyyymmdd; 0: today by the database clock
  std::string user;                    // the limited account (with password)
  std::string password;
  std::string privileged_user;         // the account of pvuserpassword, type 5
  std::string privileged_password_cipher;  // 32 hexadecimal digits, stored as given
  std::string privileged_password;     // plain; enciphered when no cipher is given
  std::string cipher_key;              // empty: the installation's default key
  bool replace = false;                // replace an existing file
  bool version = false;                // --version: print the version only
};

// The usage text.
extern const char kSeedUsage[];

// Reads the arguments (argv[0] is the program).  `help` is set for --help.
// Unknown options, missing values, a bad date and half-given accounts fail
// with -1 and a message.
qrydll::Outcome ParseSeedArguments(int argc, const char* const* argv, SeedOptions* options,
                                   bool* help);

}  // namespace tradingdb

#endif  // STANDINS_TRADINGDB_SEEDOPTIONS_H_
