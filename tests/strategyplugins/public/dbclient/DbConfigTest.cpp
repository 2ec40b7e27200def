// Reading the connection settings and the write-back of a plain password.
#include "dbclient/DbConfig.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "DbClientTestSupport.h"
#include "ScopedWriteLimit.h"
#include "common/ResultCodes.h"
#include "config/ConfigDocument.h"
#include "crypto/PasswordCipher.h"
#include "dbclient/DbClientMessages.h"
#include "platform/file_system.h"
#include "pvlog/LogService.h"

namespace dbclienttest {
namespace {

using Children = std::vector<std::pair<std::string, std::string>>;

// The child elements of "db" in the file, name and text, in order.
Children DbChildren(const std::string& path) {
  ConfigDocument document;
  Children children;
  // A file that does not load and a file without a db section both give an empty list, so callers
  // must assert the size before they index it.
  if (document.LoadFile(path) != kResultOk) return children;
  const ConfigElement* db = document.FindElement("if-config.db");
  if (db == nullptr) return children;
  for (const ConfigElement* child = db->first_node(); child != nullptr;
       child = child->next_sibling()) {
    // Text between the elements can be a node too; skipping it keeps the indexes those of elements
    // only.
    if (child->type() != rapidxml::node_element) continue;
    children.emplace_back(child->name(), ConfigDocument::ElementText(child));
  }
  return children;
}

// Lower-case digits are refused, as the cipher text written to the file is in upper case. The
// length check also rejects an empty text, which the loop alone would accept.
bool IsCipherText(const std::string& text) {
  if (text.size() != kPasswordCipherLength) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class DbClientConfig : public DbClientTest {};

// An empty key element means the default key, and that key is then written into the file along
// with the cipher. The caller still receives the plain password.
TEST_F(DbClientConfig, ShortPlainPasswordIsEncipheredWithTheDefaultKey) {
  WriteConfig(kLimitedPassword, "");
  DbConnectionSettings settings;
  ASSERT_EQ(LoadDbConfig(ConfigPath(), &settings), kResultOk);
  EXPECT_EQ(settings.dbname, DatabasePath());
  EXPECT_EQ(settings.username, kLimitedUser);
  EXPECT_EQ(settings.password, kLimitedPassword);
  EXPECT_EQ(settings.encryptkey, DefaultPasswordKey());

  const Children children = DbChildren(ConfigPath());
  // Each replaced element moves to the end of db, first the password and then the key. That leaves
  // poolsize at index 2, ahead of both.
  ASSERT_EQ(children.size(), 5u);
  EXPECT_EQ(children[0].first, "dbname");
  EXPECT_EQ(children[1].first, "username");
  EXPECT_EQ(children[2].first, "poolsize");
  EXPECT_EQ(children[3].first, "password");
  EXPECT_EQ(children[4].first, "encryptkey");
  EXPECT_TRUE(IsCipherText(children[3].second)) << children[3].second;
  EXPECT_EQ(children[4].second, DefaultPasswordKey());
  std::string plain;
  // Uses just the two texts from the file, which shows that they belong together and that the next
  // load can decipher them.
  ASSERT_TRUE(DecryptPassword(children[3].second, children[4].second, &plain));
  EXPECT_EQ(plain, kLimitedPassword);
  // Printed again by RapidXML: the comment and the declaration are gone.
  EXPECT_EQ(ReadConfig().find("<!--"), std::string::npos);

  EXPECT_TRUE(HasLegacy(kPVLogLevelDebug, kMsgWritingCipherPassword));
  EXPECT_TRUE(HasLegacy(kPVLogLevelDebug, kMsgWritingPasswordKey));
  ExpectNoSecretLogged({kLimitedPassword, children[3].second});
}

// A key that is already given is not replaced, so it keeps index 2. Only the password moves, to
// index 4 at the end, and only its message is logged.
TEST_F(DbClientConfig, AGivenKeyStaysWhereItIs) {
  WriteConfig(kLimitedPassword, "DeskKey42");
  DbConnectionSettings settings;
  ASSERT_EQ(LoadDbConfig(ConfigPath(), &settings), kResultOk);
  EXPECT_EQ(settings.encryptkey, "DeskKey42");
  const Children children = DbChildren(ConfigPath());
  ASSERT_EQ(children.size(), 5u);
  EXPECT_EQ(children[2], (std::pair<std::string, std::string>("encryptkey", "DeskKey42")));
  EXPECT_EQ(children[4].first, "password");
  std::string plain;
  ASSERT_TRUE(DecryptPassword(children[4].second, "DeskKey42", &plain));
  EXPECT_EQ(plain, kLimitedPassword);
  EXPECT_TRUE(HasLegacy(kPVLogLevelDebug, kMsgWritingCipherPassword));
  EXPECT_FALSE(HasLegacy(kPVLogLevelDebug, kMsgWritingPasswordKey));
}

// Each load succeeds and leaves the file as it was, for different reasons. Plain texts of 17 and
// 20 characters, or a key of 16, are too long to encipher and the password stays plain in memory.
// Cipher text is deciphered and needs no writing. With one more digit it has 33 characters, and
// the password comes out empty.
TEST_F(DbClientConfig, TextsThatAreNotWrittenBack) {
  std::string cipher;
  ASSERT_TRUE(EncryptPassword(kLimitedPassword, DefaultPasswordKey(), &cipher));
  struct Case {
    const char* what;
    std::string password;
    std::string key;
    std::string expected;  // the password in memory
  };
  const Case cases[] = {
      {"20-character plain text", kLongPassword, "", kLongPassword},
      {"cipher text", cipher, "", kLimitedPassword},
      {"more than 32 characters", cipher + "0", "", ""},
      {"17-character plain text", "Seventeen#Chars17", "", "Seventeen#Chars17"},
      {"key of 16 characters", kLimitedPassword, "SixteenCharKey16", kLimitedPassword},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteConfig(c.password, c.key);
    // Taken after WriteConfig in each case, as every case writes the same configuration file anew.
    const std::string before = ReadConfig();
    DbConnectionSettings settings;
    ASSERT_EQ(LoadDbConfig(ConfigPath(), &settings), kResultOk);
    EXPECT_EQ(settings.password, c.expected);
    EXPECT_EQ(ReadConfig(), before);
  }
  // The capture spans the whole loop, so a count of zero covers every case.
  EXPECT_EQ(CountLegacy(kMsgWritingCipherPassword), 0);
}

// Length alone decides here: 32 characters are taken as cipher text even though z is not a
// hexadecimal digit. The load succeeds, and the test requires only that the password differs from
// the raw text, not what it is.
TEST_F(DbClientConfig, CipherTextOutsideTheDigitsDecodesToAnotherText) {
  WriteConfig("zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz", "");
  const std::string before = ReadConfig();
  DbConnectionSettings settings;
  ASSERT_EQ(LoadDbConfig(ConfigPath(), &settings), kResultOk);
  EXPECT_NE(settings.password, "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz");
  EXPECT_EQ(ReadConfig(), before);
}

// The write-back meets a full disk: the installation file keeps its old
// text whole (the desk keeps its database and Tuxedo settings), nothing is
// left beside it, and the failure is logged as a failed write-back.
TEST_F(DbClientConfig, WriteBackThatFallsShortKeepsTheOldFile) {
  WriteConfig(kLimitedPassword, "");
  const std::string before = ReadConfig();
  DbConnectionSettings settings;
  {
    // The limit applies to the ".new" file beside the configuration, which receives the text
    // first. It ends with the block, so the second load below can write in full.
    testsupport::ScopedWriteLimit limit("if-config.xml.new", 40);
    // A failed write-back fails the whole load, even though the settings themselves could be read.
    EXPECT_EQ(LoadDbConfig(ConfigPath(), &settings), kResultFailed);
  }
  EXPECT_EQ(ReadConfig(), before);
  EXPECT_FALSE(platform::FileExists(ConfigPath() + ".new"));
  EXPECT_TRUE(HasLegacy(kPVLogLevelDebug, kMsgConfigWriteFailed));
  ExpectNoSecretLogged({kLimitedPassword});

  // The next load, with room on the disk, writes the cipher text back.
  ASSERT_EQ(LoadDbConfig(ConfigPath(), &settings), kResultOk);
  EXPECT_EQ(settings.password, kLimitedPassword);
  // The brackets limit the search to a complete element text, so the same letters inside a longer
  // text do not count.
  EXPECT_EQ(ReadConfig().find(std::string(">") + kLimitedPassword + "<"), std::string::npos);
}

// All four settings must be present under if-config.db. The key element may be empty but not
// missing, unlike in CConfigSettings, where a missing key means the default one.
TEST_F(DbClientConfig, UnreadableFilesFailAndChangeNothing) {
  struct Case {
    const char* what;
    const char* content;  // nullptr: no file
  };
  const Case cases[] = {
      {"no file", nullptr},
      {"not XML", "<if-config><db><dbname>x</dbname>"},
      {"another root", "<config><db><dbname>a</dbname><username>b</username>"
                       "<password>c</password><encryptkey/></db></config>"},
      {"no db", "<if-config><log/></if-config>"},
      {"no encryptkey", "<if-config><db><dbname>a</dbname><username>b</username>"
                        "<password>c</password></db></if-config>"},
      {"no password", "<if-config><db><dbname>a</dbname><username>b</username>"
                      "<encryptkey/></db></if-config>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has a file name of its own, so the "no file" case cannot find text left by
    // another.
    const std::string path = scratch_.Path(std::string("cases/") + c.what + ".xml");
    if (c.content != nullptr) scratch_.WriteFile(std::string("cases/") + c.what + ".xml", c.content);
    DbConnectionSettings settings;
    // A marker: dbname can be read in several of the cases, so this shows that nothing is assigned
    // until the whole load has succeeded.
    settings.dbname = "unchanged";
    EXPECT_EQ(LoadDbConfig(path, &settings), kResultFailed);
    EXPECT_EQ(settings.dbname, "unchanged");
    if (c.content != nullptr) {
      EXPECT_EQ(scratch_.ReadFile(std::string("cases/") + c.what + ".xml"), c.content);
    }
  }
  int errors = 0;
  for (const RecordedLogMessage& message : LegacyMessages()) {
    if (message.level == kPVLogLevelError && message.text == kMsgConfigFileError) ++errors;
  }
  // Six cases with one error each, whatever the cause.
  EXPECT_EQ(errors, 6);
}

}  // namespace
}  // namespace dbclienttest
