// The accounts and secrets of one run, made fresh for every run: the
// database's limited and privileged accounts, the key that enciphers the
// passwords, and the market-data server's application password.  None of
// them is ever printed; they reach a child process through its environment
// only, and the plug-in through if-config.xml (a file only the run's owner
// can read), as the installation's format requires.
#ifndef SIMULATOR_RUNSECRETS_H_
#define SIMULATOR_RUNSECRETS_H_

#include <cstddef>
#include <string>

namespace sim {

// Account names of a run (not secret).
extern const char kLimitedUserName[];
extern const char kPrivilegedUserName[];

// Lengths chosen within the limits of the formats: a database password has
// at most 16 characters, a key at most 15, a Tuxedo password at most 31.
constexpr std::size_t kRunPasswordLength = 16;
constexpr std::size_t kRunKeyLength = 15;

struct RunSecrets {
  std::string limited_user;
  std::string limited_password;
  std::string privileged_user;
  std::string privileged_password;
  std::string cipher_key;
  std::string tuxedo_password;
};

// `length` random letters and digits.  Returns false when the system's
// random source fails.
bool RandomAlphanumeric(std::size_t length, std::string* out);

// Makes the accounts and secrets of a new run.  Returns false with a
// message when the random source fails.
bool MakeRunSecrets(RunSecrets* secrets, std::string* error);

}  // namespace sim

#endif  // SIMULATOR_RUNSECRETS_H_
