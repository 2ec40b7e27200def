// fetchSql's result document, the error codes, and the Oracle functions,
// through the real library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qrydll/LoadedQrydll.h"

namespace qrydll_test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Runs SQL through the loaded query library and checks the documents, codes and messages it
// returns against Oracle's conventions. Each test gets a new database holding a one-row probe
// table, and a connection to it. Fixture SQL goes straight to the file through db_.Run, while the
// statements under test go through the library with Fetch, FetchRows, Execute or an entry point.
// Value() turns one expression into a query over the probe row, which lets tests list expressions
// beside expected texts. Tests whose results depend on the date pin the library's clock with
// ScopedVariable.
class QrydllFetch : public ::testing::Test {
 protected:
  void SetUp() override {
    // The entry points are null until bound, so a failed load has to stop here, before Connect()
    // calls through one.
    ASSERT_EQ(Qrydll().error, "");
    // The row serves many cases at once: n has five digits, so padding it to six shows, r is a
    // fraction below one, and z is NULL.
    db_.Run(
        "create table probe (n INTEGER, r NUMBER(18,4), s VARCHAR2(20), z VARCHAR2(5), c CHAR(1));"
        "insert into probe values (93000, 0.5, 'abc', NULL, 'g');");
    context_ = db_.Connect();
  }
  void TearDown() override { Qrydll().disConnectDb(context_); }

  // The one value of `expression` over the probe row.
  std::string Value(const std::string& expression) {
    // Works only while probe has exactly one row; any other shape gives the marker text instead of
    // an index out of range. NULL comes back as an empty string, so the two look alike here.
    Rows rows = FetchRows(context_, "select " + expression + " from probe");
    return rows.size() == 1 && rows[0].size() == 1 ? rows[0][0] : "<no single value>";
  }

  TestDatabase db_;
  // Stays -1 until SetUp has connected.
  int context_ = -1;
};

TEST_F(QrydllFetch, DocumentListsColumnsThenRowsByPosition) {
  db_.Run(
      "create table sample (vc_text VARCHAR2(40), l_count INTEGER, en_price NUMBER(18,4), "
      "c_flag CHAR(1));"
      "insert into sample values ('a&b<c>d\"e''f\tg\nh', 7, 0.1, NULL);"
      "insert into sample values (NULL, -12, 3.0, '1');"
      "insert into sample values ('期权', 0, 2.4839, ')');");
  std::string text;
  // The columns are asked for in another order than the table declares them, so c0, c1 and so on
  // must follow the select list.
  ASSERT_EQ(Fetch(context_, "select c_flag, en_price, l_count, vc_text, l_count * 0.5 half from sample",
                  &text),
            0)
      << text;
  // NULL is an empty value that is still present; every value is escaped.
  EXPECT_NE(text.find("<ROW c0=\"\" c1=\"0.1\" c2=\"7\" c3=\"a&amp;b&lt;c&gt;d&quot;e&apos;f&#9;g&#10;h\" c4=\"3.5\"/>"),
            std::string::npos)
      << text;
  // Parsing decodes the entities, so the escaping had to be checked on the raw text above; from
  // here on the values are the original ones.
  Document document;
  std::string error;
  ASSERT_TRUE(ParseDocument(text, &document, &error)) << error;
  // Names come back in upper case, the alias "half" included.
  EXPECT_EQ(document.names,
            (std::vector<std::string>{"C_FLAG", "EN_PRICE", "L_COUNT", "VC_TEXT", "HALF"}));
  // In select order: 96 for the CHAR column, 2 for the numeric ones and the computed one, 1 for
  // VARCHAR2.
  EXPECT_EQ(document.types, (std::vector<int>{96, 2, 2, 1, 2}));
  // Text columns report their declared length, 1 and 40; numeric ones report 22 whatever their
  // precision.
  EXPECT_EQ(document.widths, (std::vector<int>{1, 22, 22, 40, 22}));
  // Numbers lose trailing zeros, so 3.0 reads "3", and the computed column gives -12 * 0.5 = "-6".
  // The Chinese text is compared below with four GBK bytes, so this source file has to stay in
  // that encoding.
  EXPECT_EQ(document.rows, (Rows{{"", "0.1", "7", "a&b<c>d\"e'f\tg\nh", "3.5"},
                                 {"1", "3", "-12", "", "-6"},
                                 {")", "2.4839", "0", "期权", "0"}}));
  // GBK bytes pass through untouched.
  EXPECT_EQ(document.rows[2][3], std::string("\xC6\xDA\xC8\xA8"));
}

TEST_F(QrydllFetch, EmptyResultStillDescribesItsColumns) {
  std::string text;
  // No row matches, as n is 93000, yet the fetch succeeds: an empty result is a document without
  // rows, not an error.
  ASSERT_EQ(Fetch(context_, "select n, s from probe where n < 0", &text), 0);
  Document document;
  std::string error;
  ASSERT_TRUE(ParseDocument(text, &document, &error)) << error;
  EXPECT_EQ(document.names, (std::vector<std::string>{"N", "S"}));
  EXPECT_TRUE(document.rows.empty());
}

TEST_F(QrydllFetch, ErrorsCarryNegatedOracleNumbersAndMessages) {
  struct Case {
    const char* statement;
    int code;
    const char* message;
  };
  // Each code is the negated number of its message, so ORA-00942 gives -942. Syntax that the
  // library does not take, such as substr or sysdate + 1, fails with -900 even though Oracle
  // itself accepts it. An update is refused here because it comes through fetchSql.
  const Case cases[] = {
      {"select a from nowhere", -942, "ORA-00942: table or view does not exist"},
      {"select nothing_here from probe", -904, "ORA-00904: invalid identifier"},
      {"select substr(s, 0, 2) from probe", -900, "ORA-00900: invalid SQL statement"},
      {"select n from probe where", -900, "ORA-00900: invalid SQL statement"},
      {"update probe set n = 1", -900, "ORA-00900: invalid SQL statement"},
      {"select n from probe; select s from probe", -911, "ORA-00911: invalid character"},
      {"select lpad(n) from probe", -909, "ORA-00909: invalid number of arguments"},
      {"select n from probe where s = 'open", -1756, "ORA-01756"},
      {"select vc_password_hash from vexa_db_account", -1031, "ORA-01031: insufficient privileges"},
      {"select sysdate + 1 from probe", -900, "ORA-00900: invalid SQL statement"},
  };
  for (const Case& c : cases) {
    std::string text;
    EXPECT_EQ(Fetch(context_, c.statement, &text), c.code) << c.statement;
    // rfind with position 0 matches only at the start, so a message may go on after the expected
    // text.
    EXPECT_EQ(text.rfind(c.message, 0), 0u) << c.statement << ": " << text;
  }
  std::string error;
  // Created through Run because Execute refuses "create table" with -900, as checked below.
  db_.Run("create table keyed (k INTEGER primary key)");
  ASSERT_EQ(Execute(context_, "insert into keyed values (1)", &error), 0) << error;
  // The same key a second time breaks the primary key; ORA-00001 negated is -1, which is thus a
  // specific code and not a general failure.
  EXPECT_EQ(Execute(context_, "insert into keyed values (1)", &error), -1);
  EXPECT_EQ(error.rfind("ORA-00001: unique constraint violated", 0), 0u) << error;
  EXPECT_EQ(Execute(context_, "update missing set a = 1", &error), -942);
  EXPECT_EQ(Execute(context_, "create table other (a INTEGER)", &error), -900);
  EXPECT_EQ(Execute(context_, "attach database 'x.db' as x", &error), -900);
}

TEST_F(QrydllFetch, OracleFunctionsAnswerAsOracleDoes) {
  // Pins the month as well as the time: a to_date whose model has no date part falls on the first
  // of the current month, here 2026-12-01.
  ScopedVariable now("VEXA_QRYDLL_NOW", "2026-12-22 10:30:00");
  struct Case {
    const char* expression;
    const char* value;
  };
  // An empty string counts as NULL, decode matches NULL with NULL and gives NULL when nothing
  // matches and no default is there. A number is compared as a number, so 93000 equals '93000'.
  // lpad also cuts, so 'abc' to 2 is "ab"; to 7 with 'xy' it gains 7 - 3 = 4 characters,
  // "xyxyabc". Adding 20 seconds to 23:59:50 passes midnight and gives 000010.
  const Case cases[] = {
      {"nvl(z, 0)", "0"},
      {"nvl(s, 'x')", "abc"},
      {"nvl('', 'empty is null')", "empty is null"},
      {"decode(c, 'g', n, 0)", "93000"},
      {"decode(c, 'h', n, 0)", "0"},
      {"decode(c, 'h', 1)", ""},
      {"decode(z, null, 'null matches', 'no')", "null matches"},
      {"decode(n, '93000', 'number', 'no')", "number"},
      {"decode(r, 0.5, 'half', 'no')", "half"},
      {"lpad(n, 6, '0')", "093000"},
      {"lpad(123456, 6, '0')", "123456"},
      {"lpad(s, 2)", "ab"},
      {"lpad('7', 3)", "  7"},
      {"lpad(s, 7, 'xy')", "xyxyabc"},
      {"lpad(z, 3, '0')", ""},
      {"lpad(s, 0)", ""},
      {"to_char(3)", "3"},
      {"to_char(r)", ".5"},
      {"to_char(s)", "abc"},
      {"to_char(z)", ""},
      {"to_char(to_date('093000', 'hh24miss'), 'hh24:mi:ss')", "09:30:00"},
      {"to_date('093000', 'hh24miss')", "2026-12-01 09:30:00"},
      {"n / 2", "46500"},
      {"7 / 2", "3.5"},
      {"decode(s, 'ABC', 'same', 'differs')", "differs"},
      {"to_date(20261222, 'yyyymmdd')", "2026-12-22 00:00:00"},
      {"to_char(to_date('20261222 10:30:00', 'yyyymmdd hh24:mi:ss') + numtodsinterval(90, 'second'), "
       "'yyyy-mm-dd hh24:mi:ss')",
       "2026-12-22 10:31:30"},
      {"to_char(to_date('235950', 'hh24miss') + numtodsinterval(20, 'second'), 'hh24miss')",
       "000010"},
      {"to_date('2026-12-31 23:00:00', 'yyyy-mm-dd hh24:mi:ss') + numtodsinterval(1, 'day')",
       "2027-01-01 23:00:00"},
      {"sysdate + numtodsinterval(-2, 'HOUR')", "2026-12-22 08:30:00"},
      {"sysdate + numtodsinterval(1.5, 'minute')", "2026-12-22 10:31:30"},
      {"to_date(z, 'hh24miss')", ""},
      {"sysdate", "2026-12-22 10:30:00"},
      {"sf_init_date", "20261222"},
      {"to_char(sysdate, 'hh24miss')", "103000"},
      {"to_char(sysdate,'hh24:mi:ss')", "10:30:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(Value(c.expression), c.value) << c.expression;
}

// Oracle's 12-hour clock writes noon and midnight as 12, never 00.
TEST_F(QrydllFetch, TwelveHourClockWritesTwelveAtNoonAndMidnight) {
  struct Case {
    const char* time;
    const char* hh;
    const char* hh24;
  };
  // The times sit on both sides of each change: 00:59:59 is still 12 and 01:00:00 is 01, while
  // 13:00:00 gives 13 - 12 = 01.
  const Case cases[] = {
      {"000000", "12", "00"}, {"005959", "12", "00"}, {"010000", "01", "01"},
      {"115959", "11", "11"}, {"120000", "12", "12"}, {"123000", "12", "12"},
      {"130000", "01", "13"}, {"235959", "11", "23"},
  };
  for (const Case& c : cases) {
    // The time is read with the 24-hour model, so only the writing side is under test. Below, 'hh'
    // and 'HH12' must agree, which also shows that the case of a model does not matter.
    const std::string date = std::string("to_date('") + c.time + "', 'hh24miss')";
    EXPECT_EQ(Value("to_char(" + date + ", 'hh')"), c.hh) << c.time;
    EXPECT_EQ(Value("to_char(" + date + ", 'HH12')"), c.hh) << c.time;
    EXPECT_EQ(Value("to_char(" + date + ", 'hh24')"), c.hh24) << c.time;
  }
}

// A statement reads each constant model once; a model that changes from row
// to row is read for each row.
TEST_F(QrydllFetch, DateModelsFollowTheirRows) {
  ScopedVariable now("VEXA_QRYDLL_NOW", "2026-12-22 10:30:00");
  // Rows 1 and 3 share a model with a different one between them, so a model kept from the row
  // before would misread row 2 or row 3. Row 4 has a full date and no time, which gives midnight.
  db_.Run(
      "create table models (k INTEGER, m VARCHAR2(20), t VARCHAR2(20));"
      "insert into models values (1, 'hh24miss', '093000'), (2, 'hh24:mi', '10:15'),"
      " (3, 'hh24miss', '120001'), (4, 'yyyymmdd', '20261231');");
  // The second column writes each date back with the model that read it, so it must equal the
  // row's own text.
  EXPECT_EQ(FetchRows(context_,
                      "select to_char(to_date(t, m), 'yyyy-mm-dd hh24:mi:ss'), "
                      "to_char(to_date(t, m), m) from models order by k"),
            (Rows{{"2026-12-01 09:30:00", "093000"},
                  {"2026-12-01 10:15:00", "10:15"},
                  {"2026-12-01 12:00:01", "120001"},
                  {"2026-12-31 00:00:00", "20261231"}}));
}

TEST_F(QrydllFetch, FunctionErrorsAreOracleErrors) {
  ScopedVariable now("VEXA_QRYDLL_NOW", "2026-12-22 10:30:00");
  struct Case {
    const char* expression;
    int code;
  };
  // The number 93000 becomes five digits, whose first two read as hour 93, hence -1850; padded to
  // '093000' it would be 09:30:00. Half a second is refused, whereas 1.5 minutes is accepted
  // elsewhere as a whole 90 seconds. decode over the numeric n has to turn 'abc' into a number,
  // which fails with -1722.
  const Case cases[] = {
      {"to_date(93000, 'hh24miss')", -1850},
      {"to_date('2026-02-30', 'yyyy-mm-dd')", -1847},
      {"to_char(sysdate, 'q')", -1821},
      {"to_char(n, 'hh24')", -1481},
      {"to_char('noon', 'hh24')", -1861},
      {"sysdate + numtodsinterval(0.5, 'second')", -1867},
      {"sysdate + numtodsinterval(1, 'week')", -1867},
      {"decode(n, 'abc', 1, 0)", -1722},
      {"lpad(s, 'wide')", -1722},
  };
  for (const Case& c : cases) {
    std::string text;
    EXPECT_EQ(Fetch(context_, std::string("select ") + c.expression + " from probe", &text), c.code)
        << c.expression << ": " << text;
  }
}

TEST_F(QrydllFetch, ClockFollowsTheSettings) {
  {
    // The guards end with their block, so each block sees only its own settings. Here 23:59:30
    // plus 45 seconds is 00:00:15 on the next day, and sf_init_date has to move to that day too.
    ScopedVariable now("VEXA_QRYDLL_NOW", "2026-12-22 23:59:30");
    ScopedVariable shift("VEXA_QRYDLL_SHIFT_SECONDS", "45");
    EXPECT_EQ(Value("sysdate"), "2026-12-23 00:00:15");
    EXPECT_EQ(Value("sf_init_date"), "20261223");
  }
  {
    // The date is not in the expected form; besides the code, the message has to name the variable
    // at fault.
    ScopedVariable now("VEXA_QRYDLL_NOW", "22/12/2026");
    std::string text;
    EXPECT_EQ(Fetch(context_, "select sysdate from probe", &text), -1858);
    EXPECT_NE(text.find("VEXA_QRYDLL_NOW"), std::string::npos) << text;
  }
  {
    // A bad shift fails even a statement that uses no date at all.
    ScopedVariable shift("VEXA_QRYDLL_SHIFT_SECONDS", "soon");
    std::string text;
    EXPECT_EQ(Fetch(context_, "select n from probe", &text), -1858);
  }
  // The real clock: a date of the form the functions use.
  const std::string today = Value("sysdate");
  // 19 is the length of a date such as 2026-12-23 00:00:15.
  EXPECT_EQ(today.size(), 19u);
  EXPECT_EQ(Value("to_char(sysdate, 'yyyymmdd')"), std::to_string(std::stoi(Value("sf_init_date"))));
}

TEST_F(QrydllFetch, OuterJoinKeepsUnmatchedRowsWithNulls) {
  // Order 2 has no batch, while order 3 has one whose report is NULL. Both show an empty report,
  // so the last query below tells them apart by d.id.
  db_.Run(
      "create table orders (id INTEGER, batch INTEGER);"
      "create table batches (id INTEGER, report INTEGER);"
      "insert into orders values (1, 10), (2, 20), (3, 30);"
      "insert into batches values (10, 555), (30, NULL);");
  // Oracle sorts NULL last.
  EXPECT_EQ(FetchRows(context_, "select d.report from orders t, batches d "
                                "where t.batch = d.id(+) order by d.report"),
            (Rows{{"555"}, {""}, {""}}));
  // Orders 1 and 2 exist, so the empty result comes from LIKE alone: it is case-sensitive, and
  // 'abc' does not match 'A%'.
  EXPECT_EQ(FetchRows(context_, "select t.id from orders t where t.id in (1, 2) and "
                                "'abc' like 'A%' order by t.id"),
            (Rows{}));
  // nvl gives 0 for orders 2 and 3 alike; decode on d.id gives "none" only for order 2, which has
  // no partner.
  EXPECT_EQ(FetchRows(context_,
                      "select t.id, nvl(d.report, 0) report, decode(d.id, null, 'none', 'some') k "
                      "from orders t, batches d where t.batch = d.id(+) and t.id > 0 "
                      "order by t.id"),
            (Rows{{"1", "555", "some"}, {"2", "0", "none"}, {"3", "0", "some"}}));
}

TEST_F(QrydllFetch, FetchExStopsAfterMaxRowsAndIf2IsRefused) {
  // With the row from SetUp the table holds 1, 2 and 93000, so a limit of 2 has a row to leave
  // out.
  db_.Run("insert into probe (n) values (1), (2)");
  char* text = nullptr;
  ASSERT_EQ(Qrydll().fetchSqlEx(context_, "select n from probe order by n", &text, 2), 0);
  Document document;
  std::string error;
  ASSERT_TRUE(ParseDocument(text, &document, &error)) << error;
  // The document holds its own strings, so it can still be read once the library's text is freed.
  Qrydll().deleteP(text);
  EXPECT_EQ(document.rows, (Rows{{"1"}, {"2"}}));
  // Clears the freed pointer, so that the text checked next can only come from the next call.
  text = nullptr;
  // A refused call still hands back its message in `text`, which has to be freed with deleteP like
  // a document.
  EXPECT_EQ(Qrydll().fetchSqlIF2(context_, "select n from probe", &text), -3001);
  EXPECT_STREQ(text, "ORA-03001: unimplemented feature");
  Qrydll().deleteP(text);
  text = nullptr;
  EXPECT_EQ(Qrydll().fetchSqlExIF2(context_, "select n from probe", &text, 1), -3001);
  Qrydll().deleteP(text);
}

}  // namespace
}  // namespace qrydll_test
