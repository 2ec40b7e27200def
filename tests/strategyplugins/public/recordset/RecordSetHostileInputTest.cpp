// Documents from outside can be anything: none of them may crash the set,
// leak an exception or leave it half loaded.
#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "common/ResultCodes.h"
#include "recordset/RecordSet.h"

namespace {

// Packs many kinds of syntax into one short document: a byte order mark, both quote styles, entity
// and character references, bytes that are not valid UTF-8, a comment and an empty row.
// Truncations and mutations of it therefore break in many different places.
const char kValid[] =
    "\xEF\xBB\xBF<DATAPACKET><METADATA><F attrname=\"vc_inter_code\" fieldtype=\"1\" WIDTH=\"20\"/>"
    "<F attrname=\"en_price\" fieldtype=\"3\" WIDTH=\"18\"/></METADATA>"
    "<ROWDATA><ROW a=\"10000001\" b=\"0.5\"/><ROW a=\"&lt;&#x4E2D;&gt;\" b='1e3'/>"
    "<ROW a=\"\xB2\xCE\"/><!-- c --><ROW/></ROWDATA></DATAPACKET>";

std::string Repeat(const std::string& piece, size_t count) {
  std::string text;
  text.reserve(piece.size() * count);
  for (size_t i = 0; i < count; ++i) text += piece;
  return text;
}

// Loads `document` and checks that the set is in one of its two sound
// states, then reads every field of every row.
void LoadAndWalk(const std::string& document) {
  CRecordSet rs;
  const int result = rs.LoadFromXml(document.c_str());
  if (result == kResultOk) {
    ASSERT_EQ(1u, rs.Cursor());
    ASSERT_TRUE(rs.LastError().empty());
    for (; rs.IsValidRow(); rs.Next()) {
      // Runs one step past both ends, where the lookup must give null: with two columns, -1 and 2
      // are null, 0 and 1 are not. AsDouble is called on the null ones too and must cope with
      // them.
      for (int i = -1; i <= static_cast<int>(rs.ColumnCount()); ++i) {
        const RecordField* field = rs.FieldByIndex(i);
        ASSERT_EQ(i >= 0 && i < static_cast<int>(rs.ColumnCount()), field != nullptr);
        CRecordSet::AsDouble(field);
      }
      CRecordSet::AsString(rs.FieldByName("VC_INTER_CODE"));
    }
  } else {
    ASSERT_EQ(kResultFailed, result);
    ASSERT_EQ(0u, rs.Cursor());
    ASSERT_EQ(0u, rs.RowCount());
    ASSERT_EQ(0u, rs.ColumnCount());
    ASSERT_FALSE(rs.LastError().empty());
  }
}

TEST(RecordSetHostile, DeepNestingIsRefused) {
  CRecordSet rs;
  EXPECT_EQ(kResultFailed, rs.LoadFromXml(Repeat("<a>", 1000000).c_str()));
  EXPECT_NE(std::string::npos, rs.LastError().find("nested too deeply"));
  // Every element is closed here, so the depth is the only reason left to refuse it.
  const std::string closed = Repeat("<a>", 1000000) + Repeat("</a>", 1000000);
  EXPECT_EQ(kResultFailed, rs.LoadFromXml(closed.c_str()));
  EXPECT_EQ(0u, rs.Cursor());
}

TEST(RecordSetHostile, DeepNestingHiddenFromTheScanIsStillRefused) {
  // Each prefix opens two elements and hides end tags in a comment, an entity value or attribute
  // values, where they close nothing. A count that took them for real end tags would run too low.
  const std::string hidden[] = {
      "<a><a><!-- </a></a> -->",
      "<a><a><!DOCTYPE x [ <!ENTITY e \"</a></a>\"> ]>",
      "<a x=\"</a></a>\"><a y='</a>'>",
  };
  for (const std::string& prefix : hidden) {
    CRecordSet rs;
    EXPECT_EQ(kResultFailed, rs.LoadFromXml((prefix + Repeat("<a>", 500000)).c_str())) << prefix;
  }
}

TEST(RecordSetHostile, NestingUpToTheLimitLoads) {
  const size_t levels = CRecordSet::kMaxDocumentDepth;
  const std::string document = Repeat("<a>", levels) + Repeat("</a>", levels);
  CRecordSet rs;
  EXPECT_EQ(kResultOk, rs.LoadFromXml(document.c_str())) << rs.LastError();
  // The limit itself is allowed; one level more is refused.
  const std::string deeper = Repeat("<a>", levels + 1) + Repeat("</a>", levels + 1);
  EXPECT_EQ(kResultFailed, rs.LoadFromXml(deeper.c_str()));
}

TEST(RecordSetHostile, EveryTruncationIsSafe) {
  const std::string valid(kValid);
  for (size_t length = 0; length <= valid.size(); ++length) {
    SCOPED_TRACE(length);
    LoadAndWalk(valid.substr(0, length));
    // An ASSERT in LoadAndWalk leaves only that function, so the loop has to stop itself.
    if (HasFatalFailure()) return;
  }
}

TEST(RecordSetHostile, ManyColumnsAndEmptyRowsStayCheap) {
  // Rows that give no values hold no storage for them.
  std::string document = "<R><METADATA>" + Repeat("<F attrname=\"c\"/>", 5000) + "</METADATA><ROWDATA>" +
                         Repeat("<X/>", 200000) + "</ROWDATA></R>";
  CRecordSet rs;
  // Storing a value for each column of each row would mean 200000 times 5000, a thousand million
  // fields.
  ASSERT_EQ(kResultOk, rs.LoadFromXml(document.c_str()));
  EXPECT_EQ(200000u, rs.RowCount());
  EXPECT_EQ(5000u, rs.ColumnCount());
  EXPECT_EQ("", CRecordSet::AsString(rs.FieldByIndex(4999)));
}

// Mutations of a valid document: byte flips, inserted markup characters,
// deletions, duplications and truncations, from a fixed seed.
TEST(RecordSetHostile, MutatedDocumentsNeverCrash) {
  const std::string valid(kValid);
  const char markup[] = "<>/\"'&;#=![]?-x \xEF";
  // The fixed seed repeats the same documents on every run, and the trace below prints the one
  // that failed.
  std::mt19937 random(20240105);
  int loaded = 0;
  for (int round = 0; round < 4000; ++round) {
    std::string document = valid;
    const int mutations = 1 + static_cast<int>(random() % 4);
    // An earlier truncation at 0 can leave the document empty, and the modulo below would then
    // divide by zero.
    for (int m = 0; m < mutations && !document.empty(); ++m) {
      const size_t at = random() % document.size();
      switch (random() % 5) {
        case 0:
          // Gives 1 to 255 and never NUL, which would end the document early when it is passed as
          // a C string.
          document[at] = static_cast<char>(random() % 255 + 1);
          break;
        case 1:
          document.insert(at, 1, markup[random() % (sizeof(markup) - 1)]);
          break;
        case 2:
          document.erase(at, 1 + random() % 8);
          break;
        case 3:
          if (document.size() < 4096) document.insert(at, document.substr(at, 1 + random() % 32));
          break;
        default:
          document.resize(at);
          break;
      }
    }
    SCOPED_TRACE(document);
    // This load only counts the outcome; LoadAndWalk loads the document again and checks the
    // resulting state.
    CRecordSet probe;
    if (probe.LoadFromXml(document.c_str()) == kResultOk) ++loaded;
    LoadAndWalk(document);
    if (HasFatalFailure()) return;
  }
  // The loop must have exercised both outcomes.
  EXPECT_GT(loaded, 0);
  // If every mutation loaded, or none did, one branch of LoadAndWalk would go untested here.
  EXPECT_LT(loaded, 4000);
}

}  // namespace
