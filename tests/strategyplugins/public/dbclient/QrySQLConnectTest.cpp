// Connecting: the settings, the limited account, the versions, the
// privileged account.
#include <sys/stat.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "DbClientTestSupport.h"
#include "common/ResultCodes.h"
#include "config/ConfigDocument.h"
#include "crypto/PasswordCipher.h"
#include "dbclient/DbClientMessages.h"
#include "dbclient/QrySQL.h"
#include "pvlog/LogService.h"
#include "recordset/RecordSet.h"

namespace dbclienttest {
namespace {

// Follows Connect from the configuration file to the final context. It reads the settings, logs in
// with the limited account, compares the server and client versions, looks up the privileged
// account and logs in again with that one, releasing the first context. The tests break this path
// at one step after another, then check which context is left, how many log messages of each kind
// appeared and whether a later call tries again. Several of them also check that passwords and
// cipher texts stay out of the log.
class DbClientConnect : public DbClientTest {
 protected:
  // A bound client of the fixture's configuration.
  std::unique_ptr<CQrySQL> NewClient() {
    std::unique_ptr<CQrySQL> client(new CQrySQL(QrydllFileName(), ConfigPath()));
    // An ASSERT needs a function that returns void, so a failed binding is recorded here and the
    // client is still returned.
    EXPECT_EQ(client->InitImpProcs(), kResultOk);
    return client;
  }

  // The trading date through the client: proves that the database is
  // reached.
  int TradingDay(CQrySQL* client) {
    std::string document;
    // Both kinds of failure give -1, which cannot be mistaken for a date such as 20260105.
    if (client->Fetch("select l_init_date from tsysteminfo", &document) != kResultOk) return -1;
    CRecordSet set;
    if (set.LoadFromXml(document.c_str()) != kResultOk) return -1;
    return CRecordSet::AsInt(set.FieldByName("L_INIT_DATE"));
  }

  // Puts an executable "sqlplus" printing `output` first on PATH.
  void FakeSqlplus(const std::string& output) {
    // The output is placed between single quotes in the script, so it must not contain one itself.
    // Passing it as an argument of %s keeps percent signs and backslashes literal.
    scratch_.WriteFile("bin/sqlplus", "#!/bin/sh\nprintf '%s' '" + output + "'\n");
    ASSERT_EQ(::chmod(scratch_.Path("bin/sqlplus").c_str(), 0755), 0);
    // PATH is changed on the first call only. Later calls overwrite the script in the same place,
    // so one test can try several outputs.
    if (path_ == nullptr) {
      path_.reset(new ScopedVariable("PATH", (scratch_.Path("bin") + ":/usr/bin:/bin").c_str()));
    }
  }

  // Replaces the stored cipher text of the privileged account.
  void StorePrivilegedCipher(const std::string& cipher) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(DatabasePath().c_str(), &db), SQLITE_OK);
    // The cipher goes into the statement unescaped, so it must hold no quote; the hexadecimal text
    // from EncryptPassword meets this.
    const std::string sql =
        "update pvuserpassword set vc_password = '" + cipher + "' where l_user_type = 5";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // An update that matches no row also returns SQLITE_OK, so the change count is what proves
    // that the row was there.
    EXPECT_EQ(sqlite3_changes(db), 1);
    sqlite3_close(db);
  }

  // Kept in the fixture because the changed PATH must outlast FakeSqlplus and still hold while
  // Connect runs.
  std::unique_ptr<ScopedVariable> path_;
};

TEST_F(DbClientConnect, PlainPasswordIsEncipheredInTheFileAndTheDatabaseReached) {
  SeedDatabase();
  WriteConfig(kLimitedPassword, "");
  std::unique_ptr<CQrySQL> client = NewClient();
  ASSERT_EQ(client->Connect(), kResultOk);
  EXPECT_GE(client->context(), 0);
  EXPECT_TRUE(client->settings_loaded());
  EXPECT_EQ(TradingDay(client.get()), 20260105);

  ConfigDocument document;
  ASSERT_EQ(document.LoadFile(ConfigPath()), kResultOk);
  const ConfigElement* db = document.FindElement("if-config.db");
  ASSERT_NE(db, nullptr);
  // Walking back from the last node checks the position as well as the content: the key closes the
  // section and the password stands directly before it.
  const ConfigElement* key = db->last_node();
  ASSERT_NE(key, nullptr);
  const ConfigElement* password = key->previous_sibling();
  ASSERT_NE(password, nullptr);
  EXPECT_STREQ(key->name(), "encryptkey");
  EXPECT_EQ(ConfigDocument::ElementText(key), DefaultPasswordKey());
  EXPECT_STREQ(password->name(), "password");
  const std::string cipher = ConfigDocument::ElementText(password);
  // 32 hexadecimal digits stand for 16 bytes, two digits to a byte.
  EXPECT_EQ(cipher.size(), 32u);
  EXPECT_EQ(cipher.find_first_not_of("0123456789ABCDEF"), std::string::npos) << cipher;

  // Limited account, then the privileged one.
  EXPECT_EQ(CountLegacy(kMsgConnecting), 2);
  // Two contexts opened and one released leave a single open context, that of the privileged
  // account.
  EXPECT_EQ(CountLegacy("连接数据库成功，上下文索引"), 2);
  EXPECT_EQ(CountLegacy("释放数据库连接上下文 "), 1);
  EXPECT_TRUE(HasLegacy(kPVLogLevelWarn, "[CQrySQL::Connect]数据库服务器的版本号为:10.2.0.1"));
  EXPECT_TRUE(HasLegacy(kPVLogLevelDebug, "从配置文件读取数据库配置:" + ConfigPath()));

  std::string privileged_cipher;
  ASSERT_TRUE(EncryptPassword(kPrivilegedPassword, DefaultPasswordKey(), &privileged_cipher));
  ExpectNoSecretLogged({kLimitedPassword, cipher, kPrivilegedPassword, privileged_cipher});

  // Connected: a later call returns at once.
  const int before = CountLegacy(kMsgConnecting);
  EXPECT_EQ(client->Connect(), kResultOk);
  EXPECT_EQ(CountLegacy(kMsgConnecting), before);
}

TEST_F(DbClientConnect, EncipheredFileIsDecodedAndNotRewritten) {
  SeedDatabase();
  WriteConfig(kLimitedPassword, "");
  // The temporary client is gone at the end of this statement, so the second one has to take its
  // settings from the file that the first one rewrote.
  ASSERT_EQ(NewClient()->Connect(), kResultOk);
  const std::string written = ReadConfig();

  std::unique_ptr<CQrySQL> again = NewClient();
  ASSERT_EQ(again->Connect(), kResultOk);
  EXPECT_EQ(TradingDay(again.get()), 20260105);
  EXPECT_EQ(ReadConfig(), written);
  // The log spans both clients, so a count of one means that the second client wrote nothing.
  EXPECT_EQ(CountLegacy(kMsgWritingCipherPassword), 1);
}

TEST_F(DbClientConnect, TwentyCharacterPasswordIsUsedAsItStands) {
  SeedAccounts accounts;
  accounts.limited_password = kLongPassword;
  SeedDatabase(accounts);
  WriteConfig(kLongPassword, "");
  const std::string before = ReadConfig();
  std::unique_ptr<CQrySQL> client = NewClient();
  ASSERT_EQ(client->Connect(), kResultOk);
  EXPECT_EQ(TradingDay(client.get()), 20260105);
  // Unlike the shorter password of the first test, this one is neither enciphered nor written
  // back; the file stays the same byte for byte.
  EXPECT_EQ(ReadConfig(), before);
  EXPECT_EQ(CountLegacy(kMsgWritingCipherPassword), 0);
  ExpectNoSecretLogged({kLongPassword, kPrivilegedPassword});
}

TEST_F(DbClientConnect, WrongPasswordFailsAndTheProcessGoesOn) {
  SeedDatabase();
  WriteConfig("Wrong#Pass", "");
  std::unique_ptr<CQrySQL> client = NewClient();
  EXPECT_EQ(client->Connect(), kResultFailed);
  EXPECT_EQ(client->context(), kNoContext);
  EXPECT_TRUE(HasLegacy(kPVLogLevelError,
                        "terrible Error ORA-01017: invalid username/password; logon denied "
                        "数据库连接失败!!!"));
  // No retry loop: each call tries once; the settings are not read again.
  EXPECT_EQ(client->Connect(), kResultFailed);
  // One attempt for each of the two calls: a refused limited login ends Connect before the
  // privileged one. A successful Connect would log two by itself.
  EXPECT_EQ(CountLegacy(kMsgConnecting), 2);
  EXPECT_EQ(CountLegacy("从配置文件读取数据库配置"), 1);
  std::string out;
  EXPECT_EQ(client->Fetch("select l_init_date from tsysteminfo", &out), kResultFailed);
  ExpectNoSecretLogged({"Wrong#Pass"});
}

TEST_F(DbClientConnect, UnreadableConfigurationIsReadAgainNextTime) {
  // The client is made before any configuration has been written, so the first Connect has nothing
  // to read.
  std::unique_ptr<CQrySQL> client = NewClient();
  EXPECT_EQ(client->Connect(), kResultFailed);
  EXPECT_FALSE(client->settings_loaded());
  EXPECT_TRUE(HasLegacy(kPVLogLevelError, kMsgConfigFileError));
  EXPECT_TRUE(HasLegacy(kPVLogLevelError,
                        "[CQrySQL::Connect]读取数据库配置失败，配置文件:" + ConfigPath() + "!"));
  EXPECT_EQ(CountLegacy(kMsgConnecting), 0);

  SeedDatabase();
  WriteConfig(kLimitedPassword, "");
  // The same client recovers because settings_loaded() stayed false. After a refused password the
  // settings count as loaded and are not read again.
  EXPECT_EQ(client->Connect(), kResultOk);
  EXPECT_TRUE(client->settings_loaded());
}

TEST_F(DbClientConnect, PrivilegedPasswordIsDecipheredWithTheConfiguredKey) {
  SeedAccounts accounts;
  // The stored password and the configuration must share this key, or the second login would be
  // tried with a wrong password.
  accounts.cipher_key = "DeskKey42";
  SeedDatabase(accounts);
  WriteConfig(kLimitedPassword, "DeskKey42");
  std::unique_ptr<CQrySQL> client = NewClient();
  ASSERT_EQ(client->Connect(), kResultOk);
  EXPECT_EQ(TradingDay(client.get()), 20260105);
  EXPECT_EQ(CountLegacy("连接数据库成功，上下文索引"), 2);
  std::string cipher;
  ASSERT_TRUE(EncryptPassword(kPrivilegedPassword, "DeskKey42", &cipher));
  ExpectNoSecretLogged({kLimitedPassword, kPrivilegedPassword, cipher});
}

TEST_F(DbClientConnect, TheSecondContextUsesTheStoredPrivilegedPassword) {
  // The row holds the cipher of another password: the limited account
  // connects, the privileged one is refused.
  std::string other_cipher;
  // Enciphered with the right key, the text deciphers cleanly to a wrong password. The failure
  // therefore comes from the login and not from the deciphering.
  ASSERT_TRUE(EncryptPassword("Not#TheOne", DefaultPasswordKey(), &other_cipher));
  SeedDatabase();
  StorePrivilegedCipher(other_cipher);
  WriteConfig(kLimitedPassword, "");
  std::unique_ptr<CQrySQL> client = NewClient();
  EXPECT_EQ(client->Connect(), kResultFailed);
  EXPECT_EQ(client->context(), kNoContext);
  EXPECT_EQ(CountLegacy("连接数据库成功，上下文索引"), 1);
  // The limited context is released although the privileged login is refused, which is why the
  // client ends with kNoContext.
  EXPECT_EQ(CountLegacy("释放数据库连接上下文 "), 1);
  EXPECT_EQ(CountLegacy("ORA-01017"), 1);
  ExpectNoSecretLogged({"Not#TheOne", other_cipher, kLimitedPassword});
}

TEST_F(DbClientConnect, NoPrivilegedRowFailsTheLookupAndKeepsTheLimitedConnection) {
  SeedAccounts accounts;
  accounts.privileged_user = "";
  SeedDatabase(accounts);
  WriteConfig(kLimitedPassword, "");
  std::unique_ptr<CQrySQL> client = NewClient();
  EXPECT_EQ(client->Connect(), kResultFailed);
  EXPECT_TRUE(HasLegacy(kPVLogLevelError, std::string("[CQrySQL::Connect]无法获取数据库大权限用户名和密码:") +
                                              kTextLookupWithoutRow + "!"));
  // A failed lookup leaves the limited context open. The next Connect finds a context and returns
  // kResultOk without a login, so the client goes on with the limited account.
  EXPECT_GE(client->context(), 0);
  EXPECT_EQ(client->Connect(), kResultOk);
  EXPECT_EQ(CountLegacy(kMsgConnecting), 1);
  EXPECT_EQ(TradingDay(client.get()), 20260105);
}

TEST_F(DbClientConnect, MissingVersionTableFailsTheServerVersionLookup) {
  SeedDatabase();
  WriteConfig(kLimitedPassword, "");
  std::unique_ptr<CQrySQL> client = NewClient();
  // The first fetch inside Connect is the server version lookup, so a single armed failure hits
  // exactly that. Code -942 is not a communication error and causes no retry.
  ArmFault(kFaultFetch, 1, -942);
  EXPECT_EQ(client->Connect(), kResultFailed);
  EXPECT_EQ(CountLegacy("[CQrySQL::Connect]无法获取数据库服务器版本号ORA-00942"), 1);
  // No message about the privileged account appears, since Connect stops at the version lookup
  // that comes before it.
  EXPECT_EQ(CountLegacy("大权限"), 0);
  EXPECT_GE(client->context(), 0);
}

TEST_F(DbClientConnect, VersionsAreComparedWithTheClientsSqlplus) {
  struct Case {
    const char* output;
    const char* client_message;  // warn
    bool match;
  };
  const Case cases[] = {
      {"SQL*Plus: Release 10.2.0.1.0 - Production", "[CQrySQL::Connect]数据库的客户端版本为:10.2.0.1",
       true},
      {"SQL*Plus: Release 11.2.0.4.0 - Production", "[CQrySQL::Connect]数据库的客户端版本为:11.2.0.4",
       false},
      {"SQL*Plus:", "[CQrySQL::Connect]无法获取数据库的客户端版本可能没装sqlplus或未以管理员权限启动套利服服务器 SQL*Plus:",
       false},
  };
  SeedDatabase();
  WriteConfig(kLimitedPassword, "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    FakeSqlplus(c.output);
    // The log grows over the whole loop, so each case is judged by the increase and not by the
    // total.
    const int warnings_before = CountLegacy(kMsgVersionsMatch);
    const int errors_before = CountLegacy(kMsgVersionsDiffer);
    // A version difference is logged but does not make Connect fail.
    ASSERT_EQ(NewClient()->Connect(), kResultOk);
    EXPECT_TRUE(HasLegacy(kPVLogLevelWarn, c.client_message));
    EXPECT_EQ(CountLegacy(kMsgVersionsMatch) - warnings_before, c.match ? 1 : 0);
    EXPECT_EQ(CountLegacy(kMsgVersionsDiffer) - errors_before, c.match ? 0 : 1);
  }
  EXPECT_TRUE(HasLegacy(kPVLogLevelWarn, kMsgVersionsMatch));
  EXPECT_TRUE(HasLegacy(kPVLogLevelError, kMsgVersionsDiffer));
}

TEST_F(DbClientConnect, WithoutSqlplusTheClientVersionIsUnknown) {
  SeedDatabase();
  WriteConfig(kLimitedPassword, "");
  // The test puts nothing at this path, so no sqlplus can be found. The variable has to stay in
  // scope until Connect has returned.
  ScopedVariable path("PATH", scratch_.Path("empty-bin").c_str());
  ASSERT_EQ(NewClient()->Connect(), kResultOk);
  EXPECT_EQ(CountLegacy("[CQrySQL::Connect]无法获取数据库的客户端版本可能没装sqlplus"), 1);
  EXPECT_TRUE(HasLegacy(kPVLogLevelError, kMsgVersionsDiffer));
}

}  // namespace
}  // namespace dbclienttest
