/*
 * Table-driven checks of two SQL text helpers: one accepts or rejects a string as a decimal
 * integer, the other doubles single quotes. Each row becomes its own test through ValuesIn. When
 * one fails, gtest prints the row with the matching PrintTo.
 */
#include "sql/SqlValue.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

struct NumeralCase {
  std::string text;
  bool valid;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of NumeralCase.
void PrintTo(const NumeralCase& c, std::ostream* os) {
  *os << '"' << c.text << "\" -> " << (c.valid ? "numeral" : "rejected");
}

// An optional minus and at least one ASCII digit pass, leading zeros included. The explicit length
// 3 on the embedded-null row keeps the bytes after "1" in the string.
const NumeralCase kNumeralCases[] = {
    {"12", true},
    {"-3", true},
    {"0", true},
    {"-0", true},
    {"007", true},
    // Inserted as text, so length is no limit: 40 digits are a numeral.
    {"1234567890123456789012345678901234567890", true},
    {"-1234567890123456789012345678901234567890", true},
    {"", false},
    {"-", false},
    {"--1", false},
    {"1-", false},
    {"1a", false},
    {"12a", false},
    {" 1", false},
    {"1 ", false},
    {"+1", false},
    {"1.5", false},
    {"1e3", false},
    {"0x1F", false},
    {"１２", false},  // full-width digits (GBK bytes)
    {std::string("1\0" "2", 3), false},
    {"1;drop table tentrusts", false},
    {"1 or 1=1", false},
    {"\t1", false},
    {"1\n", false},
};

class SqlNumeral : public testing::TestWithParam<NumeralCase> {};

TEST_P(SqlNumeral, AcceptsOnlyDecimalIntegers) {
  EXPECT_EQ(GetParam().valid, IsDecimalNumeral(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Sql, SqlNumeral, testing::ValuesIn(kNumeralCases));

struct QuoteCase {
  std::string text;
  std::string doubled;
};

void PrintTo(const QuoteCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// The last row gives explicit lengths, so the quote behind the null byte must be doubled too: 3
// bytes become 4.
const QuoteCase kQuoteCases[] = {
    {"", ""},
    {"10001", "10001"},
    {"O'Neil", "O''Neil"},
    {"'", "''"},
    {"''", "''''"},
    {"'a'", "''a''"},
    {"x' or '1'='1", "x'' or ''1''=''1"},
    {"\\'", "\\''"},         // a backslash escapes nothing in SQL
    {"\"q\"", "\"q\""},      // double quotes stay as they are
    {"期权'代码", "期权''代码"},  // GBK text: only the quote byte doubles
    {std::string("a\0'", 3), std::string("a\0''", 4)},
};

class SqlQuoteDoubling : public testing::TestWithParam<QuoteCase> {};

TEST_P(SqlQuoteDoubling, DoublesEverySingleQuote) {
  EXPECT_EQ(GetParam().doubled, DoubleSingleQuotes(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Sql, SqlQuoteDoubling, testing::ValuesIn(kQuoteCases));

}  // namespace
