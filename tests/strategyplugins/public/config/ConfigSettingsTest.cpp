/*
 * Runs the settings reader on real if-config.xml files in a scratch folder and checks the fields
 * it fills, the text left on disk and the messages logged. Most tests write a file, call Read on a
 * fresh CConfigSettings and compare; cipher texts are made and undone with the cipher functions,
 * not fixed in the tests. The WriteConfigNode tests read first with the same settings object,
 * because that call is given no path and relies on what the read left there. Each test gets a new
 * fixture, but files and captured messages carry over between the cases inside one test.
 */
#include "config/ConfigSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "LegacyLogCapture.h"
#include "ScopedWriteLimit.h"
#include "ScratchDirectory.h"
#include "config/ServerType.h"
#include "crypto/PasswordCipher.h"
#include "platform/file_system.h"
#include "pvlog/LogService.h"

namespace {

// Not an ASSERT: those need a function returning void. A failed encryption is recorded and the
// caller goes on with whatever text is returned.
std::string Cipher(const std::string& text, const std::string& key) {
  std::string cipher;
  EXPECT_TRUE(EncryptPassword(text, key, &cipher));
  return cipher;
}

bool IsUpperHex32(const std::string& text) {
  // The length is tested first because all_of is true for an empty range, so an empty text would
  // otherwise pass.
  return text.size() == 32 &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) {
           // The parameter is an unsigned char because isdigit is undefined for negative values,
           // which a plain char can hold.
           return std::isdigit(c) || (c >= 'A' && c <= 'F');
         });
}

// A file whose db section is `db` and whose other sections are `rest`.
std::string ConfigWith(const std::string& db, const std::string& rest = "") {
  // Both arguments go in as they are, without escaping, so callers must pass well-formed XML. The
  // XML declaration also serves as a marker: it is lost when the settings rewrite the file.
  return "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n"
         "<if-config>\n<db>" + db + "</db>\n" + rest + "</if-config>\n";
}

class ConfigSettingsTest : public ::testing::Test {
 protected:
  // The logger's own configuration has another name, so if-config.xml stays absent until a test
  // writes it.
  ConfigSettingsTest()
      : legacy_(scratch_.root() + "/legacy-config.xml", 0) {}

  // Reads the settings from if-config.xml in the scratch directory.
  void Read(CConfigSettings* settings, int server_type = kServerTypeTuxedo) {
    // The server type must be set before the read, since it decides whether the Tuxedo address is
    // cut.
    settings->serverType = server_type;
    settings->ReadFile(scratch_.Path("if-config.xml"));
  }

  // Declared before legacy_, whose constructor argument uses root(). Members are destroyed in
  // reverse order, so the logger capture ends before the folder is removed.
  ScratchDirectory scratch_;
  LegacyLogCapture legacy_;
};

// A failed read leaves the defaults in place: empty texts, the intervals 1500, 3000 and 1500, and
// the default key. path() still names the file that was tried, and with no document loaded even
// the root element is not found.
TEST_F(ConfigSettingsTest, DefaultsWithoutAFile) {
  CConfigSettings settings;
  Read(&settings);
  EXPECT_EQ("", settings.dbname);
  EXPECT_EQ("", settings.username);
  EXPECT_EQ("", settings.password);
  EXPECT_EQ("", settings.TuxedoIp);
  EXPECT_EQ("", settings.TuxedoPassword);
  EXPECT_EQ(1500, settings.openInstrInterval);
  EXPECT_EQ(3000, settings.closeInstrInterval);
  EXPECT_EQ(1500, settings.tradeInstrInterval);
  EXPECT_EQ(DefaultPasswordKey(), settings.encryptkey);
  EXPECT_EQ(scratch_.Path("if-config.xml"), settings.path());
  EXPECT_EQ(nullptr, settings.FindConfigNode("if-config"));
  EXPECT_TRUE(legacy_.Contains("打开配置文件失败:[" +
                               scratch_.Path("if-config.xml") + "]"));
}

TEST_F(ConfigSettingsTest, MalformedFileKeepsTheDefaults) {
  // The db element is never closed. The dbname before the error is complete, yet it must not be
  // taken: a file is used whole or not at all.
  scratch_.WriteFile("if-config.xml",
                     "<if-config><db><dbname>TRADE</dbname></if-config>");
  CConfigSettings settings;
  Read(&settings);
  EXPECT_EQ("", settings.dbname);
  EXPECT_EQ(3000, settings.closeInstrInterval);
  EXPECT_EQ(DefaultPasswordKey(), settings.encryptkey);
}

TEST_F(ConfigSettingsTest, ReadsEveryKeyAndLeavesACipheredFileAlone) {
  // The password is enciphered with the key given in the file, not the default one. That key
  // stands after the password in the db section, so deciphering must not depend on the order of
  // the elements.
  const std::string cipher = Cipher("s3cret", "mykey");
  const std::string content = ConfigWith(
      "<dbname>TRADE</dbname><username>mm_user</username>"
      "<password>" + cipher + "</password><encryptkey>mykey</encryptkey>",
      "<KxAppServer><TuxedoIp>10.0.0.1:7001</TuxedoIp>"
      "<TuxedoPassword>tuxpw</TuxedoPassword></KxAppServer>\n"
      "<AutoArbi><openInstrInterval>800</openInstrInterval>"
      "<closeInstrInterval>4000</closeInstrInterval>"
      "<tradeInstrInterval>600</tradeInstrInterval></AutoArbi>\n");
  scratch_.WriteFile("if-config.xml", content);
  CConfigSettings settings;
  Read(&settings);
  EXPECT_EQ("TRADE", settings.dbname);
  EXPECT_EQ("mm_user", settings.username);
  EXPECT_EQ("s3cret", settings.password);
  EXPECT_EQ("mykey", settings.encryptkey);
  EXPECT_EQ("10.0.0.1:7001", settings.TuxedoIp);
  EXPECT_EQ("tuxpw", settings.TuxedoPassword);
  EXPECT_EQ(800, settings.openInstrInterval);
  EXPECT_EQ(4000, settings.closeInstrInterval);
  EXPECT_EQ(600, settings.tradeInstrInterval);
  ASSERT_NE(nullptr, settings.FindConfigNode("if-config.db.dbname"));
  // The whole text is compared. A rewrite would drop the XML declaration, so equality shows that
  // nothing was written.
  EXPECT_EQ(content, scratch_.ReadFile("if-config.xml"));
}

// In Tuxedo mode the text before the first semicolon is kept: "a;b;c" gives "a", and a leading
// semicolon gives an empty address, not the second one. In the other mode the whole list stays.
TEST_F(ConfigSettingsTest, TuxedoAddressIsCutAtTheFirstSemicolonOnlyInTuxedoMode) {
  struct Case {
    int server_type;
    const char* text;
    const char* address;
  } cases[] = {
      {kServerTypeTuxedo, "10.0.0.1:7001;10.0.0.2:7001", "10.0.0.1:7001"},
      {kServerTypeTuxedo, "a;b;c", "a"},
      {kServerTypeTuxedo, "10.0.0.1:7001", "10.0.0.1:7001"},
      {kServerTypeTuxedo, ";10.0.0.2:7001", ""},
      {kServerTypeZeph, "10.0.0.1:7001;10.0.0.2:7001",
       "10.0.0.1:7001;10.0.0.2:7001"},
  };
  for (const Case& c : cases) {
    scratch_.WriteFile(
        "if-config.xml",
        ConfigWith("", std::string("<KxAppServer><TuxedoIp>") + c.text +
                           "</TuxedoIp></KxAppServer>"));
    // A new object for each case, so that a value from the case before cannot pass for one just
    // read.
    CConfigSettings settings;
    Read(&settings, c.server_type);
    EXPECT_EQ(c.address, settings.TuxedoIp) << c.server_type << " " << c.text;
  }
}

// The floor of 500 applies to values that are present: 499 becomes 500 and 501 stays. Text without
// a number counts as present too, so "abc" ends at 500 and not at the default 1500, while " 900"
// is read past its blank as 900. Only a missing element keeps its default.
TEST_F(ConfigSettingsTest, IntervalsAreRaisedTo500AndMissingOnesKeepDefaults) {
  struct Case {
    const char* open;   // nullptr: element missing
    const char* close;
    const char* trade;
    int open_value, close_value, trade_value;
  } cases[] = {
      {"100", nullptr, "2000", 500, 3000, 2000},
      {"500", "499", "501", 500, 500, 501},
      {"abc", "-7", " 900", 500, 500, 900},
      {nullptr, nullptr, nullptr, 1500, 3000, 1500},
  };
  for (const Case& c : cases) {
    std::string section = "<AutoArbi>";
    // A null pointer leaves the element out altogether, which is not the same as an element with
    // empty text.
    if (c.open) section += std::string("<openInstrInterval>") + c.open + "</openInstrInterval>";
    if (c.close) section += std::string("<closeInstrInterval>") + c.close + "</closeInstrInterval>";
    if (c.trade) section += std::string("<tradeInstrInterval>") + c.trade + "</tradeInstrInterval>";
    section += "</AutoArbi>";
    scratch_.WriteFile("if-config.xml", ConfigWith("", section));
    CConfigSettings settings;
    Read(&settings);
    EXPECT_EQ(c.open_value, settings.openInstrInterval) << section;
    EXPECT_EQ(c.close_value, settings.closeInstrInterval) << section;
    EXPECT_EQ(c.trade_value, settings.tradeInstrInterval) << section;
  }
}

TEST_F(ConfigSettingsTest, EmptyKeyDeciphersWithTheDefaultKeyLikeAMissingOne) {
  const std::string cipher = Cipher("dbpass", DefaultPasswordKey());
  // An empty pair of tags, a self-closing tag and no element at all must give the same result.
  const char* key_elements[] = {"<encryptkey></encryptkey>", "<encryptkey/>", ""};
  for (const char* key_element : key_elements) {
    scratch_.WriteFile("if-config.xml",
                       ConfigWith(std::string("<password>") + cipher +
                                  "</password>" + key_element));
    CConfigSettings settings;
    Read(&settings);
    // The field holds the key actually used, never the empty text from the file.
    EXPECT_EQ(DefaultPasswordKey(), settings.encryptkey) << key_element;
    EXPECT_EQ("dbpass", settings.password) << key_element;
  }
}

// Cipher text has 32 characters, so 33 is one too many. Such a text is not taken as a plain
// password either: the field ends empty and the last message logged is an error.
TEST_F(ConfigSettingsTest, UndecipherableCipherGivesAnEmptyPasswordAndAnError) {
  // 33 characters: taken as cipher text, but not a valid one.
  scratch_.WriteFile("if-config.xml",
                     ConfigWith("<password>" + std::string(33, 'A') +
                                "</password>"));
  CConfigSettings settings;
  Read(&settings);
  EXPECT_EQ("", settings.password);
  const auto messages = legacy_.messages();
  // An ASSERT, because back() on an empty vector is undefined.
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(kPVLogLevelError, messages.back().level);
  EXPECT_NE(std::string::npos, messages.back().text.find("无法解密"));
}

// The password stands between dbname and username at first. Replacing it removes the old element
// and appends the new one, so it ends last in db while the other three keep their order. Memory
// keeps the plain text; only the file receives the cipher.
TEST_F(ConfigSettingsTest, PlainPasswordIsEncipheredAndWrittenBackLast) {
  scratch_.WriteFile(
      "if-config.xml",
      ConfigWith("\n<!-- the limited account -->\n<dbname>TRADE</dbname>"
                 "<password>plainpw</password><username>mm_user</username>"
                 "<encryptkey>k1</encryptkey>\n",
                 "<!-- middleware -->\n<log><loglevel>0</loglevel></log>\n"));
  CConfigSettings settings;
  Read(&settings);
  EXPECT_EQ("plainpw", settings.password);

  const std::string written = scratch_.ReadFile("if-config.xml");
  // The file is printed from the parsed tree, which holds neither comments nor the declaration, so
  // the first rewrite loses both.
  EXPECT_EQ(std::string::npos, written.find("<!--"));
  EXPECT_EQ(std::string::npos, written.find("<?xml"));
  EXPECT_EQ(std::string::npos, written.find("plainpw"));

  // Loaded into a separate document, so the checks rest on what reached the disk and not on the
  // tree in memory.
  ConfigDocument reread;
  ASSERT_EQ(0, reread.LoadFile(scratch_.Path("if-config.xml")));
  ConfigElement* db = reread.FindElement("if-config.db");
  ASSERT_NE(nullptr, db);
  ConfigElement* last = db->last_node();
  ASSERT_NE(nullptr, last);
  EXPECT_EQ(std::string("password"), last->name());
  const std::string cipher = ConfigDocument::ElementText(last);
  EXPECT_TRUE(IsUpperHex32(cipher)) << cipher;
  std::string deciphered;
  // Deciphering with "k1" shows that the file's own key was used and not the default.
  ASSERT_TRUE(DecryptPassword(cipher, "k1", &deciphered));
  EXPECT_EQ("plainpw", deciphered);
  // The other elements keep their order and texts.
  EXPECT_NE(std::string::npos,
            written.find("\t\t<dbname>TRADE</dbname>\n"
                         "\t\t<username>mm_user</username>\n"
                         "\t\t<encryptkey>k1</encryptkey>\n"
                         "\t\t<password>" + cipher + "</password>\n"))
      << written;

  // The next reader takes the decipher branch and leaves the file alone.
  CConfigSettings again;
  Read(&again);
  EXPECT_EQ("plainpw", again.password);
  EXPECT_EQ(written, scratch_.ReadFile("if-config.xml"));

  // The capture covers both reads, the one that enciphers and the one that deciphers. Neither form
  // of the password may appear in a message.
  for (const RecordedLogMessage& message : legacy_.messages()) {
    EXPECT_EQ(std::string::npos, message.text.find("plainpw")) << message.text;
    EXPECT_EQ(std::string::npos, message.text.find(cipher)) << message.text;
  }
}

// Passwords of 17 characters or more are not enciphered, and a key of 16 is already too long even
// for a short password. In these cases the plain text stays both in memory and in the file.
TEST_F(ConfigSettingsTest, TooLongPasswordOrKeyIsKeptPlainAndNotWritten) {
  struct Case {
    const char* password;
    const char* key;
  } cases[] = {
      {"abcdefghijklmnopqrst", "k1"},           // 20 characters
      {"abcdefghijklmnopq", "k1"},              // 17 characters
      {"short", "0123456789abcdef"},            // a 16-character key
  };
  for (const Case& c : cases) {
    const std::string content =
        ConfigWith(std::string("<!-- keep -->\n<password>") + c.password +
                   "</password><encryptkey>" + c.key + "</encryptkey>");
    scratch_.WriteFile("if-config.xml", content);
    CConfigSettings settings;
    Read(&settings);
    EXPECT_EQ(c.password, settings.password);
    // The comment inside db would vanish in any rewrite, so equal text proves that the file was
    // not saved.
    EXPECT_EQ(content, scratch_.ReadFile("if-config.xml")) << c.password;
  }
  // Checked once after the loop, so it shows that at least one case logged the message, not that
  // each did.
  EXPECT_TRUE(legacy_.Contains("未回填密文密码"));
}

// The longest password that is still enciphered; with 17 characters it would stay plain. The file
// has no key element, so the default key applies on both sides.
TEST_F(ConfigSettingsTest, SixteenCharacterPasswordIsStillEnciphered) {
  scratch_.WriteFile("if-config.xml",
                     ConfigWith("<password>abcdefghijklmnop</password>"));
  CConfigSettings settings;
  Read(&settings);
  EXPECT_EQ("abcdefghijklmnop", settings.password);
  ConfigDocument reread;
  ASSERT_EQ(0, reread.LoadFile(scratch_.Path("if-config.xml")));
  std::string cipher;
  ASSERT_TRUE(reread.ReadText("if-config.db.password", &cipher));
  std::string deciphered;
  ASSERT_TRUE(DecryptPassword(cipher, DefaultPasswordKey(), &deciphered));
  EXPECT_EQ("abcdefghijklmnop", deciphered);
}

TEST_F(ConfigSettingsTest, FailedWriteIsLoggedWithoutTheCipherText) {
  const std::string cipher = Cipher("pw", DefaultPasswordKey());
  scratch_.WriteFile("if-config.xml",
                     ConfigWith("<password>" + cipher + "</password>"));
  CConfigSettings settings;
  Read(&settings);
  // A precondition: the settings must hold a loaded document with a password element, or the write
  // below would be refused silently instead of failing at the save.
  ASSERT_EQ("pw", settings.password);
  // The file becomes a folder: no user can write it as a file.
  std::remove(scratch_.Path("if-config.xml").c_str());
  // WriteFile creates parent folders, so this turns if-config.xml into a directory. The file of
  // that name has to be removed first.
  scratch_.WriteFile("if-config.xml/inside", "");

  const std::string new_cipher = Cipher("other", DefaultPasswordKey());
  EXPECT_FALSE(WriteConfigNode(&settings, new_cipher.c_str()));
  const auto messages = legacy_.messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(kPVLogLevelError, messages.back().level);
  EXPECT_EQ("[WriteConfigNode]保存配置文件失败:[" +
                scratch_.Path("if-config.xml") + "],[password]",
            messages.back().text);
  // The error names the path and the element only; neither the cipher that failed to be saved nor
  // the one read earlier may show up.
  for (const RecordedLogMessage& message : messages) {
    EXPECT_EQ(std::string::npos, message.text.find(new_cipher));
    EXPECT_EQ(std::string::npos, message.text.find(cipher));
  }
}

// The disk fills while the new text is written: the file keeps its old
// text whole, nothing is left beside it, and the failure is logged as
// before.
TEST_F(ConfigSettingsTest, WriteThatFallsShortKeepsTheOldFile) {
  const std::string cipher = Cipher("pw", DefaultPasswordKey());
  const std::string before = ConfigWith("<password>" + cipher + "</password>");
  scratch_.WriteFile("if-config.xml", before);
  CConfigSettings settings;
  Read(&settings);
  ASSERT_EQ("pw", settings.password);
  {
    // The limit is set on the name beside the real file, where the new text goes first, and is too
    // small for that text. The enclosing block lifts the limit before the results are checked.
    testsupport::ScopedWriteLimit limit("if-config.xml.new", 20);
    EXPECT_FALSE(WriteConfigNode(&settings, Cipher("other", DefaultPasswordKey()).c_str()));
  }
  EXPECT_EQ(before, scratch_.ReadFile("if-config.xml"));
  // The partly written file must be removed as well, not just left unused.
  EXPECT_FALSE(platform::FileExists(scratch_.Path("if-config.xml.new")));
  const auto messages = legacy_.messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(kPVLogLevelError, messages.back().level);
  EXPECT_EQ("[WriteConfigNode]保存配置文件失败:[" + scratch_.Path("if-config.xml") + "],[password]",
            messages.back().text);
}

// A null settings pointer, a null cipher and a document without a password element are each
// refused with false. The last case shows that the call only replaces an existing element and
// never adds one.
TEST_F(ConfigSettingsTest, WriteConfigNodeRefusesAbsentValuesSilently) {
  const std::string content = ConfigWith("<dbname>TRADE</dbname>");
  scratch_.WriteFile("if-config.xml", content);
  CConfigSettings settings;
  Read(&settings);
  // Counted after the read, so that messages from the read itself do not matter.
  const std::size_t logged = legacy_.messages().size();
  const std::string cipher = Cipher("pw", DefaultPasswordKey());
  EXPECT_FALSE(WriteConfigNode(nullptr, cipher.c_str()));
  EXPECT_FALSE(WriteConfigNode(&settings, nullptr));
  EXPECT_FALSE(WriteConfigNode(&settings, cipher.c_str()));  // no password element
  EXPECT_EQ(logged, legacy_.messages().size());
  EXPECT_EQ(content, scratch_.ReadFile("if-config.xml"));
}

}  // namespace
