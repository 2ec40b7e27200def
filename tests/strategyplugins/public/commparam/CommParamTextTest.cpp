// The small text pieces of the packet and the identity request.
#include <climits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "commparam/CommParamDef.h"
#include "textread/LeadingInteger.h"
#include "textread/XmlAttributeText.h"

namespace {

// Checks three text helpers: reading a leading integer, escaping an XML attribute value and
// building the identity request. The integer cases are rows of text and expected value run through
// one parameterised test; the other two compare whole strings exactly.
struct IntegerCase {
  const char* text;
  int value;
};

// GoogleTest finds this by argument type and uses it to show a failing row. The null check matters
// because streaming a null char pointer is undefined.
void PrintTo(const IntegerCase& c, std::ostream* os) { *os << '"' << (c.text ? c.text : "null") << '"'; }

class CommParamLeadingInteger : public testing::TestWithParam<IntegerCase> {};

// Null text and out-of-range numbers, where atoi is undefined, have fixed results here: 0 and the
// nearest int limit.
TEST_P(CommParamLeadingInteger, ReadsLikeAtoiWithinTheIntRange) {
  EXPECT_EQ(GetParam().value, LeadingInteger(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommParamLeadingInteger,
    testing::Values(IntegerCase{"12", 12}, IntegerCase{"0", 0}, IntegerCase{"-7", -7},
                    IntegerCase{"+3", 3}, IntegerCase{" \t\n42", 42}, IntegerCase{"12abc", 12},
                    IntegerCase{"abc", 0}, IntegerCase{"", 0}, IntegerCase{nullptr, 0},
                    IntegerCase{"-", 0}, IntegerCase{"2147483647", INT_MAX},
                    IntegerCase{"-2147483648", INT_MIN},
                    // Out of range: clamped, never wrapped round to 0.
                    IntegerCase{"4294967296", INT_MAX}, IntegerCase{"99999999999999999999", INT_MAX},
                    IntegerCase{"-4294967296", INT_MIN}));

TEST(CommParamXmlAttributeText, EscapesTheFiveMarkupCharacters) {
  EXPECT_EQ("A&amp;B&lt;C&gt;D&quot;E&apos;F", EscapeXmlAttributeValue("A&B<C>D\"E'F"));
  EXPECT_EQ("", EscapeXmlAttributeValue(""));
  // GBK bytes pass unchanged.
  EXPECT_EQ("做市任务一", EscapeXmlAttributeValue("做市任务一"));
  // Text that is already escaped is escaped again, so a value must be passed in raw and only once.
  EXPECT_EQ("&amp;amp;", EscapeXmlAttributeValue("&amp;"));
}

TEST(CommParamIdentityRequest, FivePiecesWithNothingBetween) {
  EXPECT_EQ(" <in> <schematask  schemaid=\"12\" taskname=\"T1\"/> </in>",
            ComputerIdentityRequestText(12, "T1"));
  EXPECT_EQ(" <in> <schematask  schemaid=\"-3\" taskname=\"\"/> </in>",
            ComputerIdentityRequestText(-3, ""));
  // The quotes inside the task name are escaped, so x stays part of taskname instead of becoming
  // an attribute.
  EXPECT_EQ(" <in> <schematask  schemaid=\"5\" taskname=\"a&quot; x=&quot;1\"/> </in>",
            ComputerIdentityRequestText(5, "a\" x=\"1"));
}

}  // namespace
