/*
 * Checks CRecordSet by loading small XML documents and reading them back. LoadFromXml takes the
 * columns from METADATA and the rows from ROWDATA and puts the cursor on row 1; Next moves it on,
 * and FieldByName and FieldByIndex read the row it stands on. Rows count from 1 and columns from
 * 0, so cursor 0 means that nothing is loaded and RowCount() + 1 that the rows are used up. Two
 * tables hold documents that load and documents that are refused.
 */
#include "recordset/RecordSet.h"

#include <string>

#include <gtest/gtest.h>

#include "common/ResultCodes.h"

namespace {

// Two options as the query library would return them.
const char kOptions[] =
    "<?xml version=\"1.0\" encoding=\"GBK\"?>\n"
    "<DATAPACKET Version=\"2.0\">\n"
    "  <METADATA>\n"
    "    <FIELD attrname=\"vc_inter_code\" fieldtype=\"1\" WIDTH=\"20\"/>\n"
    "    <FIELD attrname=\"l_amount\" fieldtype=\"2\" WIDTH=\"10\"/>\n"
    "    <FIELD attrname=\"en_price\" fieldtype=\"3\" WIDTH=\"18\"/>\n"
    "  </METADATA>\n"
    "  <ROWDATA>\n"
    "    <ROW vc_inter_code=\"10000001\" l_amount=\"12\" en_price=\"0.1234\"/>\n"
    "    <ROW vc_inter_code=\"\xD6\xD0\xB9\xFA\" l_amount=\"-3\" en_price=\"2.5\"/>\n"
    "  </ROWDATA>\n"
    "</DATAPACKET>\n";

// Cursor 0 tells a set that was never loaded from one loaded without rows, which stands at 1.
TEST(RecordSetLoad, NewSetIsEmpty) {
  CRecordSet rs;
  EXPECT_EQ(0u, rs.RowCount());
  EXPECT_EQ(0u, rs.Cursor());
  EXPECT_FALSE(rs.IsValidRow());
  EXPECT_EQ(nullptr, rs.FieldByName("a"));
  EXPECT_EQ(nullptr, rs.FieldByIndex(0));
}

TEST(RecordSetLoad, DecodesColumnsAndRows) {
  CRecordSet rs;
  ASSERT_EQ(kResultOk, rs.LoadFromXml(kOptions));
  EXPECT_TRUE(rs.LastError().empty());
  ASSERT_EQ(3u, rs.ColumnCount());
  EXPECT_EQ("vc_inter_code", rs.Column(0).name);
  EXPECT_EQ(1, rs.Column(0).type);
  EXPECT_EQ(20, rs.Column(0).width);
  EXPECT_EQ("en_price", rs.Column(2).name);
  EXPECT_EQ(3, rs.Column(2).type);
  EXPECT_EQ(18, rs.Column(2).width);
  ASSERT_EQ(2u, rs.RowCount());
  EXPECT_EQ(1u, rs.Cursor());

  ASSERT_TRUE(rs.IsValidRow());
  EXPECT_EQ("10000001", CRecordSet::AsString(rs.FieldByName("vc_inter_code")));
  EXPECT_EQ(12, CRecordSet::AsInt(rs.FieldByName("l_amount")));
  EXPECT_DOUBLE_EQ(0.1234, CRecordSet::AsDouble(rs.FieldByName("en_price")));
  rs.Next();
  ASSERT_TRUE(rs.IsValidRow());
  EXPECT_EQ("\xD6\xD0\xB9\xFA", CRecordSet::AsString(rs.FieldByName("vc_inter_code")));  // GBK kept as is
  EXPECT_EQ(-3, CRecordSet::AsInt(rs.FieldByName("l_amount")));
  const RecordField* field = rs.FieldByIndex(2);
  ASSERT_NE(nullptr, field);
  // The field must point at the set's own column entry, so addresses are compared, not contents.
  EXPECT_EQ(&rs.Column(2), field->column);
  EXPECT_DOUBLE_EQ(2.5, CRecordSet::AsDouble(field));
}

// With two rows the cursor goes 1, 2, 3 and then stays at 3, however often Next is called.
TEST(RecordSetCursor, NextStopsOnePastTheEnd) {
  CRecordSet rs;
  ASSERT_EQ(kResultOk, rs.LoadFromXml(kOptions));
  rs.Next();
  rs.Next();
  EXPECT_EQ(3u, rs.Cursor());
  EXPECT_FALSE(rs.IsValidRow());
  EXPECT_EQ(nullptr, rs.FieldByName("l_amount"));
  rs.Next();
  EXPECT_EQ(3u, rs.Cursor());
}

TEST(RecordSetFields, ColumnNamesMatchWithoutCase) {
  CRecordSet rs;
  ASSERT_EQ(kResultOk, rs.LoadFromXml(kOptions));
  EXPECT_EQ(0, rs.FindColumn("VC_INTER_CODE"));
  EXPECT_EQ(0, rs.FindColumn("Vc_Inter_Code"));
  EXPECT_EQ("10000001", CRecordSet::AsString(rs.FieldByName("VC_INTER_CODE")));
  EXPECT_EQ(-1, rs.FindColumn("vc_inter_cod"));   // lengths must be equal
  EXPECT_EQ(-1, rs.FindColumn("vc_inter_code "));
  EXPECT_EQ(-1, rs.FindColumn(nullptr));
}

// An exact match in case gets no preference: CODE stands at index 1, yet asking for it gives index
// 0 and the value 1. The second column has to be read by index.
TEST(RecordSetFields, FirstOfTwoColumnsDifferingInCaseWins) {
  CRecordSet rs;
  ASSERT_EQ(kResultOk, rs.LoadFromXml("<R><METADATA><F attrname=\"Code\"/><F attrname=\"CODE\"/></METADATA>"
                                      "<ROWDATA><X a=\"1\" b=\"2\"/></ROWDATA></R>"));
  EXPECT_EQ(0, rs.FindColumn("code"));
  EXPECT_EQ(0, rs.FindColumn("CODE"));
  EXPECT_EQ(0, rs.FindColumn("Code"));
  EXPECT_EQ("1", CRecordSet::AsString(rs.FieldByName("CODE")));
}

// Attribute names in a row are not compared with the columns. This row writes b first, so its 2
// goes to column a, the first in METADATA; both parts of a document must keep the same order.
TEST(RecordSetFields, ValuesGoByPositionNotByName) {
  CRecordSet rs;
  ASSERT_EQ(kResultOk, rs.LoadFromXml("<R><METADATA><F attrname=\"a\"/><F attrname=\"b\"/></METADATA>"
                                      "<ROWDATA><ROW b=\"2\" a=\"1\"/></ROWDATA></R>"));
  EXPECT_EQ(2, CRecordSet::AsInt(rs.FieldByName("a")));
  EXPECT_EQ(1, CRecordSet::AsInt(rs.FieldByName("b")));
}

TEST(RecordSetFields, ShortRowsReadEmptyAndExtraValuesAreIgnored) {
  CRecordSet rs;
  ASSERT_EQ(kResultOk, rs.LoadFromXml("<R><METADATA><F attrname=\"a\"/><F attrname=\"b\"/><F attrname=\"c\"/></METADATA>"
                                      "<ROWDATA><X v=\"1\"/><X/><X v=\"1\" w=\"2\" x=\"3\" y=\"4\" z=\"5\"/></ROWDATA></R>"));
  ASSERT_EQ(3u, rs.RowCount());
  EXPECT_EQ("1", CRecordSet::AsString(rs.FieldByName("a")));
  // AsString gives empty text for null too, so the pointer is checked first: a value missing from
  // the row still has a field, while a missing column has none.
  ASSERT_NE(nullptr, rs.FieldByName("c"));
  EXPECT_EQ("", CRecordSet::AsString(rs.FieldByName("c")));
  rs.Next();
  ASSERT_NE(nullptr, rs.FieldByName("a"));
  EXPECT_EQ("", CRecordSet::AsString(rs.FieldByName("a")));
  rs.Next();
  // Five values meet three columns: 3 lands in c, and 4 and 5 have no index to be read by.
  EXPECT_EQ("3", CRecordSet::AsString(rs.FieldByName("c")));
  EXPECT_EQ(nullptr, rs.FieldByIndex(3));
  EXPECT_EQ(nullptr, rs.FieldByIndex(-1));
}

TEST(RecordSetFields, ColumnWithoutNameMatchesOnlyTheEmptyName) {
  CRecordSet rs;
  ASSERT_EQ(kResultOk, rs.LoadFromXml("<R><METADATA><F fieldtype=\"5\" other=\"x\"/><F attrname=\"b\"/></METADATA>"
                                      "<ROWDATA><X a=\"1\" b=\"2\"/></ROWDATA></R>"));
  // A column without attrname still takes its position, so the row's first value goes to it and
  // not to b. A missing WIDTH reads as 0.
  ASSERT_EQ(2u, rs.ColumnCount());
  EXPECT_EQ("", rs.Column(0).name);
  EXPECT_EQ(5, rs.Column(0).type);
  EXPECT_EQ(0, rs.Column(0).width);
  EXPECT_EQ(0, rs.FindColumn(""));
  EXPECT_EQ("1", CRecordSet::AsString(rs.FieldByName("")));
  EXPECT_EQ(-1, rs.FindColumn("attrname"));
}

// The readers are static and accept null, so a lookup can be passed to them unchecked. The price
// is that a missing field looks the same as a real 0 or an empty value.
TEST(RecordSetFields, NoFieldReadsAsEmptyAndZero) {
  EXPECT_EQ("", CRecordSet::AsString(nullptr));
  EXPECT_EQ(0, CRecordSet::AsInt(nullptr));
  EXPECT_EQ(0.0, CRecordSet::AsDouble(nullptr));
}

TEST(RecordSetLoad, EmptyRowdata) {
  CRecordSet rs;
  ASSERT_EQ(kResultOk, rs.LoadFromXml("<R><METADATA><F attrname=\"a\"/></METADATA><ROWDATA></ROWDATA></R>"));
  EXPECT_EQ(0u, rs.RowCount());
  // With no rows, cursor 1 is already one past the end, so a loop on IsValidRow() does not run.
  // The columns are kept, which is why FindColumn succeeds below while FieldByName gives null.
  EXPECT_EQ(1u, rs.Cursor());
  EXPECT_FALSE(rs.IsValidRow());
  EXPECT_EQ(nullptr, rs.FieldByName("a"));
  EXPECT_EQ(0, rs.FindColumn("a"));
}

// Documents that load, with what they give.
struct ShapeCase {
  const char* name;
  const char* document;
  size_t columns;
  unsigned rows;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShapeCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

// Empty on purpose: it only gives TEST_P its parameter type.
class RecordSetShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(RecordSetShapes, LoadWithCursorAtOne) {
  const ShapeCase& c = GetParam();
  CRecordSet rs;
  ASSERT_EQ(kResultOk, rs.LoadFromXml(c.document)) << rs.LastError();
  EXPECT_EQ(c.columns, rs.ColumnCount());
  EXPECT_EQ(c.rows, rs.RowCount());
  EXPECT_EQ(1u, rs.Cursor());
}

// A missing section counts as empty, not as an error. METADATA and ROWDATA must match in case,
// unlike column names, and stand directly under the root, whose own name is free, as are those of
// the field and row elements. Only elements count as rows: "junk", a comment and "more" around X
// and Y still give 2.
const ShapeCase kShapes[] = {
    {"NoMetadata", "<R><ROWDATA><X a=\"1\"/><X/></ROWDATA></R>", 0, 2},
    {"NoRowdata", "<R><METADATA><F attrname=\"a\"/></METADATA></R>", 1, 0},
    {"Neither", "<R/>", 0, 0},
    {"AnyRootName", "<whatever><METADATA><F attrname=\"a\"/></METADATA></whatever>", 1, 0},
    {"NamesAreCaseSensitive", "<R><metadata><F attrname=\"a\"/></metadata><RowData><X/></RowData></R>", 0, 0},
    {"OnlyDirectChildrenOfRoot", "<R><P><METADATA><F attrname=\"a\"/></METADATA></P></R>", 0, 0},
    {"FirstMetadataOnly", "<R><METADATA><F attrname=\"a\"/></METADATA><METADATA><F/><F/></METADATA></R>", 1, 0},
    {"TextAndCommentsBetweenRows", "<R><ROWDATA>junk<!-- c --><X/>more<Y/></ROWDATA></R>", 0, 2},
    {"ByteOrderMark", "\xEF\xBB\xBF<R><METADATA><F attrname=\"a\"/></METADATA><ROWDATA><X a=\"1\"/></ROWDATA></R>", 1, 1},
    {"Doctype", "<!DOCTYPE R [ <!ELEMENT R ANY> ]><R><ROWDATA><X/></ROWDATA></R>", 0, 1},
};

// The test body runs once for each table entry, so a new entry needs no other change.
INSTANTIATE_TEST_SUITE_P(Table, RecordSetShapes, testing::ValuesIn(kShapes));

TEST(RecordSetLoad, EntityReferencesAreDecoded) {
  CRecordSet rs;
  ASSERT_EQ(kResultOk,
            rs.LoadFromXml("<R><METADATA><F attrname=\"a&amp;b\"/></METADATA>"
                           "<ROWDATA><X v=\"&lt;&gt;&amp;&quot;&apos;&#65;&#x42;\"/><X v='&unknown;'/></ROWDATA></R>"));
  // The name is decoded to a&b before it is compared, and the comparison again ignores case.
  EXPECT_EQ(0, rs.FindColumn("A&B"));
  EXPECT_EQ("<>&\"'AB", CRecordSet::AsString(rs.FieldByIndex(0)));
  rs.Next();
  EXPECT_EQ("&unknown;", CRecordSet::AsString(rs.FieldByIndex(0)));  // left as written
}

TEST(RecordSetLoad, NewDocumentReplacesEverything) {
  CRecordSet rs;
  ASSERT_EQ(kResultOk, rs.LoadFromXml(kOptions));
  // Moves the cursor to 2, so that the 1 expected after the second load shows a reset and not a
  // leftover.
  rs.Next();
  ASSERT_EQ(kResultOk, rs.LoadFromXml("<R><METADATA><F attrname=\"x\"/></METADATA><ROWDATA><X x=\"9\"/></ROWDATA></R>"));
  EXPECT_EQ(1u, rs.ColumnCount());
  EXPECT_EQ(1u, rs.RowCount());
  EXPECT_EQ(1u, rs.Cursor());
  EXPECT_EQ(-1, rs.FindColumn("vc_inter_code"));
  EXPECT_EQ(9, CRecordSet::AsInt(rs.FieldByName("x")));
}

// Documents that are refused: the set ends empty with the cursor at 0.
struct RefusedCase {
  const char* name;
  const char* document;
  const char* reason;  // part of LastError()
};

// Prints the name alone, as the document may be null.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RecordSetRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(RecordSetRefused, LeaveTheSetEmpty) {
  const RefusedCase& c = GetParam();
  CRecordSet rs;
  // A good document goes in first: the zeros below then prove that a refused load drops the old
  // columns and rows and does not merely leave a new set untouched.
  ASSERT_EQ(kResultOk, rs.LoadFromXml(kOptions));
  EXPECT_EQ(kResultFailed, rs.LoadFromXml(c.document));
  EXPECT_EQ(0u, rs.Cursor());
  EXPECT_EQ(0u, rs.RowCount());
  EXPECT_EQ(0u, rs.ColumnCount());
  EXPECT_FALSE(rs.IsValidRow());
  EXPECT_EQ(nullptr, rs.FieldByIndex(0));
  // Only a fragment is looked for, so the wording around it and the offset may change.
  EXPECT_NE(std::string::npos, rs.LastError().find(c.reason)) << rs.LastError();
}

// Null has a reason of its own. Blank or comment-only text parses but holds no element, while bare
// text already fails in the parser. A numeric reference beyond the Unicode range refuses the whole
// document, unlike an unknown named entity, which stays as written.
const RefusedCase kRefused[] = {
    {"Null", nullptr, "no result document"},
    {"Empty", "", "no root element"},
    {"BlankOnly", "  \n ", "no root element"},
    {"CommentOnly", "<!-- nothing -->", "no root element"},
    {"TextOnly", "ORA-00942", "expected <"},
    {"Truncated", "<R><ROWDATA><X a=\"1", "at offset"},
    {"UnquotedValue", "<R><ROWDATA><X a=1/></ROWDATA></R>", "expected ' or \""},
    {"BadCharacterReference", "<R><ROWDATA><X a=\"&#99999999;\"/></ROWDATA></R>", "invalid numeric character entity"},
    {"Unclosed", "<R><ROWDATA>", "unexpected end of data"},
};

INSTANTIATE_TEST_SUITE_P(Table, RecordSetRefused, testing::ValuesIn(kRefused));

TEST(RecordSetLoad, ErrorOffsetCountsFromTheCallersText) {
  CRecordSet rs;
  // The byte order mark takes offsets 0 to 2 and the unquoted 1 is the sixth character after it,
  // so 3 + 5 = 8. An offset counted after skipping the mark would be 5.
  ASSERT_EQ(kResultFailed, rs.LoadFromXml("\xEF\xBB\xBF<R a=1/>"));
  EXPECT_NE(std::string::npos, rs.LastError().find("at offset 8")) << rs.LastError();
}

}  // namespace
