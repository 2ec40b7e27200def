#include "textread/XmlNesting.h"

#include <cstring>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

struct NestingCase {
  const char* name;
  std::string document;
  int maxDepth;
  bool within;
};

void PrintTo(const NestingCase& c, std::ostream* os) { *os << c.name; }

std::string Repeat(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

class RecordSetNesting : public testing::TestWithParam<NestingCase> {};

TEST_P(RecordSetNesting, BoundsTheDepth) {
  const NestingCase& c = GetParam();
  EXPECT_EQ(c.within, XmlNestingWithin(c.document.data(), c.document.size(), c.maxDepth));
}

const NestingCase kNestingCases[] = {
    {"ThreeLevels", "<R><ROWDATA><X a=\"1\"/></ROWDATA></R>", 3, true},
    // A self-closed element is a leaf: only elements with contents nest.
    {"SelfClosedLeafLimitTwo", "<R><ROWDATA><X a=\"1\"/></ROWDATA></R>", 2, true},
    {"ThreeLevelsLimitTwo", "<R><ROWDATA><X a=\"1\"></X></ROWDATA></R>", 2, false},
    {"SelfClosedDoNotNest", "<R>" + Repeat("<X/>", 1000) + "</R>", 1, true},
    {"SiblingsDoNotNest", "<R>" + Repeat("<X></X>", 1000) + "</R>", 2, true},
    {"OpenOnly", Repeat("<a>", 11), 10, false},
    {"OpenOnlyAtLimit", Repeat("<a>", 10), 10, true},
    {"AnglesInsideValues", "<R><X a=\"<<<<\" b='>>></X>'><Y/></X></R>", 2, true},
    {"DeepBehindQuotedValue", "<R a=\"x\">" + Repeat("<b>", 5), 3, false},
    {"CommentsAndCdataHide", "<R><!-- <a><a><a> --><![CDATA[<a><a><a>]]><?pi <a><a> ?></R>", 1, true},
    // Closing tags hidden where the parser does not see them must not
    // lower the count.
    {"ClosingTagsInComment", "<a><a><!-- </a></a> -->" + Repeat("<a>", 3), 4, false},
    {"ClosingTagsInDoctype", "<a><!DOCTYPE x [ <!ENTITY e \"</a></a>\"> ]>" + Repeat("<a>", 3), 3, false},
    {"ClosingTagsInValue", "<a x=\"</a></a>\">" + Repeat("<a>", 3), 3, false},
    // Where the parser would throw, nothing after counts.
    {"StopsAtMalformedTag", "<a><b c=1>" + Repeat("<a>", 50), 3, true},
    {"StopsAtEmptyName", "<a>< b>" + Repeat("<a>", 50), 3, true},
    // A result document of self-closed rows: four start and end tags end in
    // a bare '>', whatever the number of rows.
    {"SelfClosedRowsFourTagEnds", "<R><ROWDATA>" + Repeat("<X a=\"1\" b=\"2\"/>", 2000) + "</ROWDATA></R>", 4, true},
    {"SelfClosedRowsAtLimit", "<R><ROWDATA>" + Repeat("<X a=\"1\" b=\"2\"/>", 2000) + "</ROWDATA></R>", 2, true},
    {"SelfClosedRowsLimitOne", "<R><ROWDATA>" + Repeat("<X a=\"1\" b=\"2\"/>", 2000) + "</ROWDATA></R>", 1, false},
    // Angles inside a value and a comment end no tag.
    {"TagEndsInValueAndComment", "<a x='>'><!-- > -->" + Repeat("<a>", 2), 3, true},
    {"TagEndsInValueAndCommentTooDeep", "<a x='>'><!-- > -->" + Repeat("<a>", 3), 3, false},
    {"Empty", "", 0, true},
    {"LoneAngle", "<", 0, true},
};

INSTANTIATE_TEST_SUITE_P(Table, RecordSetNesting, testing::ValuesIn(kNestingCases));

}  // namespace
