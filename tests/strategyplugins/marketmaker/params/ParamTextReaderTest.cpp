/*
 * Checks how ParamTextReader turns a text of "<Tag>value</Tag>" elements into a table sorted by
 * tag, and how the getters look values up in it. The text goes in through the constructor, and the
 * tests then only query the reader. A getter returns 1 for a stored tag; for a missing one it
 * returns 0, prints to standard output and leaves the caller's variable alone. Two tables cover
 * texts whose reading stops early and the conversion of values to numbers, and further tests cover
 * the length limits and the growth of the table.
 */
#include "params/ParamTextReader.h"

#include <climits>
#include <algorithm>
#include <cstring>
#include <random>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LogRecordCapture.h"

namespace {

using logtest::LogRecordCapture;

// Escapes nothing, so a '<' or '>' in `value` reaches the reader as markup.
std::string Element(const std::string& tag, const std::string& value) {
  return "<" + tag + ">" + value + "</" + tag + ">";
}

TEST(ParamsTextReader, ReadsIntAndDouble) {
  ParamTextReader reader("<A>1</A><B>2.5</B>");
  int a = 0;
  double b = 0.0;
  EXPECT_EQ(1, reader.GetInt(&a, "A"));
  EXPECT_EQ(1, a);
  EXPECT_EQ(1, reader.GetDouble(&b, "B"));
  EXPECT_DOUBLE_EQ(2.5, b);
  std::string text;
  EXPECT_EQ(1, reader.GetText("B", &text));
  EXPECT_EQ("2.5", text);
}

// The numeric getters print the line of the failed text lookup first and then their own, while
// GetText prints only the former. A caller can therefore put a default into the variable before
// the call, as 77 is here.
TEST(ParamsTextReader, MissingTagPrintsBothLinesAndLeavesValue) {
  ParamTextReader reader("<A>1</A><B>2.5</B>");
  int c = 77;
  testing::internal::CaptureStdout();
  EXPECT_EQ(0, reader.GetInt(&c, "C"));
  EXPECT_EQ("Get char* C error\nGet int C error\n", testing::internal::GetCapturedStdout());
  EXPECT_EQ(77, c);

  double d = 1.25;
  // GetCapturedStdout ends a capture, so each getter needs a new one.
  testing::internal::CaptureStdout();
  EXPECT_EQ(0, reader.GetDouble(&d, "C"));
  EXPECT_EQ("Get char* C error\nGet double C error\n", testing::internal::GetCapturedStdout());
  EXPECT_EQ(1.25, d);

  std::string text = "kept";
  testing::internal::CaptureStdout();
  EXPECT_EQ(0, reader.GetText("C", &text));
  EXPECT_EQ("Get char* C error\n", testing::internal::GetCapturedStdout());
  EXPECT_EQ("kept", text);
}

TEST(ParamsTextReader, TagsAreCaseSensitive) {
  ParamTextReader reader("<Buy>1</Buy>");
  int value = 0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(0, reader.GetInt(&value, "buy"));
  // Ends the capture, which GoogleTest requires before another can start. The text is dropped
  // because MissingTagPrintsBothLinesAndLeavesValue checks the wording.
  testing::internal::GetCapturedStdout();
}

// The second element replaces the value of the first instead of adding an entry, so the count
// stays at 1.
TEST(ParamsTextReader, RepeatedTagKeepsTheLastValue) {
  ParamTextReader reader("<A>1</A><A>2</A>");
  int a = 0;
  EXPECT_EQ(1, reader.GetInt(&a, "A"));
  EXPECT_EQ(2, a);
  EXPECT_EQ(1u, reader.Count());
}

// Reading goes on behind </A>, not inside it, so B never becomes an entry of its own; reaching it
// would take a second reader over the value of A. The text around the element is skipped.
TEST(ParamsTextReader, NestedElementStaysInTheOuterValue) {
  ParamTextReader reader("xx <A><B>1</B></A> yy");
  ASSERT_EQ(1u, reader.Count());
  std::string value;
  EXPECT_EQ(1, reader.GetText("A", &value));
  EXPECT_EQ("<B>1</B>", value);
  testing::internal::CaptureStdout();
  EXPECT_EQ(0, reader.GetText("B", &value));
  testing::internal::GetCapturedStdout();
}

// Texts whose reading stops early, and the tags that were read before.
struct StopCase {
  const char* text;
  std::vector<std::string> tags;     // all stored tags, sorted
  std::vector<std::string> values;   // their values
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParamsTextReaderStops : public testing::TestWithParam<StopCase> {};

// TagAt follows the sorted order, so a row lists its tags sorted, with each value at the same
// index as its tag.
TEST_P(ParamsTextReaderStops, KeepsWhatCameBefore) {
  const StopCase& c = GetParam();
  ParamTextReader reader(c.text);
  ASSERT_EQ(c.tags.size(), reader.Count());
  for (size_t i = 0; i < c.tags.size(); ++i) {
    EXPECT_EQ(c.tags[i], reader.TagAt(i));
    // Tells a tag stored with an empty value from one whose value was never written: for
    // "<A>1</A><B>" the lookup of B has to replace "unset" with "".
    std::string value = "unset";
    EXPECT_EQ(1, reader.GetText(c.tags[i].c_str(), &value));
    EXPECT_EQ(c.values[i], value);
  }
}

// In the last row </a> does not close A and no </A> follows, so A is kept empty and the complete
// element B behind it is never reached.
const StopCase kStopCases[] = {
    // The closing tag of B never follows: B is kept empty, nothing after.
    {"<A>1</A><B>2<C>3</C>", {"A", "B"}, {"1", ""}},
    {"<A>1</A><B>", {"A", "B"}, {"1", ""}},
    // An empty tag name ends the reading.
    {"<A>1</A><>x<B>2</B>", {"A"}, {"1"}},
    // No '>' after the last '<'.
    {"<A>1</A><B", {"A"}, {"1"}},
    // No further '<'.
    {"<A>1</A> 3 > 2", {"A"}, {"1"}},
    {"", {}, {}},
    {"no tags at all", {}, {}},
    // A closing tag must match exactly, case included.
    {"<A>1</a><B>2</B>", {"A"}, {""}},
};

INSTANTIATE_TEST_SUITE_P(Table, ParamsTextReaderStops, testing::ValuesIn(kStopCases));

TEST(ParamsTextReader, NullTextGivesAnEmptyReader) {
  ParamTextReader reader(nullptr);
  EXPECT_EQ(0u, reader.Count());
  EXPECT_EQ(ParamTextReader::kInitialCapacity, reader.Capacity());
}

// A null tag is printed as an empty name, hence the two blanks in a row in both lines.
TEST(ParamsTextReader, NullTagIsMissing) {
  ParamTextReader reader("<A>1</A>");
  int value = 3;
  testing::internal::CaptureStdout();
  EXPECT_EQ(0, reader.GetInt(&value, nullptr));
  EXPECT_EQ("Get char*  error\nGet int  error\n", testing::internal::GetCapturedStdout());
  EXPECT_EQ(3, value);
}

// A name of exactly kMaxTagLength bytes is stored; one byte more drops the element and leaves one
// WARN record.
TEST(ParamsTextReader, TagNameLimit) {
  const std::string longest(ParamTextReader::kMaxTagLength, 'T');
  const std::string tooLong(ParamTextReader::kMaxTagLength + 1, 'U');
  LogRecordCapture capture;
  ParamTextReader reader((Element(longest, "1") + Element(tooLong, "2") + Element("Z", "3")).c_str());

  ASSERT_EQ(2u, reader.Count());  // the over-long element is skipped, reading goes on
  EXPECT_EQ(longest, reader.TagAt(0));
  EXPECT_EQ("Z", reader.TagAt(1));
  ASSERT_EQ(1u, capture.records().size());
  EXPECT_NE(std::string::npos, capture.records()[0].find("WARN  "));
  EXPECT_NE(std::string::npos, capture.records()[0].find("100"));
}

// Without a closing tag there is no point behind the over-long element to go on from, so Z is lost
// too. Unlike an unclosed tag of permitted length, this one is not kept with an empty value.
TEST(ParamsTextReader, OverLongTagWithoutClosingTagStops) {
  const std::string tooLong(ParamTextReader::kMaxTagLength + 1, 'U');
  LogRecordCapture capture;
  ParamTextReader reader(("<" + tooLong + ">1" + Element("Z", "3")).c_str());
  EXPECT_EQ(0u, reader.Count());
}

TEST(ParamsTextReader, ValueLengthLimit) {
  const std::string longest(ParamTextReader::kMaxValueLength, '7');
  const std::string tooLong(ParamTextReader::kMaxValueLength + 1, '8');
  LogRecordCapture capture;
  // B comes first with a good value and then with one that is a byte too long, so that the
  // rejected one has something it could overwrite.
  ParamTextReader reader(
      (Element("A", longest) + Element("B", "1") + Element("B", tooLong) + Element("C", "2")).c_str());

  ASSERT_EQ(3u, reader.Count());
  std::string value;
  EXPECT_EQ(1, reader.GetText("A", &value));
  EXPECT_EQ(longest, value);
  EXPECT_EQ(1, reader.GetText("B", &value));
  EXPECT_EQ("1", value);  // the rejected value does not replace the earlier one
  EXPECT_EQ(1, reader.GetText("C", &value));
  EXPECT_EQ("2", value);
  ASSERT_EQ(1u, capture.records().size());
  EXPECT_NE(std::string::npos, capture.records()[0].find("512000"));
}

// Only the first kMaxNumberLength bytes of a value are converted.
struct NumberCase {
  // A std::string because some rows are built by repeating a character.
  std::string text;
  int expectedInt;
  double expectedDouble;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << c.text.size() << " bytes \"" << c.text.substr(0, 12) << "\"";
}

class ParamsTextReaderNumbers : public testing::TestWithParam<NumberCase> {};

// The return value only says that the tag exists: "x1" and an empty value also give 1, with the
// number 0. No row expects -1, so a variable left unwritten fails the comparison.
TEST_P(ParamsTextReaderNumbers, ConvertsTheLeadingBytes) {
  const NumberCase& c = GetParam();
  ParamTextReader reader(Element("N", c.text).c_str());
  int i = -1;
  double d = -1.0;
  EXPECT_EQ(1, reader.GetInt(&i, "N"));
  EXPECT_EQ(1, reader.GetDouble(&d, "N"));
  EXPECT_EQ(c.expectedInt, i);
  EXPECT_DOUBLE_EQ(c.expectedDouble, d);
}

// Both conversions read the same text but end differently: "1.5" gives the integer 1, and
// 4294967303 stays exact as a double while the integer saturates.
const NumberCase kNumberCases[] = {
    {"42", 42, 42.0},
    {" -7abc", -7, -7.0},
    {"x1", 0, 0.0},
    {"", 0, 0.0},
    {std::string(98, '0') + "7", 7, 7.0},           // 99 bytes: read whole
    {std::string(99, '0') + "7", 0, 0.0},           // 100 bytes: the 7 is cut off
    {"1.5" + std::string(2000, '0') + "9", 1, 1.5},  // long tail ignored
    {"3" + std::string(5000, ' '), 3, 3.0},
    {"12abc", 12, 12.0},
    // Past the int range the number saturates; it never wraps (2^32 + 7 is
    // not 7).
    {"99999999999", INT_MAX, 99999999999.0},
    {"-99999999999", INT_MIN, -99999999999.0},
    {"4294967303", INT_MAX, 4294967303.0},
    {"2147483647", INT_MAX, 2147483647.0},
    {"-2147483648", INT_MIN, -2147483648.0},
};

INSTANTIATE_TEST_SUITE_P(Table, ParamsTextReaderNumbers, testing::ValuesIn(kNumberCases));

TEST(ParamsTextReader, GrowsBySixteenAndStaysSorted) {
  // Tags in a scrambled order, some with GBK bytes (above 0x7F) that strcmp
  // sorts after ASCII.
  std::vector<std::string> tags;
  // 37 and the prime 101 have no common factor, so the 90 products leave 90 different remainders
  // (0, 37, 74, 10 and so on). A repeated tag would make the entry count differ from tags.size().
  for (int i = 0; i < 90; ++i) tags.push_back("T" + std::to_string(i * 37 % 101));
  tags.push_back("\xB2\xCE\xCA\xFD");
  tags.push_back("a");
  tags.push_back("Z");
  // The seed is fixed so that runs repeat. The checks hold for whatever order the shuffle gives.
  std::mt19937 random(7);
  std::shuffle(tags.begin(), tags.end(), random);

  std::string text;
  std::vector<size_t> capacities;
  for (size_t i = 0; i < tags.size(); ++i) {
    text += Element(tags[i], std::to_string(i));
    // Reads the text anew after each added element, so capacities[i] is the capacity for i + 1
    // entries.
    ParamTextReader partial(text.c_str());
    capacities.push_back(partial.Capacity());
  }
  // The table grows only when it is full: 32 entries still fit in 32, the 33rd takes it to 48 and
  // the 49th to 64. The 93 entries at the end need six times sixteen.
  EXPECT_EQ(32u, capacities[31]);
  EXPECT_EQ(48u, capacities[32]);
  EXPECT_EQ(48u, capacities[47]);
  EXPECT_EQ(64u, capacities[48]);
  EXPECT_EQ(96u, capacities[tags.size() - 1]);  // 93 entries

  ParamTextReader reader(text.c_str());
  ASSERT_EQ(tags.size(), reader.Count());
  for (size_t i = 1; i < reader.Count(); ++i) {
    // Strictly less, so equal neighbours fail as well. strcmp compares bytes as unsigned, which
    // puts the GBK tag last.
    EXPECT_LT(std::strcmp(reader.TagAt(i - 1).c_str(), reader.TagAt(i).c_str()), 0) << i;
  }
  EXPECT_EQ("\xB2\xCE\xCA\xFD", reader.TagAt(reader.Count() - 1));
  for (size_t i = 0; i < tags.size(); ++i) {
    int value = -1;
    EXPECT_EQ(1, reader.GetInt(&value, tags[i].c_str())) << tags[i];
    // The value is the tag's place in the shuffled text, so this shows that values stay with their
    // tags when entries are sorted in.
    EXPECT_EQ(static_cast<int>(i), value) << tags[i];
  }
}

}  // namespace
