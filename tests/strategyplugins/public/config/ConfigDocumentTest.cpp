/*
 * Exercises an XML configuration document from loading through lookup by dotted key to replacing
 * an element and saving, and then the helpers that build the file's path and read its integers.
 * Most document tests load text or a scratch file, check the result code, and then look at
 * IsLoaded, FindElement or ReadText to see what state the load left behind. The refusal tests
 * place inputs at and just beyond the size and depth limits, so a shifted boundary shows up. The
 * saving test reads its own output back, which proves that the written form can be loaded again.
 */
#include "config/ConfigDocument.h"

#include <climits>
#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "ScratchDirectory.h"
#include "common/ResultCodes.h"
#include "config/ConfigFile.h"
#include "platform/file_system.h"

namespace {

// Holds what the tests below depend on: db and DB as distinct siblings, comments and an XML
// declaration that saving drops, an empty encryptkey, and a loglevel with a leading blank that
// must be kept.
const char kSample[] =
    "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n"
    "<!-- installation settings -->\n"
    "<if-config>\n"
    "  <db>\n"
    "    <dbname>TRADE</dbname>\n"
    "    <!-- the limited account -->\n"
    "    <username>mm_user</username>\n"
    "    <password>secret</password>\n"
    "    <encryptkey></encryptkey>\n"
    "  </db>\n"
    "  <DB><dbname>UPPER</dbname></DB>\n"
    "  <log><loglevel> 2</loglevel></log>\n"
    "</if-config>\n";

// A key is the full path from the root element, compared by exact case. An empty part, as in
// "if-config..db" or a trailing dot, matches nothing, and a path cannot continue below a text-only
// element.
TEST(ConfigDocumentTest, FindsElementsByExactDottedKey) {
  ConfigDocument document;
  ASSERT_EQ(kResultOk, document.LoadText(kSample));
  struct Case {
    const char* key;
    const char* text;  // nullptr: no element
  } cases[] = {
      {"if-config.db.dbname", "TRADE"},
      {"if-config.DB.dbname", "UPPER"},
      {"if-config.db.username", "mm_user"},
      {"if-config.db.encryptkey", ""},
      {"if-config.log.loglevel", " 2"},
      {"if-config.Db.dbname", nullptr},
      {"if-config.db.missing", nullptr},
      {"if-config.db.dbname.more", nullptr},
      {"if-config..db", nullptr},
      {"if-config.db.", nullptr},
      {".if-config", nullptr},
      {"", nullptr},
      {"db.dbname", nullptr},
  };
  for (const Case& c : cases) {
    // Preset so that a failed lookup can be seen to leave the caller's string alone, while an
    // existing empty element sets it to "".
    std::string text = "untouched";
    bool found = document.ReadText(c.key, &text);
    if (c.text == nullptr) {
      EXPECT_FALSE(found) << c.key;
      EXPECT_EQ("untouched", text) << c.key;
      EXPECT_EQ(nullptr, document.FindElement(c.key)) << c.key;
    } else {
      EXPECT_TRUE(found) << c.key;
      EXPECT_EQ(c.text, text) << c.key;
    }
  }
}

TEST(ConfigDocumentTest, MalformedOrMissingInputLeavesAnEmptyDocument) {
  ScratchDirectory scratch;
  scratch.WriteFile("broken.xml", "<if-config><db><dbname>x</db></if-config>");
  scratch.WriteFile("empty.xml", "");
  struct Case {
    const char* path;
  } cases[] = {{"broken.xml"}, {"missing.xml"}, {"."}};
  for (const Case& c : cases) {
    ConfigDocument document;
    // Loads a good document first, so the checks below show that a failed load discards the
    // earlier content instead of keeping it.
    ASSERT_EQ(kResultOk, document.LoadText(kSample));
    EXPECT_EQ(kResultFailed, document.LoadFile(scratch.Path(c.path))) << c.path;
    EXPECT_FALSE(document.IsLoaded()) << c.path;
    EXPECT_EQ(nullptr, document.FindElement("if-config")) << c.path;
  }
  // An empty file is a document without elements: every key is missing.
  ConfigDocument empty;
  EXPECT_EQ(kResultOk, empty.LoadFile(scratch.Path("empty.xml")));
  EXPECT_EQ(nullptr, empty.FindElement("if-config"));
}

TEST(ConfigDocumentTest, RefusesAFileAboveTheSizeLimit) {
  ScratchDirectory scratch;
  // "<if-config/>" is 12 characters long, so the first file is 12 bytes over the limit. Dropping
  // 12 blanks makes the second exactly kMaxFileBytes, which is still accepted. Blanks after the
  // root are valid, so only the size decides.
  std::string padding(ConfigDocument::kMaxFileBytes, ' ');
  scratch.WriteFile("large.xml", "<if-config/>" + padding);
  ConfigDocument document;
  EXPECT_EQ(kResultFailed, document.LoadFile(scratch.Path("large.xml")));
  scratch.WriteFile("fits.xml", "<if-config/>" + padding.substr(12));
  EXPECT_EQ(kResultOk, document.LoadFile(scratch.Path("fits.xml")));
}

std::string Repeat(const std::string& piece, std::size_t count) {
  std::string text;
  text.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) text += piece;
  return text;
}

// The parser recurses once per open element: a file that nests deeper than
// the limit is refused before it could exhaust the stack, whether its
// elements are closed or not.
TEST(ConfigDocumentTest, RefusesNestingDeeperThanTheLimit) {
  // The root counts as a level: levels = 3 gives if-config with two nested a elements, hence the
  // levels - 1 below. A depth equal to the limit is accepted and one more is refused.
  const std::size_t limit = ConfigDocument::kMaxDepth;
  struct Case {
    std::size_t levels;
    bool closed;
    int result;
  } cases[] = {
      {limit, true, kResultOk},
      {limit + 1, true, kResultFailed},
      {1000000, false, kResultFailed},
      {500000, true, kResultFailed},
  };
  for (const Case& c : cases) {
    const std::string text = "<if-config>" + Repeat("<a>", c.levels - 1) +
                             (c.closed ? Repeat("</a>", c.levels - 1) + "</if-config>" : "");
    // Makes sure the depth and not the size is being tested. The largest text, 500000 closed
    // levels, is 3500016 bytes.
    ASSERT_LE(text.size(), ConfigDocument::kMaxFileBytes);
    ConfigDocument document;
    EXPECT_EQ(c.result, document.LoadText(text)) << c.levels;
    EXPECT_EQ(c.result == kResultOk, document.IsLoaded()) << c.levels;
  }
  ScratchDirectory scratch;
  // The same refusal through LoadFile. At 3000000 bytes the file is smaller than texts already
  // shown to be within the size limit.
  scratch.WriteFile("deep.xml", Repeat("<a>", 1000000));
  ConfigDocument document;
  EXPECT_EQ(kResultFailed, document.LoadFile(scratch.Path("deep.xml")));
  EXPECT_EQ(nullptr, document.FindElement("a"));
}

// XML allows no character 0, and a NUL written back would end the file for
// its next reader: a reference to it anywhere is refused.  Other references
// are read as their characters.
TEST(ConfigDocumentTest, RefusesAReferenceToCharacterZero) {
  // Covers the decimal, hexadecimal and zero-padded forms, in element text and in an attribute.
  struct Case {
    const char* text;
    int result;
  } cases[] = {
      {"<if-config><db><dbname>a&#0;b</dbname></db></if-config>", kResultFailed},
      {"<if-config><db><dbname>&#x0;</dbname></db></if-config>", kResultFailed},
      {"<if-config><db name=\"&#00;\"/></if-config>", kResultFailed},
      {"<if-config><db><dbname>a&#65;&#x42;</dbname></db></if-config>", kResultOk},
  };
  for (const Case& c : cases) {
    ConfigDocument document;
    EXPECT_EQ(c.result, document.LoadText(c.text)) << c.text;
    EXPECT_EQ(c.result == kResultOk, document.IsLoaded()) << c.text;
  }
  ConfigDocument document;
  // Uses the accepted case by its index, so it must stay fourth in the list. &#65; is 'A' and
  // &#x42; is 'B', which gives "aAB".
  ASSERT_EQ(kResultOk, document.LoadText(cases[3].text));
  std::string text;
  ASSERT_TRUE(document.ReadText("if-config.db.dbname", &text));
  EXPECT_EQ("aAB", text);
}

TEST(ConfigDocumentTest, ReplaceMovesTheElementToTheEndAndSaveDropsComments) {
  ScratchDirectory scratch;
  scratch.WriteFile("if-config.xml", kSample);
  ConfigDocument document;
  ASSERT_EQ(kResultOk, document.LoadFile(scratch.Path("if-config.xml")));
  ASSERT_TRUE(document.ReplaceElement("if-config.db.password", "CIPHER"));
  // Replacing works only on an existing element; a missing key returns false and creates nothing.
  EXPECT_FALSE(document.ReplaceElement("if-config.db.nothing", "x"));
  ASSERT_TRUE(document.SaveFile(scratch.Path("if-config.xml")));

  const std::string written = scratch.ReadFile("if-config.xml");
  EXPECT_EQ(std::string::npos, written.find("<!--"));
  EXPECT_EQ(std::string::npos, written.find("<?xml"));
  EXPECT_EQ(std::string::npos, written.find("secret"));
  // The saved text is indented by one tab per level and an empty element is written in its short
  // form. password, once before encryptkey, now stands last in db.
  EXPECT_NE(std::string::npos,
            written.find("\t\t<encryptkey/>\n\t\t<password>CIPHER</password>\n"
                         "\t</db>\n"))
      << written;

  ConfigDocument reread;
  ASSERT_EQ(kResultOk, reread.LoadFile(scratch.Path("if-config.xml")));
  std::string text;
  ASSERT_TRUE(reread.ReadText("if-config.db.password", &text));
  EXPECT_EQ("CIPHER", text);
  ConfigElement* db = reread.FindElement("if-config.db");
  ASSERT_NE(nullptr, db);
  // The new position also survives the reload, so code that reads elements by order sees the
  // replaced one last.
  EXPECT_EQ(std::string("password"), db->last_node()->name());
}

TEST(ConfigDocumentTest, SaveReportsAFileThatCannotBeWritten) {
  ScratchDirectory scratch;
  ConfigDocument document;
  ASSERT_EQ(kResultOk, document.LoadText(kSample));
  // A directory in place of the file fails even for a privileged user.
  scratch.WriteFile("folder/keep", "");
  EXPECT_FALSE(document.SaveFile(scratch.Path("folder")));
  // Saving does not create a missing parent folder.
  EXPECT_FALSE(document.SaveFile(scratch.Path("no-such-folder/if-config.xml")));
}

TEST(ConfigFileTest, PathIsTheLowerCaseNameInTheCurrentDirectory) {
  ScratchDirectory scratch;
  EXPECT_EQ(std::string("if-config.xml"), kConfigFileName);
  EXPECT_EQ(scratch.current() + "/if-config.xml", ConfigFilePath());
  EXPECT_EQ("/x/if-config.xml", ConfigFilePathIn("/x"));
}

// Leading white space and one sign are accepted, and reading stops at the first character that is
// not a digit: "12abc" gives 12, "0x10" stops at the x and gives 0, and "- 1" gives 0 because a
// blank follows the sign. Values outside the range of int become INT_MAX or INT_MIN, where atoi
// has undefined behaviour.
TEST(ConfigFileTest, IntegersAreReadLikeAtoiWithoutOverflow) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {"0", 0},           {"2", 2},
      {" 2", 2},          {"\t\n7", 7},
      {"-1", -1},         {"+5", 5},
      {"12abc", 12},      {"abc", 0},
      {"", 0},            {"- 1", 0},
      {"0x10", 0},        {"99999999999999999999", INT_MAX},
      {"-99999999999999999999", INT_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value, ParseConfigInteger(c.text)) << '"' << c.text << '"';
  }
  // A null pointer reads as 0, like text without digits.
  EXPECT_EQ(0, ParseConfigInteger(nullptr));
}

}  // namespace
