// The parts of the query library that need no database: SHA-256, number
// texts, date format models, the dialect rewrite and the block splitter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qrydll/CivilTime.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "qrydll/DatabaseClock.h"
#include "qrydll/DateFormatModel.h"
#include "qrydll/DialectRewriter.h"
#include "qrydll/NumberText.h"
#include "qrydll/OracleErrors.h"
#include "qrydll/StatementSplitter.h"
#include "standins/tradingdb/CatalogueStatements.h"

namespace qrydll {
namespace {

TEST(QrydllNumberText, ShortestExactDecimal) {
  // Two texts are expected for one number: the shortest one that reads back as the same double,
  // and the Oracle form, which drops the zero before the decimal point.
  struct Case {
    double value;
    const char* shortest;
    const char* oracle;
  };
  // Negative zero loses its sign, and very large or small values are written out without an
  // exponent. 0.30000000000000004 needs all 17 digits, because 0.3 reads back as a different
  // double.
  const Case cases[] = {
      {0.0, "0", "0"},          {-0.0, "0", "0"},
      {3.0, "3", "3"},          {0.1, "0.1", ".1"},
      {-0.25, "-0.25", "-.25"}, {2.4839, "2.4839", "2.4839"},
      {1e20, "100000000000000000000", "100000000000000000000"},
      {1.5e-7, "0.00000015", ".00000015"},
      {0.30000000000000004, "0.30000000000000004", ".30000000000000004"},
      {123456.789, "123456.789", "123456.789"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortestDecimalText(c.value), c.shortest) << c.value;
    EXPECT_EQ(OracleNumberText(c.value), c.oracle) << c.value;
    // Exact equality is intended, as a rounded text would read back as a neighbouring double. For
    // negative zero it still holds, since -0.0 == 0.0.
    EXPECT_EQ(std::stod(ShortestDecimalText(c.value)), c.value);
  }
  // This is -(2^53 + 1), which a double cannot hold, so a detour through floating point would
  // change the last digit.
  EXPECT_EQ(IntegerText(-9007199254740993LL), "-9007199254740993");
}

TEST(QrydllCivilTime, SecondsRoundTripAcrossLeapDays) {
  // Covers the epoch, a leap day and both ends of the supported years; dates before 1970 need
  // negative seconds.
  const char* const texts[] = {"1970-01-01 00:00:00", "2024-02-29 23:59:59",
                               "2026-12-31 12:00:00", "0001-01-01 00:00:00",
                               "9999-12-31 23:59:59"};
  for (const char* text : texts) {
    CivilTime time;
    ASSERT_TRUE(ParseDateValue(text, &time)) << text;
    // The full circle is text to fields, to seconds, to fields and back to text, so an error in
    // either direction shows up unless the other one cancels it.
    EXPECT_EQ(FormatDateValue(CivilFromSeconds(SecondsFromCivil(time))), text);
  }
  CivilTime ignored;
  // 2026 is not a leap year, hours end at 23, and the separator must be a blank rather than a T.
  EXPECT_FALSE(ParseDateValue("2026-02-29 00:00:00", &ignored));
  EXPECT_FALSE(ParseDateValue("2026-12-22 24:00:00", &ignored));
  EXPECT_FALSE(ParseDateValue("2026-12-22T10:00:00", &ignored));
}

TEST(QrydllDateFormat, FormatsByModel) {
  CivilTime time;
  // Single-digit hour, minute and second, so that a missing leading zero would show.
  ASSERT_TRUE(ParseDateValue("2026-12-22 09:05:07", &time));
  struct Case {
    const char* model;
    const char* text;
  };
  // Model elements work in either case, and text in double quotes is copied without its quotes.
  const Case cases[] = {{"hh24miss", "090507"},
                        {"hh24:mi:ss", "09:05:07"},
                        {"YYYY-MM-DD HH24:MI:SS", "2026-12-22 09:05:07"},
                        {"yyyymmdd", "20261222"},
                        {"hh", "09"},
                        {"\"at\" hh24", "at 09"}};
  for (const Case& c : cases) {
    std::string text;
    Outcome outcome = FormatDate(time, c.model, &text);
    ASSERT_TRUE(outcome.ok()) << c.model << ": " << outcome.message;
    EXPECT_EQ(text, c.text) << c.model;
  }
  std::string text;
  // An unsupported element is an error even after a valid one; it is not copied through as literal
  // text.
  EXPECT_EQ(FormatDate(time, "hh24 Q", &text).code, kDateFormatUnknown);
  EXPECT_EQ(FormatDate(time, "day", &text).code, kDateFormatUnknown);
}

TEST(QrydllDateFormat, ParsesByModelWithOracleDefaultsAndErrors) {
  // Supplies what a model leaves out: year and month come from here, while the day becomes 1 and
  // missing time parts become 0. So 093000 read with hh24miss is 09:30:00 on the first of
  // December.
  CivilTime now;
  ASSERT_TRUE(ParseDateValue("2026-12-22 10:30:00", &now));
  struct Case {
    const char* text;
    const char* model;
    int code;
    const char* value;  // when code is 0
  };
  // Packed digits are taken two at a time: 93000 starts with hour 93 and fails, and 246000 fails
  // on hour 24 before minute 60 is reported. With separators, shorter numbers such as 9:3:1 are
  // accepted. Plain hh is a 12-hour field, so 12 means midnight. Input that ends before the model
  // and a model that ends before the input have separate codes.
  const Case cases[] = {
      {"2026-12-22 10:30:15", "yyyy-mm-dd hh24:mi:ss", 0, "2026-12-22 10:30:15"},
      {"20261222 10:30:15", "yyyymmdd hh24:mi:ss", 0, "2026-12-22 10:30:15"},
      {"093000", "hh24miss", 0, "2026-12-01 09:30:00"},  // first day of this month
      {"2027-1-5 9:3:1", "yyyy-mm-dd hh24:mi:ss", 0, "2027-01-05 09:03:01"},
      {"12", "hh", 0, "2026-12-01 00:00:00"},
      {"93000", "hh24miss", kHourOutOfRange, nullptr},
      {"246000", "hh24miss", kHourOutOfRange, nullptr},
      {"096000", "hh24miss", kMinuteOutOfRange, nullptr},
      {"093060", "hh24miss", kSecondOutOfRange, nullptr},
      {"2026-13-01 00:00:00", "yyyy-mm-dd hh24:mi:ss", kMonthInvalid, nullptr},
      {"2026-02-30 00:00:00", "yyyy-mm-dd hh24:mi:ss", kDayOutOfRange, nullptr},
      {"0000-01-01", "yyyy-mm-dd", kYearOutOfRange, nullptr},
      {"2026-12-22", "yyyy-mm-dd hh24:mi:ss", kInputTooShort, nullptr},
      {"2026-12-22 10:30:15x", "yyyy-mm-dd hh24:mi:ss", kFormatEndsEarly, nullptr},
      {"2026x12", "yyyy-mm", kLiteralMismatch, nullptr},
      {"ab", "hh24", kNonNumeric, nullptr},
      {"10", "hh24 q", kDateFormatUnknown, nullptr},
  };
  for (const Case& c : cases) {
    CivilTime time;
    Outcome outcome = ParseDate(c.text, c.model, now, &time);
    // Not fatal, so one wrong case does not hide the ones after it.
    EXPECT_EQ(outcome.code, c.code) << c.text << " / " << c.model << ": " << outcome.message;
    // Failing cases have a null value, which must not be compared with a string.
    if (c.code == 0 && outcome.ok()) {
      EXPECT_EQ(FormatDateValue(time), c.value) << c.text;
    }
  }
}

TEST(QrydllDialectRewriter, RewritesTheSupportedShapes) {
  struct Case {
    const char* oracle;
    const char* sqlite;
  };
  // Texts are compared exactly, blanks included. Oracle puts nulls last in ascending order and
  // first in descending order, while SQLite treats them as smallest, hence the added NULLS
  // clauses. Division gets a factor of 1.0, because 1 / 2 on integers is 0 in SQLite and 0.5 in
  // Oracle. A table marked (+) moves to the right of a LEFT JOIN, and its condition moves from
  // WHERE to ON. The target column in SET loses its qualifier, which SQLite does not accept there.
  // Quoted text, such as a (+) inside a string, stays as it is.
  const Case cases[] = {
      {"select sysdate, sf_init_date from t", "select sysdate(), sf_init_date() from t"},
      {"select t.sysdate from t", "select t.sysdate from t"},
      {"select VerSion from v$instance", "select VerSion from \"v$instance\""},
      {"select a from t where a.x = 12and b = 1", "select a from t where a.x = 12 and b = 1"},
      {"select to_char(to_date(x, 'hh24miss') + numtodsinterval(30, 'second'), 'hh24miss') from t",
       "select to_char(vexa_date_add(to_date(x, 'hh24miss'), 30, 'second'), 'hh24miss') from t"},
      {"select 1 from t where (to_date(a,'f')) + numtodsinterval(20,'second') > sysdate",
       "select 1 from t where vexa_date_add((to_date(a,'f')), 20,'second') > sysdate()"},
      {"select sysdate + numtodsinterval(1,'day') + numtodsinterval(2,'hour') from t",
       "select vexa_date_add(vexa_date_add(sysdate(), 1,'day'), 2,'hour') from t"},
      {"select nvl(d.n, 0) n from a t, b ta, c d where t.x = 1 and t.k = d.k(+) and "
       "t.y = ta.y order by t.x desc",
       "select nvl(d.n, 0) n from a t, b ta LEFT JOIN c d ON t.k = d.k where t.x = 1 and "
       "t.y = ta.y order by t.x desc NULLS FIRST"},
      {"select 1 from a t, c d where d.k(+) = t.k",
       "select 1 from a t LEFT JOIN c d ON d.k = t.k"},
      {"update tfutureoptionquote t set t.c_reply_flag = '1' where t.instrumentid = 'x'",
       "update tfutureoptionquote AS t set c_reply_flag = '1' where t.instrumentid = 'x'"},
      {"update tab set tab.a = 1, tab.b = tab.a where tab.c = 2",
       "update tab set a = 1, b = tab.a where tab.c = 2"},
      {"delete from tab a where a.x = 1", "delete from tab AS a where a.x = 1"},
      {"delete tab where x = 'it''s (+)'", "delete from tab where x = 'it''s (+)'"},
      {"select a / b, (a + 1)/2 from t", "select a * 1.0 / b, (a + 1)* 1.0 /2 from t"},
      {"select row_number() over(partition by a order by nvl(b, 0), c desc) r from t "
       "order by a nulls first, r",
       "select row_number() over(partition by a order by nvl(b, 0) NULLS LAST, c desc NULLS FIRST) r "
       "from t order by a nulls first, r NULLS LAST"},
      {"select count(*), upper(s) from t where s like 'A%'",
       "select count(*), upper(s) from t where s like 'A%'"},
      {"insert into t (a, b) values (sysdate, 1)", "insert into t (a, b) values (sysdate(), 1)"},
  };
  for (const Case& c : cases) {
    std::string sqlite;
    Outcome outcome = RewriteOracleStatement(c.oracle, &sqlite);
    // Fatal, since there is no rewritten text worth comparing after a refusal.
    ASSERT_TRUE(outcome.ok()) << c.oracle << ": " << outcome.message;
    EXPECT_EQ(sqlite, c.sqlite) << c.oracle;
  }
}

TEST(QrydllDialectRewriter, RefusesWhatSqliteWouldReadOtherwise) {
  struct Case {
    const char* oracle;
    int code;
  };
  // These are refused rather than passed on with a changed meaning. For example, substr(s, 0, 2)
  // on 'abc' gives 'ab' in Oracle, which treats position 0 as 1, but 'a' in SQLite. An outer join
  // mark under OR, against a constant or inside a subquery is refused as well, and so is interval
  // arithmetic other than adding to a date.
  const Case cases[] = {
      {"select sysdate + 1 from t", kInvalidStatement},
      {"select sysdate - to_date('1', 'hh') from t", kInvalidStatement},
      {"select (sysdate) * 2 from t", kInvalidStatement},
      {"select numtodsinterval(1, 'day') from t", kInvalidStatement},
      {"select 2 * sysdate + numtodsinterval(1, 'day') from t", kInvalidStatement},
      {"select sysdate + numtodsinterval(1, 'day') * 2 from t", kInvalidStatement},
      {"select 1 from a t, c d where t.k = d.k(+) or t.x = 1", kInvalidStatement},
      {"select 1 from a t, c d, e f where t.k = d.k(+)", kInvalidStatement},
      {"select 1 from a t, c d where t.k = d.k(+) and t.j = t.i(+)", kInvalidStatement},
      {"select 1 from a t, c d where d.k(+) = 5", kInvalidStatement},
      {"select 1 from a t where t.k in (select k from c d, e f where d.k = f.k(+))",
       kInvalidStatement},
      {"select current_date from t", kInvalidStatement},
      {"select substr(s, 0, 2) from t", kInvalidStatement},
      {"select length(s), date('now') from t", kInvalidStatement},
      {"select 5 % 2 from t", kInvalidCharacter},
      {"select rownum from t", kInvalidStatement},
      {"select 'open from t", kQuoteUnterminated},
      {"select (1 from t", kInvalidStatement},
  };
  for (const Case& c : cases) {
    // The marker shows that a refused statement leaves the output argument untouched.
    std::string sqlite = "unchanged";
    EXPECT_EQ(RewriteOracleStatement(c.oracle, &sqlite).code, c.code) << c.oracle;
    EXPECT_EQ(sqlite, "unchanged");
  }
}

TEST(QrydllStatementSplitter, SplitsBlocksOfTheTradingShape) {
  // Shared by the calls below, which replace its content rather than append: the block holding
  // only a commit leaves it empty after the first call stored two statements.
  std::vector<std::string> statements;
  // The semicolon inside 'p;q' does not split. The begin, commit and end frame is checked but not
  // returned.
  ASSERT_TRUE(SplitPlsqlBlock("begin update a set x = 'p;q'; delete from b;commit; end;",
                              &statements)
                  .ok());
  EXPECT_EQ(statements, (std::vector<std::string>{"update a set x = 'p;q'", "delete from b"}));
  // Keywords work in either case, and the semicolon after END may be missing.
  ASSERT_TRUE(SplitPlsqlBlock("BEGIN commit; END", &statements).ok());
  EXPECT_TRUE(statements.empty());

  // A block must be flat and hold only changes to data, with its commit as the last statement
  // before end.
  const char* const refused[] = {
      "begin update a set x = 1; end;",              // no commit
      "begin update a set x = 1; commit; end; x",    // text after end
      "begin update a set x = 1;; commit; end;",     // empty statement
      "begin select 1 from a; commit; end;",         // not DML
      "begin begin update a set x = 1; end; commit; end;",
      "begin update a set x = 1; commit; update a set x = 2; end;",
  };
  for (const char* text : refused) {
    EXPECT_EQ(SplitPlsqlBlock(text, &statements).code, kInvalidStatement) << text;
  }
  // A batch has no begin, commit or end around it, but the limit on statement kinds applies here
  // too.
  ASSERT_TRUE(SplitStatementBatch("insert into a values (1); update a set x = 2;", &statements).ok());
  EXPECT_EQ(statements.size(), 2u);
  EXPECT_EQ(SplitStatementBatch("drop table a", &statements).code, kInvalidStatement);
}

TEST(QrydllOracleErrors, MapsSqliteFailuresOnce) {
  struct Case {
    int sqlite_code;
    const char* message;
    int code;
  };
  // SQLite reports many failures with the general code 1, so the message has to decide between
  // them. The constraint codes are extended ones: 2067 is a unique index and 1555 a primary key,
  // and both map to the same Oracle error. A message that already starts with an ORA number keeps
  // that number, as with ORA-01850.
  const Case cases[] = {
      {1, "no such table: x", kTableMissing},
      {1, "no such column: a.b", kInvalidIdentifier},
      {1, "no such function: f", kInvalidIdentifier},
      {1, "near \"x\": syntax error", kInvalidStatement},
      {1, "wrong number of arguments to function lpad()", kArgumentCount},
      {2067, "UNIQUE constraint failed: t.a", kUniqueViolated},
      {1555, "UNIQUE constraint failed: t.a", kUniqueViolated},
      {1299, "NOT NULL constraint failed: t.a", kCannotInsertNull},
      {1, "ORA-01850: hour must be between 0 and 23", kHourOutOfRange},
      {5, "database is locked", kResourceBusy},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OracleCodeForSqlite(c.sqlite_code, c.message), c.code) << c.message;
  }
  EXPECT_EQ(OracleMessage(kTableMissing), "ORA-00942: table or view does not exist");
  // A code without a text of its own still gets a message built from its number.
  EXPECT_EQ(OracleMessage(-12345), "ORA-12345: error 12345");
}

}  // namespace
}  // namespace qrydll

namespace qrydll {
namespace {

// Mangled statements (bytes dropped, repeated, replaced) never crash the
// rewrite or the splitters; each either rewrites or fails with a code.
TEST(QrydllDialectRewriter, MangledStatementsFailCleanly) {
  // The loop picks a seed with round % 7, so that number has to change along with this list.
  const std::string seeds[] = {
      catalogue::kGetOptionInfo,      catalogue::kGetRequestQuote,
      catalogue::kGetSzOutTimeRecord, catalogue::kGetSiOutTimeRecord,
      catalogue::kGetOptionUnitEx,    catalogue::ReplyFlagBlock({"a", "b"}),
      catalogue::UpdateOptRunStatus("0", "12", "x")};
  // The literal is split after \xff because a hex escape takes as many hex digits as follow, and
  // the a would be read as one.
  const char noise[] = "()+'\",.;|*-/ \t\x81\xff" "az09";
  // A fixed start gives the same edits in each run, so a failing round can be repeated. Overflow
  // of the unsigned state wraps by definition.
  unsigned state = 12345;
  auto next = [&state]() {
    state = state * 1103515245u + 12345u;
    // Drops the low 16 bits, which vary least in this kind of generator, and yields 0 to 32767.
    return (state >> 16) & 0x7fff;
  };
  int rewritten = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text = seeds[round % 7];
    const int edits = 1 + static_cast<int>(next() % 4);
    // One to four edits, stopping early once the text is empty, because the position below is
    // taken modulo its size.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const std::size_t at = next() % text.size();
      switch (next() % 3) {
        // Drops 1 to 8 bytes, repeats 0 to 11 bytes in place, or replaces one byte. Near the end,
        // erase and substr clip to what is left. The noise index leaves out the terminating zero.
        case 0: text.erase(at, 1 + next() % 8); break;
        case 1: text.insert(at, text.substr(at, next() % 12)); break;
        default: text[at] = noise[next() % (sizeof noise - 1)]; break;
      }
    }
    std::string sqlite;
    Outcome outcome = RewriteOracleStatement(text, &sqlite);
    if (outcome.ok()) {
      ++rewritten;
    } else {
      // The contract for a refusal is a negative code and a message that starts with ORA-.
      EXPECT_LT(outcome.code, 0);
      EXPECT_EQ(outcome.message.rfind("ORA-", 0), 0u);
    }
    std::vector<std::string> statements;
    // The outcomes are ignored on purpose; these calls only have to return.
    SplitPlsqlBlock(text, &statements);
    SplitStatementBatch(text, &statements);
  }
  // Guards against a rewriter that refuses everything, which would otherwise pass the loop.
  EXPECT_GT(rewritten, 0);
}

}  // namespace
}  // namespace qrydll

namespace qrydll {
namespace {

// Without settings the clock is the machine's local time (read through the
// platform clock); the shift moves it, the fixed time replaces it.
TEST(QrydllDatabaseClock, LocalTimeShiftedOrFixed) {
  platform::ManualClock manual(1798000000);  // 2026-12-23 UTC, some hour
  platform::ScopedClock installed(&manual);
  // Both settings are removed first, so that values from the surrounding environment cannot change
  // the first reading.
  platform::RemoveEnvironmentVariable(kNowVariable);
  platform::RemoveEnvironmentVariable(kShiftVariable);
  // The expected fields come from the platform's own conversion, so the test does not depend on
  // the machine's time zone.
  std::tm local{};
  ASSERT_TRUE(platform::ToLocalTime(1798000000, &local));
  CivilTime now;
  ASSERT_TRUE(ReadDatabaseNow(&now).ok());
  EXPECT_EQ(now.year, local.tm_year + 1900);
  EXPECT_EQ(now.hour, local.tm_hour);
  EXPECT_EQ(now.second, local.tm_sec);
  const std::int64_t base = SecondsFromCivil(now);

  manual.AdvanceSeconds(3600);
  ASSERT_TRUE(platform::WriteEnvironmentVariable(kShiftVariable, "-60"));
  ASSERT_TRUE(ReadDatabaseNow(&now).ok());
  // The clock went forward by 3600 seconds and the shift takes off 60, so the reading lies 3540
  // seconds after the base.
  EXPECT_EQ(SecondsFromCivil(now), base + 3600 - 60);

  // The fixed time replaces the clock, but the shift of -60 is still set and applies on top of it:
  // 10:30:00 reads as 10:29:00.
  ASSERT_TRUE(platform::WriteEnvironmentVariable(kNowVariable, "2026-12-22 10:30:00"));
  ASSERT_TRUE(ReadDatabaseNow(&now).ok());
  EXPECT_EQ(FormatDateValue(now), "2026-12-22 10:29:00");
  // The day number is the date written as yyyymmdd.
  EXPECT_EQ(TradingDayNumber(now), 20261222);
  // The environment belongs to the whole process, so the settings would otherwise reach tests that
  // run later.
  platform::RemoveEnvironmentVariable(kNowVariable);
  platform::RemoveEnvironmentVariable(kShiftVariable);
}

}  // namespace
}  // namespace qrydll
