// Test fixtures of the database client: a scratch current directory with
// its own Oracle home, a demo trading database seeded through the
// stand-ins' seeding code, the real query library stand-in (loaded first by
// its path, so that the client's load by bare name finds it), its fault
// hook, and captures of the legacy logger, the main log and the host's
// event log.
#ifndef TESTS_STRATEGYPLUGINS_PUBLIC_DBCLIENT_DBCLIENTTESTSUPPORT_H_
#define TESTS_STRATEGYPLUGINS_PUBLIC_DBCLIENT_DBCLIENTTESTSUPPORT_H_

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LegacyLogCapture.h"
#include "SeedAccounts.h"
#include "LogRecordCapture.h"
#include "ScratchDirectory.h"
#include "dbclient/QrySQL.h"

namespace dbclienttest {

// The demo accounts, and a password of 20 characters (too long to be
// enciphered).
using seedaccounts::kLimitedPassword;
using seedaccounts::kLimitedUser;
using seedaccounts::kPrivilegedPassword;
using seedaccounts::kPrivilegedUser;
extern const char kLongPassword[];

// Kinds of the stand-in's fault hook.
constexpr int kFaultFetch = 1;
constexpr int kFaultExecute = 2;
constexpr int kFaultRelink = 3;

// Sets an environment variable for the life of the guard (removes it for
// a null value).
class ScopedVariable {
 public:
  ScopedVariable(const std::string& name, const char* value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  bool had_value_;
  std::string old_value_;
};

// One entry as the host received it through PvWriteEventLog.
struct HostEntry {
  int handle;
  char type;
  std::string title;
  std::string message;
};

// The main log's records (their whole text) and the host's event-log
// entries, captured for the life of the object.
class HostAndLogCapture {
 public:
  HostAndLogCapture();
  ~HostAndLogCapture();
  HostAndLogCapture(const HostAndLogCapture&) = delete;
  HostAndLogCapture& operator=(const HostAndLogCapture&) = delete;

  std::vector<HostEntry> entries() const;
  std::vector<std::string> records() const { return log_.records(); }
  // The records whose level is ERROR.
  std::vector<std::string> error_records() const;

 private:
  logtest::LogRecordCapture log_;
  bool attached_;
};

// How the database is seeded.
struct SeedAccounts {
  std::string limited_password = kLimitedPassword;
  // Empty: no privileged account (an empty pvuserpassword).
  std::string privileged_user = kPrivilegedUser;
  std::string privileged_password = kPrivilegedPassword;
  // The cipher stored in pvuserpassword; empty: privileged_password
  // enciphered with cipher_key.
  std::string privileged_cipher;
  // Empty: the installation's default key.
  std::string cipher_key;
};

class DbClientTest : public ::testing::Test {
 protected:
  DbClientTest();
  ~DbClientTest() override;

  void SetUp() override;
  // Puts the process-wide database client back when the test installed one.
  void TearDown() override;

  // Seeds the demo database "trading.db" in the scratch folder.
  void SeedDatabase(const SeedAccounts& accounts = SeedAccounts());

  // Writes the configuration file "if-config.xml" of the scratch folder
  // with the database settings.
  void WriteConfig(const std::string& password, const std::string& encryptkey,
                   const std::string& username = kLimitedUser);

  // The path of the configuration file and of the database.
  std::string ConfigPath() const;
  std::string DatabasePath() const;
  std::string ReadConfig() const;

  // Creates a client of the fixture's configuration, binds it to the
  // stand-in and installs it in place of the process-wide client (GetQrySQL)
  // until TearDown.  Returns it (owned by the fixture), or null after a
  // failed assertion.
  CQrySQL* InstallProcessClient();

  // Seeds the demo day, writes its configuration with the limited account
  // and installs a client of it (InstallProcessClient).
  CQrySQL* InstallDemoDayClient();

  // Arms `count` failures of `kind` with `code` in the stand-in.
  void ArmFault(int kind, int count, int code);

  // The legacy messages so far; how many contain `text`.
  std::vector<RecordedLogMessage> LegacyMessages() const;
  int CountLegacy(const std::string& text) const;
  bool HasLegacy(int level, const std::string& text) const;

  // Fails the test when any captured legacy message, main-log record or
  // event-log entry contains one of `secrets`.
  void ExpectNoSecretLogged(const std::vector<std::string>& secrets) const;

  ScratchDirectory scratch_;
  ScopedVariable oracle_home_;
  std::unique_ptr<LegacyLogCapture> legacy_;
  std::unique_ptr<HostAndLogCapture> host_;

 private:
  std::unique_ptr<CQrySQL> process_client_;
  CQrySQL* previous_process_client_ = nullptr;
};

// The Oracle home of the fixture, under the scratch folder.
std::string OracleHomeOf(const ScratchDirectory& scratch);

// The library file the client loads by bare name.
std::string QrydllFileName();

}  // namespace dbclienttest

#endif  // TESTS_STRATEGYPLUGINS_PUBLIC_DBCLIENT_DBCLIENTTESTSUPPORT_H_
