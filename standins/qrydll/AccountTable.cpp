/*
 * Keeps user accounts in an SQLite table that holds a salt, a round count and an iterated SHA-256
 * hash in place of the password. StoreAccount writes a row and VerifyAccount recomputes its hash,
 * both through HashPassword. Verifying takes the round count from the row, so stored accounts
 * still work after kPasswordHashIterations changes. User names are upper-cased on both paths, so
 * ASCII case does not matter. Failures are passed up as Outcome values.
 */
#include "qrydll/AccountTable.h"

#include <sqlite3.h>

#include <random>

#include "shared/Sha256.h"

namespace qrydll {

using standin::Sha256;
using standin::Sha256Digest;
using standin::ToHex;

const char kAccountTableName[] = "vexa_db_account";

namespace {

std::string UpperAscii(std::string text) {
  for (char& c : text) {
    // Only a to z change, whatever the locale: 'b' is 98 - 97 + 65 = 66, 'B'. Changing this rule
    // would orphan rows stored under the old key.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Compares without an early exit, so the time does not tell how much matched.
bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // XOR leaves a bit set where two bytes differ and OR keeps it, so the result is zero only when
    // every pair matched.
    difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return difference == 0;
}

Outcome SqliteFailure(sqlite3* db) {
  // Copied at once, since a later SQLite call on this connection may overwrite the message.
  std::string detail = sqlite3_errmsg(db);
  return Outcome::Failure(OracleCodeForSqlite(sqlite3_extended_errcode(db), detail), detail);
}

struct AccountRow {
  std::string salt;
  int iterations = 0;
  std::string hash;
};

// Reads the account's row.  Returns false with `outcome` set on a failure
// of the table itself; `found` tells whether the user exists.
bool ReadAccount(sqlite3* db, const std::string& user, AccountRow* row, bool* found,
                 Outcome* outcome) {
  *found = false;
  sqlite3_stmt* statement = nullptr;
  // A table name cannot be bound as a parameter, so the constant is joined in; the user name is
  // bound.
  const std::string sql = std::string("select vc_salt, l_iterations, vc_password_hash from ") +
                          kAccountTableName + " where vc_user_name = ?1";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    *outcome = Outcome::Failure(kNotAvailable, std::string("no account table: ") +
                                                   sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    return false;
  }
  const std::string key = UpperAscii(user);
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(statement);
  // The user name is the primary key, so one step is enough. SQLITE_DONE means no such user, which
  // is a true return with found left false.
  if (rc == SQLITE_ROW) {
    const unsigned char* salt = sqlite3_column_text(statement, 0);
    const unsigned char* hash = sqlite3_column_text(statement, 2);
    // A NULL column comes back as a null pointer, which must not reach std::string.
    row->salt = salt ? reinterpret_cast<const char*>(salt) : "";
    row->iterations = sqlite3_column_int(statement, 1);
    row->hash = hash ? reinterpret_cast<const char*>(hash) : "";
    *found = true;
  } else if (rc != SQLITE_DONE) {
    *outcome = SqliteFailure(db);
    sqlite3_finalize(statement);
    return false;
  }
  sqlite3_finalize(statement);
  return true;
}

}  // namespace

Outcome CreateAccountTable(sqlite3* db) {
  const std::string sql = std::string("create table if not exists ") + kAccountTableName +
                          " (vc_user_name VARCHAR2(30) primary key,"
                          " vc_salt VARCHAR2(64) not null,"
                          " l_iterations INTEGER not null,"
                          " vc_password_hash VARCHAR2(64) not null)";
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string detail = error ? error : "";
    // The message belongs to SQLite and is freed after the copy; freeing null does nothing.
    sqlite3_free(error);
    return Outcome::Failure(kInvalidStatement, detail);
  }
  return Outcome::Success();
}

std::string NewPasswordSalt() {
  std::random_device source;
  std::uint8_t bytes[16];
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(source() & 0xff);
  // 16 bytes give 32 hex digits, which fit the 64 of vc_salt.
  return ToHex(bytes, sizeof bytes);
}

std::string HashPassword(const std::string& salt, const std::string& password,
                         int iterations) {
  Sha256 first;
  first.Update(salt);
  first.Update(password);
  Sha256Digest digest = first.Finish();
  // The digest above counts as the first round: with 3 iterations the loop runs for rounds 1 and
  // 2, and with 1 or less not at all. Each round hashes the previous digest and then the password;
  // another order would invalidate every stored hash.
  for (int round = 1; round < iterations; ++round) {
    Sha256 next;
    next.Update(digest.data(), digest.size());
    next.Update(password);
    digest = next.Finish();
  }
  return ToHex(digest.data(), digest.size());
}

Outcome StoreAccount(sqlite3* db, const std::string& user, const std::string& password,
                     const std::string& salt) {
  if (user.empty()) return Outcome::Failure(kLogonDenied, "empty user name");
  // An existing user's row is replaced whole, so this also serves to change a password.
  const std::string sql = std::string("insert or replace into ") + kAccountTableName +
                          " (vc_user_name, vc_salt, l_iterations, vc_password_hash)"
                          " values (?1, ?2, ?3, ?4)";
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    // Built before the finalize, while the connection still reports the error of the prepare.
    Outcome failure = SqliteFailure(db);
    sqlite3_finalize(statement);
    return failure;
  }
  const std::string key = UpperAscii(user);
  const std::string hash = HashPassword(salt, password, kPasswordHashIterations);
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(statement, 2, salt.data(), static_cast<int>(salt.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(statement, 3, kPasswordHashIterations);
  sqlite3_bind_text(statement, 4, hash.data(), static_cast<int>(hash.size()), SQLITE_TRANSIENT);
  Outcome outcome;
  if (sqlite3_step(statement) != SQLITE_DONE) outcome = SqliteFailure(db);
  sqlite3_finalize(statement);
  return outcome;
}

Outcome VerifyAccount(sqlite3* db, const std::string& user, const std::string& password,
                      std::string* stored_hash) {
  AccountRow row;
  bool found = false;
  Outcome outcome;
  if (!ReadAccount(db, user, &row, &found, &outcome)) return outcome;
  // An unknown user, a round count below 1 and a wrong password all give the same kLogonDenied
  // without detail, so the caller cannot tell them apart.
  if (!found || row.iterations < 1 ||
      !SameText(HashPassword(row.salt, password, row.iterations), row.hash)) {
    return Outcome::Failure(kLogonDenied);
  }
  if (stored_hash) *stored_hash = row.hash;
  return Outcome::Success();
}

std::string StoredPasswordHash(sqlite3* db, const std::string& user) {
  AccountRow row;
  bool found = false;
  Outcome outcome;
  // An unreadable table and an unknown user both give an empty string; the reason for the failure
  // is dropped.
  if (!ReadAccount(db, user, &row, &found, &outcome) || !found) return std::string();
  return row.hash;
}

}  // namespace qrydll
