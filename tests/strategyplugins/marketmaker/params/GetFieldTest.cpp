#include "params/GetField.h"

#include <ostream>

#include <gtest/gtest.h>

namespace {

struct FieldCase {
  const char* text;
  int index;
  char separator;
  const char* expected;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << '"' << c.text << "\"[" << c.index << "] at '" << c.separator << "'";
}

const FieldCase kFieldCases[] = {
    {"a|b|c", 0, '|', "a"},
    {"a|b|c", 1, '|', "b"},
    {"a|b|c", 2, '|', "c"},
    {"a|b|c", 3, '|', ""},       // fewer fields than asked for
    {"a|b|c", -1, '|', ""},
    {"", 0, '|', ""},
    {"", 1, '|', ""},
    {"|a", 0, '|', ""},          // separator at the start: empty field 0
    {"|a", 1, '|', "a"},
    {"a|", 1, '|', ""},          // separator at the end: empty last field
    {"a|", 2, '|', ""},
    {"a||c", 1, '|', ""},        // empty field in the middle
    {"a||c", 2, '|', "c"},
    {" a | b ", 1, '|', " b "},  // nothing is trimmed
    {"a,b|c", 0, '|', "a,b"},    // only the given separator counts
    {"a,b|c", 1, ',', "b|c"},
};

class ParamsGetField : public testing::TestWithParam<FieldCase> {};

TEST_P(ParamsGetField, CutsAtTheSeparator) {
  const FieldCase& c = GetParam();
  EXPECT_EQ(c.expected, GetField(std::string(c.text), c.index, c.separator));
  EXPECT_EQ(c.expected, GetField(c.text, c.index, c.separator));
}

TEST(ParamsGetFieldText, NullTextHasNoFields) {
  EXPECT_EQ("", GetField(static_cast<const char*>(nullptr), 0, '|'));
}

INSTANTIATE_TEST_SUITE_P(Table, ParamsGetField, testing::ValuesIn(kFieldCases));

}  // namespace
