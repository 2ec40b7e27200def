// The database's own accounts: the table that connectDb checks a user and
// password against.  Passwords are never stored: each row holds a random
// salt and an iterated, salted SHA-256 of the password.
//
//   vexa_db_account(vc_user_name  upper-case user name, primary key,
//                   vc_salt       hexadecimal salt,
//                   l_iterations  rounds of SHA-256,
//                   vc_password_hash  64 lower-case hexadecimal digits)
#ifndef STANDINS_QRYDLL_ACCOUNTTABLE_H_
#define STANDINS_QRYDLL_ACCOUNTTABLE_H_

#include <string>

#include "qrydll/OracleErrors.h"

struct sqlite3;

namespace qrydll {

extern const char kAccountTableName[];
// Rounds of SHA-256 given to new accounts.
constexpr int kPasswordHashIterations = 1000;

// Creates the account table when it does not exist.
Outcome CreateAccountTable(sqlite3* db);

// Adds the account or replaces its password.  `salt` is any text (see
// NewPasswordSalt); an empty user name is refused with -1017.
Outcome StoreAccount(sqlite3* db, const std::string& user,
                     const std::string& password, const std::string& salt);

// Returns 32 random hexadecimal digits.
std::string NewPasswordSalt();

// Returns the salted hash of `password`: SHA-256 of salt + password, then
// `iterations` - 1 times SHA-256 of the previous digest + password.
std::string HashPassword(const std::string& salt, const std::string& password,
                         int iterations);

// Checks the pair.  Success gives the stored hash in `stored_hash` (when
// not null); a wrong pair or unknown user gives -1017; a database without
// the table gives -1034.  User names are matched without regard to ASCII
// case, passwords exactly.
Outcome VerifyAccount(sqlite3* db, const std::string& user,
                      const std::string& password, std::string* stored_hash);

// Returns the account's stored hash, or an empty text when there is none.
std::string StoredPasswordHash(sqlite3* db, const std::string& user);

}  // namespace qrydll

#endif  // STANDINS_QRYDLL_ACCOUNTTABLE_H_
