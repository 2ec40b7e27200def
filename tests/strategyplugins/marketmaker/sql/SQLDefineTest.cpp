/*
 * Compares the SQL text that the CSQLDefine builders return with complete expected statements, so
 * a changed blank, tab or literal fails a test. Parameterised suites run one set of checks over
 * tables of cases, whose lambdas give builders with different signatures a common call shape. A
 * first group checks the exact text and its debug record, a second the refusal of ids that are not
 * numerals, and a third splits statements at their literals to check quoting. Log output is
 * observed through a LogRecordCapture, which has to exist before the builder is called.
 */
#include "sql/SQLDefine.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LogRecordCapture.h"
#include "params/BaseParam.h"

namespace {

using logtest::LogRecordCapture;

// The statements as the database must receive them, for the sample values
// below (scheme 12, combi 3001, revoke interval 30 seconds).

// SQL_GetOptionInfo, scheme 12.
const char kOptionInfo[] =
    "with v as    (select pa.vc_target_code,    pa.l_exercise_date,    "
    "row_number() over(partition by pa.vc_target_code order by "
    "pa.l_exercise_date) c_month_type    from toptionproperty pa, "
    "tcl_vexaaccount pb  where pa.vc_target_code = pb.vc_inter_code  "
    "and pa.l_exercise_date >= sf_init_date    group by "
    "pa.vc_target_code, pa.l_exercise_date    order by "
    "pa.vc_target_code)    select b.vc_inter_code,    "
    "b.vc_report_code,    b.c_market_no,    b.c_stock_type,\t\t"
    "b.en_uplimited_price,\t\tb.en_downlimited_price,\t\t"
    "c.en_exercise_price,\t\tc.c_warrant_type,    "
    "to_char(d.c_month_type) c_month_type    from "
    "tcl_optstkschemadetail a, tstockinfo b, toptionproperty c, v d  "
    "where d.vc_target_code = c.vc_target_code  and d.l_exercise_date "
    "= c.l_exercise_date    and a.c_open_flag = '1'    and "
    "b.c_stop_flag = '2'\t\tand ((b.en_last_price <> 0    and "
    "b.en_last_price < b.en_uplimited_price\t\tand b.en_last_price > "
    "b.en_downlimited_price)\t\tor (b.en_last_price = 0))    and "
    "c.vc_inter_code = a.vc_inter_code    and b.vc_inter_code = "
    "a.vc_inter_code    and a.l_schema_id =  12";

// SQL_GetRequestQuote, scheme 12.
const char kRequestQuote[] =
    "with v as\t\t(select pa.vc_target_code,\t\tpa.l_exercise_date,\t\t"
    "row_number() over(partition by pa.vc_target_code order by "
    "pa.l_exercise_date) c_month_type\t\tfrom toptionproperty pa, "
    "tcl_vexaaccount pb,tsysteminfo  pc\twhere pa.vc_target_code = "
    "pb.vc_inter_code\tand pa.l_exercise_date >= pc.l_init_date\t\t"
    "group by pa.vc_target_code, pa.l_exercise_date\t\torder by "
    "pa.vc_target_code)\t\tselect td.vc_inter_code,\t\t"
    "td.vc_report_code,\t\ttd.c_market_no,\t\ttd.c_stock_type,\t\t"
    "td.en_uplimited_price,\t\ttd.en_downlimited_price,\t\t"
    "tc.en_exercise_price,\t\ttc.c_warrant_type,\t\t"
    "to_char(tf.c_month_type) c_month_type\t\tfrom tfutureoptionquote "
    "ta,\t\ttcl_vexaaccount  tb,\t\ttoptionproperty    tc,\t\t"
    "tstockinfo         td,\t\ttcl_optstkschemadetail te,\t\t"
    "v                  tf,\t\ttsysteminfo            tg\twhere "
    "ta.instrumentid = td.vc_report_code\tand ta.c_market_no = "
    "td.c_market_no\t\tand td.vc_inter_code = tc.vc_inter_code\t\tand "
    "tb.vc_inter_code = tc.vc_target_code\t\tand "
    "(to_date(ta.tradingday ||' '||ta.forquotetime,'yyyy-mm-dd "
    "hh24:mi:ss')) + numtodsinterval(20,'second') > "
    "to_date(tg.l_init_date || ' ' || "
    "to_char(sysdate,'hh24:mi:ss'),'yyyymmdd hh24:mi:ss')\t\tand "
    "tc.vc_inter_code = te.vc_inter_code\t\tand ta.c_reply_flag = "
    "'0'\t\tand td.c_stop_flag = '2'\t\tand tf.vc_target_code = "
    "tb.vc_inter_code\t\tand tf.l_exercise_date = "
    "tc.l_exercise_date\t\tand te.l_schema_id = 12";

// SQL_GetOutTimeRecord, revoke interval 30, combi 3001, scheme 12.
const char kOutTimeRecord[] =
    "select t.l_entrust_serial_no    from tentrusts t, "
    "tcl_optstkschemadetail ta  where "
    "to_char(to_date(lpad(t.l_entrust_time, 6, '0'), 'hh24miss') +    "
    "numtodsinterval(30, 'second'),    'hh24miss') <= to_char(sysdate, "
    "'hh24miss')    and t.c_entrust_status in ('1', '2', '3', '4', "
    "'6')\t\tand t.c_market_no = '1'    and t.vc_inter_code = "
    "ta.vc_inter_code    and t.l_basecombi_id = 3001    and "
    "ta.l_schema_id = 12    order by t.l_entrust_serial_no desc";

// SQL_GetSzOutTimeRecord, revoke interval 30, combi 3001, scheme 12.
const char kSzOutTimeRecord[] =
    "select nvl(d.l_report_serial_no, 0) "
    "report_serial_no,t.l_operator_no,t.c_market_no\t\t\t\t\t\t\t from "
    "tentrusts t, tcl_optstkschemadetail ta, tentrustscombi "
    "d\t\t\t\t\t\t\t where to_char(to_date(lpad(t.l_entrust_time, 6, "
    "'0'), 'hh24miss') +\t\t\t\t\t\t\t numtodsinterval(30, "
    "'second'),\t\t\t\t\t\t\t 'hh24miss') <= to_char(sysdate, "
    "'hh24miss')\t\t\t\t\t\t\t and t.c_entrust_status in ('1', '2', "
    "'3', '4', '6')\t\t\t\t\t\t\t and t.c_market_no = "
    "'2'\t\t\t\t\t\t\t and t.l_batch_serial_no = "
    "d.l_entrust_serial_no(+)\t\t\t\t\t\t\t and t.vc_inter_code = "
    "ta.vc_inter_code\t\t\t\t\t\t\t and t.l_basecombi_id = "
    "3001\t\t\t\t\t\t\t and ta.l_schema_id = 12\t\t\t\t\t\t\t order by "
    "t.l_entrust_serial_no desc";

// SQL_GetSiOutTimeRecord, revoke interval 30, combi 3001, scheme 12.
const char kSiOutTimeRecord[] =
    "select d.l_entrust_serial_no, nvl(d.l_report_serial_no, 0) "
    "report_serial_no,t.l_operator_no,t.c_market_no\t\t\t\t\t\t\t from "
    "tentrusts t, tcl_optstkschemadetail ta, tentrustscombi "
    "d\t\t\t\t\t\t\t where to_char(to_date(lpad(t.l_entrust_time, 6, "
    "'0'), 'hh24miss') +\t\t\t\t\t\t\t numtodsinterval(30, "
    "'second'),\t\t\t\t\t\t\t 'hh24miss') <= to_char(sysdate, "
    "'hh24miss')\t\t\t\t\t\t\t and t.c_entrust_status in ('1', '2', "
    "'3', '4', '6')\t\t\t\t\t\t\t and t.c_market_no = "
    "'7'\t\t\t\t\t\t\t and t.l_batch_serial_no = "
    "d.l_entrust_serial_no(+)\t\t\t\t\t\t\t and t.vc_inter_code = "
    "ta.vc_inter_code\t\t\t\t\t\t\t and t.l_basecombi_id = "
    "3001\t\t\t\t\t\t\t and ta.l_schema_id = 12\t\t\t\t\t\t\t order by "
    "t.l_entrust_serial_no desc";

// SQL_GetOptionUnitEx, combi 3001, scheme 12.
const char kOptionUnitEx[] =
    "select a.vc_inter_code,    sum(decode(a.c_position_flag, 'g', "
    "a.l_current_amount, 0)) l_long_current_amount,    "
    "sum(decode(a.c_position_flag, 'h', a.l_current_amount, 0)) "
    "l_short_current_amount,    sum(decode(a.c_position_flag,    "
    "'g',    a.l_current_amount - a.l_frozen_amount + "
    "a.l_unfrozen_amount,    0)) l_long_enable_amount,    "
    "sum(decode(a.c_position_flag,    'h',    a.l_current_amount - "
    "a.l_frozen_amount + a.l_unfrozen_amount,    0)) "
    "l_short_enable_amount    from tunitstock a, "
    "tcl_optstkschemadetail b  where a.vc_inter_code = "
    "b.vc_inter_code  and a.l_basecombi_id = 3001    and b.l_schema_id "
    "= 12    group by a.vc_inter_code";

// SQL_GetQuoteList, scheme 12.
const char kQuoteList[] =
    "select a.vc_inter_code, a.c_quote_now    from "
    "tcl_optstkreportdetail a, tcl_optstkschemadetail b  where "
    "a.vc_inter_code = b.vc_inter_code  and b.l_schema_id = 12";

// SQL_GetSchemeTargetCodes, scheme 12.
const char kSchemeTargetCodes[] =
    "select t.vc_inter_code, t.vc_target_code from toptionproperty t, "
    "tcl_optstkschemadetail a where t.vc_inter_code = a.vc_inter_code and "
    "a.l_schema_id = 12";

// SQL_GetTargetPrice, target 600000.
const char kTargetPrice[] =
    "select t.en_last_price from tstockinfo t where t.vc_inter_code = "
    "'600000'";

// SQL_UpdateOptRunStatus, open flag 0, scheme 12, all options and option
// 10001.  The condition follows the scheme id without a blank.
const char kRunStatusAll[] =
    "begin    update tcl_optstkschemadetail a    set a.c_open_flag = '0'  "
    "where a.l_schema_id = 12;commit;end;";
// Differs from kRunStatusAll by the inserted "and a.vc_inter_code = '10001' ", whose closing blank
// belongs to the text. The scheme id stands bare while the option code is a quoted literal, which
// is why the two are tested by different rules further down.
const char kRunStatusOne[] =
    "begin    update tcl_optstkschemadetail a    set a.c_open_flag = '0'  "
    "where a.l_schema_id = 12and a.vc_inter_code = '10001' ;commit;end;";

// SQL_GetTargetCode, option 10000001.
const char kTargetCode[] =
    "select t.vc_target_code from toptionproperty t where t.vc_inter_code = "
    "'10000001'";

// SQL_UpdateReplyFlag, instruments IO2506-C-3800 and IO2506-P-3800.
const char kReplyFlagTwo[] =
    "begin update tfutureoptionquote t set t.c_reply_flag = '1' where "
    "t.instrumentid = 'IO2506-C-3800';update tfutureoptionquote t set "
    "t.c_reply_flag = '1' where t.instrumentid = 'IO2506-P-3800';commit; "
    "end;";

// The expected texts above repeat these sample values as literal digits, so changing a value here
// means changing the texts too. Without also relies on this id being the end of the statements it
// shortens.
const char kSchemeId[] = "12";
const char kCombiId[] = "3001";
// Becomes the 30 in "numtodsinterval(30, 'second')" of the three out-time statements. The 20
// seconds in kRequestQuote are unrelated: that builder is given nothing but a scheme id.
const int kRevokeInterval = 30;

// Takes the ids as text so that the rejection tests can pass values that are not numbers through
// the same path as valid ones.
BaseParam SampleParam(const std::string& schemeId, const std::string& combiId) {
  BaseParam param;
  param.szSchemaId = schemeId;
  param.szCombiId = combiId;
  param.iRevokeInterval = kRevokeInterval;
  // Stays "1" for all three out-time builders, although their expected texts select the markets
  // '1', '2' and '7'. The tests thus require '2' and '7' even when the parameter names another
  // market.
  param.szMarketNo = "1";
  return param;
}

// Cuts by length alone and does not compare the ending, so the text must really end in the suffix.
// With "12" it drops the last two characters of kOptionInfo and leaves "... a.l_schema_id =  ",
// ready for another id.
std::string Without(const std::string& text, const std::string& suffix) {
  return text.substr(0, text.size() - suffix.size());
}

// ---------------------------------------------------------------------------
// Exact texts of the builders that log their statement.

using Build = std::function<bool(std::string*)>;

// The label names the test and must be unique, while the builder is the function name expected in
// the log record. They are separate because SQL_UpdateOptRunStatus appears in two cases, and one
// name would then occur twice.
struct StatementCase {
  const char* label;
  const char* builder;
  Build build;
  std::string expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// StatementCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const StatementCase& c, std::ostream* os) { *os << c.label; }

// The lambdas hand the output pointer through untouched, which lets the same cases serve the
// null-output test. They capture nothing and read namespace constants, so they stay valid after
// this function returns.
std::vector<StatementCase> LoggedStatementCases() {
  return {
      {"OptionInfo", "SQL_GetOptionInfo",
       [](std::string* sql) { return CSQLDefine::SQL_GetOptionInfo(kSchemeId, sql); },
       kOptionInfo},
      {"RequestQuote", "SQL_GetRequestQuote",
       [](std::string* sql) { return CSQLDefine::SQL_GetRequestQuote(kSchemeId, sql); },
       kRequestQuote},
      {"OutTimeRecord", "SQL_GetOutTimeRecord",
       [](std::string* sql) {
         return CSQLDefine::SQL_GetOutTimeRecord(SampleParam(kSchemeId, kCombiId), sql);
       },
       kOutTimeRecord},
      {"SzOutTimeRecord", "SQL_GetSzOutTimeRecord",
       [](std::string* sql) {
         return CSQLDefine::SQL_GetSzOutTimeRecord(SampleParam(kSchemeId, kCombiId), sql);
       },
       kSzOutTimeRecord},
      {"SiOutTimeRecord", "SQL_GetSiOutTimeRecord",
       [](std::string* sql) {
         return CSQLDefine::SQL_GetSiOutTimeRecord(SampleParam(kSchemeId, kCombiId), sql);
       },
       kSiOutTimeRecord},
      {"OptionUnitEx", "SQL_GetOptionUnitEx",
       [](std::string* sql) { return CSQLDefine::SQL_GetOptionUnitEx(kCombiId, kSchemeId, sql); },
       kOptionUnitEx},
      {"RunStatusAllOptions", "SQL_UpdateOptRunStatus",
       [](std::string* sql) { return CSQLDefine::SQL_UpdateOptRunStatus("0", kSchemeId, "", sql); },
       kRunStatusAll},
      {"RunStatusOneOption", "SQL_UpdateOptRunStatus",
       [](std::string* sql) {
         return CSQLDefine::SQL_UpdateOptRunStatus("0", kSchemeId, "10001", sql);
       },
       kRunStatusOne},
      {"QuoteList", "SQL_GetQuoteList",
       [](std::string* sql) { return CSQLDefine::SQL_GetQuoteList(kSchemeId, sql); },
       kQuoteList},
      {"SchemeTargetCodes", "SQL_GetSchemeTargetCodes",
       [](std::string* sql) { return CSQLDefine::SQL_GetSchemeTargetCodes(kSchemeId, sql); },
       kSchemeTargetCodes},
  };
}

// Each TEST_P of this suite runs once for every entry of LoggedStatementCases, so a new entry gets
// the text, logging, threshold and null checks together.
class SqlStatement : public testing::TestWithParam<StatementCase> {};

TEST_P(SqlStatement, BuildsTheExactText) {
  // The old content shows that a builder replaces the string: had it appended, the result would
  // begin with "stale" and the comparison would fail.
  std::string sql = "stale";
  ASSERT_TRUE(GetParam().build(&sql));
  EXPECT_EQ(GetParam().expected, sql);
}

// The capture is created before the build because the record is written during that call. Exactly
// one record is required, so a builder that logged twice would fail even if both texts were right.
TEST_P(SqlStatement, WritesOneDebugRecordNamedAfterTheBuilder) {
  LogRecordCapture capture;
  std::string sql;
  ASSERT_TRUE(GetParam().build(&sql));
  ASSERT_EQ(1u, capture.records().size());
  const std::string record = capture.records()[0];
  const std::string builder = GetParam().builder;
  // The builder name is expected twice, once qualified by the class and once before "sql =". The
  // pattern starts at the blank before DEBUG and stops after "SQLDefine.cpp:", so whatever
  // precedes the level and the source line number that follows may vary.
  const std::string body = " DEBUG CSQLDefine::" + builder + " " + builder + " sql = " +
                           GetParam().expected + " - .\\SQLDefine.cpp:";
  EXPECT_NE(std::string::npos, record.find(body)) << record;
  EXPECT_EQ('\n', record.back());
}

TEST_P(SqlStatement, WritesNoRecordAboveTheDebugThreshold) {
  // The default capture of the previous test receives the debug record; with the argument 2 the
  // same call must leave none. The text is compared again to show that building does not depend on
  // whether the record is written.
  LogRecordCapture capture(2);
  std::string sql;
  ASSERT_TRUE(GetParam().build(&sql));
  EXPECT_EQ(GetParam().expected, sql);
  EXPECT_TRUE(capture.records().empty());
}

// The null pointer reaches the builder itself through the lambda. Refusal is reported by the
// return value alone, unlike a bad id, which also leaves an ERROR record.
TEST_P(SqlStatement, RefusesANullOutput) {
  LogRecordCapture capture;
  EXPECT_FALSE(GetParam().build(nullptr));
  EXPECT_TRUE(capture.records().empty());
}

// The generator replaces the default numeric suffixes, giving names such as
// Sql/SqlStatement.BuildsTheExactText/OptionInfo. GoogleTest accepts only letters, digits and
// underscores there and requires the names to be unique.
INSTANTIATE_TEST_SUITE_P(Sql, SqlStatement, testing::ValuesIn(LoggedStatementCases()),
                         [](const testing::TestParamInfo<StatementCase>& info) {
                           return std::string(info.param.label);
                         });

// The scheme id is the last thing in these statements: any numeral is
// inserted as it stands.
TEST(SqlStatementNumerals, AreInsertedAsTheyStand) {
  // Covers a sign, zero, leading zeros and a number of 40 digits. A builder that converted the id
  // to an integer would turn "007" into "7" and could not hold the last value in 64 bits, so both
  // would fail.
  const std::string values[] = {"-3", "0", "007", "1234567890123456789012345678901234567890"};
  for (const std::string& value : values) {
    SCOPED_TRACE(value);
    // One string serves all three builders in turn without being cleared, so each call must
    // overwrite the statement left by the one before.
    std::string sql;
    ASSERT_TRUE(CSQLDefine::SQL_GetOptionInfo(value, &sql));
    // For "007" the expected text ends in "a.l_schema_id =  007": the sample 12 is cut off and the
    // new id put in its place.
    EXPECT_EQ(Without(kOptionInfo, kSchemeId) + value, sql);
    ASSERT_TRUE(CSQLDefine::SQL_GetRequestQuote(value, &sql));
    EXPECT_EQ(Without(kRequestQuote, kSchemeId) + value, sql);
    ASSERT_TRUE(CSQLDefine::SQL_GetQuoteList(value, &sql));
    EXPECT_EQ(Without(kQuoteList, kSchemeId) + value, sql);
  }
}

TEST(SqlStatementNumerals, RevokeIntervalIsWrittenInDecimal) {
  BaseParam param = SampleParam(kSchemeId, kCombiId);
  // The smallest 32-bit int, written as a subtraction because 2147483648 does not fit in an int
  // and its negation would have a wider type. The test expects all ten digits and the sign inside
  // numtodsinterval.
  param.iRevokeInterval = -2147483647 - 1;
  std::string sql;
  ASSERT_TRUE(CSQLDefine::SQL_GetOutTimeRecord(param, &sql));
  EXPECT_NE(std::string::npos, sql.find("numtodsinterval(-2147483648, 'second')")) << sql;
}

// ---------------------------------------------------------------------------
// A value that is no numeral: no statement, one ERROR record naming the
// builder, the parameter and the value.

using BuildWithIds =
    std::function<bool(const std::string& schemeId, const std::string& combiId, std::string*)>;

// The build function takes the scheme id first and the combi id second, whatever order the builder
// itself uses. takesCombiId tells whether the second id has any effect on the result.
struct NumeralBuilder {
  const char* builder;
  bool takesCombiId;
  BuildWithIds build;
};

void PrintTo(const NumeralBuilder& b, std::ostream* os) { *os << b.builder; }

// Every builder takes a scheme id; some take a combi id too.
std::vector<NumeralBuilder> SchemeIdBuilders() {
  // Lambdas of builders without a combi id leave that parameter unnamed and ignore it. The
  // remaining arguments are fixed valid values, so a refusal can come only from the id under test.
  return {
      {"SQL_GetOptionInfo", false,
       [](const std::string& scheme, const std::string&, std::string* sql) {
         return CSQLDefine::SQL_GetOptionInfo(scheme, sql);
       }},
      {"SQL_GetRequestQuote", false,
       [](const std::string& scheme, const std::string&, std::string* sql) {
         return CSQLDefine::SQL_GetRequestQuote(scheme, sql);
       }},
      {"SQL_GetOutTimeRecord", true,
       [](const std::string& scheme, const std::string& combi, std::string* sql) {
         return CSQLDefine::SQL_GetOutTimeRecord(SampleParam(scheme, combi), sql);
       }},
      {"SQL_GetSzOutTimeRecord", true,
       [](const std::string& scheme, const std::string& combi, std::string* sql) {
         return CSQLDefine::SQL_GetSzOutTimeRecord(SampleParam(scheme, combi), sql);
       }},
      {"SQL_GetSiOutTimeRecord", true,
       [](const std::string& scheme, const std::string& combi, std::string* sql) {
         return CSQLDefine::SQL_GetSiOutTimeRecord(SampleParam(scheme, combi), sql);
       }},
      {"SQL_GetOptionUnitEx", true,
       [](const std::string& scheme, const std::string& combi, std::string* sql) {
         // This builder expects the combi id before the scheme id, so the two are swapped here.
         // Both are strings, and a mix-up would compile; it would show as the wrong parameter name
         // in the ERROR record.
         return CSQLDefine::SQL_GetOptionUnitEx(combi, scheme, sql);
       }},
      {"SQL_UpdateOptRunStatus", false,
       [](const std::string& scheme, const std::string&, std::string* sql) {
         return CSQLDefine::SQL_UpdateOptRunStatus("0", scheme, "10001", sql);
       }},
      {"SQL_GetQuoteList", false,
       [](const std::string& scheme, const std::string&, std::string* sql) {
         return CSQLDefine::SQL_GetQuoteList(scheme, sql);
       }},
      {"SQL_GetSchemeTargetCodes", false,
       [](const std::string& scheme, const std::string&, std::string* sql) {
         return CSQLDefine::SQL_GetSchemeTargetCodes(scheme, sql);
       }},
  };
}

// Filters the scheme list so that a builder is described in one place; four entries remain. The
// others must be left out because they ignore the combi id and would build a statement where the
// test expects a refusal.
std::vector<NumeralBuilder> CombiIdBuilders() {
  std::vector<NumeralBuilder> builders;
  for (const NumeralBuilder& builder : SchemeIdBuilders()) {
    if (builder.takesCombiId) builders.push_back(builder);
  }
  return builders;
}

// Together with the accepted "-3" and "007", these values narrow a numeral to ASCII digits with an
// optional leading minus. Several would pass a lenient conversion: strtol reads "12a", " 12" and
// "+12" as 12 and "1.0" as 1. The blank after "12 " and the trailing SQL show that the whole
// string has to be checked, not just its start.
const char* const kNoNumerals[] = {
    "12a", "", "-", " 12", "12 ", "+12", "１２", "1.0", "12 or 1=1", "12;commit", "12)--",
};

// Stands between the builder name and the parameter name in the record, hence the leading blank
// and no trailing one. The search compares bytes, so the encoding of this literal must match that
// of the logged message.
const char kNotNumeralText[] = " 参数不是十进制整数，语句未生成：";

// Holds the shared check and no test of its own. The two derived suites exist because scheme ids
// and combi ids are instantiated with different builder lists.
class SqlNumeralRejectionBase : public testing::TestWithParam<NumeralBuilder> {
 protected:
  // Builds with the given ids and checks that nothing was built and that
  // one ERROR record names `parameter` with `value`.
  void ExpectRejected(const std::string& schemeId, const std::string& combiId,
                      const std::string& parameter, const std::string& value) {
    // One test runs through many values, so the trace is needed to tell which value failed. The
    // quotes around it make leading and trailing blanks visible.
    SCOPED_TRACE(parameter + " \"" + value + "\"");
    // Created anew in each call, so the count below covers a single build and not the values tried
    // earlier in the loop.
    LogRecordCapture capture;
    // A refusal must also clear the output. Otherwise a caller that overlooked the false result
    // would still hold the earlier statement and could run it.
    std::string sql = "stale statement";
    EXPECT_FALSE(GetParam().build(schemeId, combiId, &sql));
    EXPECT_TRUE(sql.empty()) << sql;
    // Guards the access to the first record. A failure here leaves only this helper, and the loop
    // in the calling test goes on to the next value.
    ASSERT_EQ(1u, capture.records().size());
    const std::string record = capture.records()[0];
    EXPECT_NE(std::string::npos, record.find(" ERROR "));
    // For SQL_GetQuoteList and "12a" the record must hold the builder name, the message, the
    // parameter name and " = 12a - .\SQLDefine.cpp:". The value is expected exactly as passed,
    // including its blanks.
    EXPECT_NE(std::string::npos,
              record.find(GetParam().builder + std::string(kNotNumeralText) + parameter +
                          " = " + value + " - .\\SQLDefine.cpp:"))
        << record;
  }
};

// The builder name is enough for a unique test name here because each builder occurs once in the
// list, unlike in StatementCase.
std::string BuilderName(const testing::TestParamInfo<NumeralBuilder>& info) {
  return info.param.builder;
}

class SqlSchemeIdRejection : public SqlNumeralRejectionBase {};

TEST_P(SqlSchemeIdRejection, SchemeIdMustBeANumeral) {
  // The combi id stays valid, so the record has to name the scheme id as the reason. The value is
  // passed twice: as the argument and as the text expected in the record.
  for (const char* value : kNoNumerals) ExpectRejected(value, kCombiId, "方案编号", value);
}

INSTANTIATE_TEST_SUITE_P(Sql, SqlSchemeIdRejection, testing::ValuesIn(SchemeIdBuilders()),
                         BuilderName);

class SqlCombiIdRejection : public SqlNumeralRejectionBase {};

TEST_P(SqlCombiIdRejection, CombiIdMustBeANumeral) {
  // The mirror case: the scheme id is valid, so a refusal shows that the combi id is checked on
  // its own, with its own parameter name in the record.
  for (const char* value : kNoNumerals) ExpectRejected(kSchemeId, value, "组合编号", value);
}

INSTANTIATE_TEST_SUITE_P(Sql, SqlCombiIdRejection, testing::ValuesIn(CombiIdBuilders()),
                         BuilderName);

// ---------------------------------------------------------------------------
// Text values: quotes doubled, nothing a value holds leaves its literal.

TEST(SqlTextValues, OptionCodeQuoteIsDoubled) {
  // Doubling keeps the quote as data: O'Neil is written as 'O''Neil', which SQL reads back as
  // O'Neil. The rest of the statement must stay as in kRunStatusOne.
  std::string sql;
  ASSERT_TRUE(CSQLDefine::SQL_UpdateOptRunStatus("0", kSchemeId, "O'Neil", &sql));
  EXPECT_EQ(
      "begin    update tcl_optstkschemadetail a    set a.c_open_flag = '0'  "
      "where a.l_schema_id = 12and a.vc_inter_code = 'O''Neil' ;commit;end;",
      sql);
}

// The flag consists of two quotes. Each is doubled, which makes four, and the enclosing pair
// brings the run to six.
TEST(SqlTextValues, OpenFlagQuoteIsDoubled) {
  std::string sql;
  ASSERT_TRUE(CSQLDefine::SQL_UpdateOptRunStatus("''", kSchemeId, "", &sql));
  EXPECT_EQ(
      "begin    update tcl_optstkschemadetail a    set a.c_open_flag = ''''''  "
      "where a.l_schema_id = 12;commit;end;",
      sql);
}

// Splits a statement at its string literals: `skeleton` is the text outside
// them with each literal replaced by '?', `literals` their decoded values.
struct SplitStatement {
  // Each literal leaves the same mark here whatever it holds, so two statements of the same
  // structure give equal skeletons even if their values differ in length or content.
  std::string skeleton;
  // Kept in order of appearance, so the n-th entry belongs to the n-th mark in the skeleton.
  std::vector<std::string> literals;
  // Starts true, so a statement without literals counts as closed, and turns false as soon as one
  // literal runs to the end of the text without its closing quote.
  bool closed = true;
};

// A single pass that alternates between text outside and inside literals. For "id = 'O''Neil';"
// the skeleton becomes "id = '?';" and the one literal decodes to O'Neil. It knows no SQL
// comments, so a quote after "--" would open a literal like any other.
SplitStatement Split(const std::string& sql) {
  SplitStatement split;
  std::string::size_type i = 0;
  while (i < sql.size()) {
    if (sql[i] != '\'') {
      split.skeleton += sql[i++];
      continue;
    }
    std::string literal;
    ++i;
    bool closed = false;
    while (i < sql.size()) {
      if (sql[i] == '\'') {
        // A pair of quotes inside a literal stands for one quote and must be tested before the
        // closing case, or the literal would end too early. For '''''' the first quote opens, two
        // pairs give two quotes, and the last one closes. The bound check covers a quote at the
        // very end of the text.
        if (i + 1 < sql.size() && sql[i + 1] == '\'') {
          literal += '\'';
          i += 2;
          continue;
        }
        ++i;
        closed = true;
        break;
      }
      // A backslash is copied like any other character, as in standard SQL, so it does not keep a
      // following quote from ending the literal.
      literal += sql[i++];
    }
    // Combined with the earlier result, so that one unclosed literal is not hidden by others. Its
    // partial text is still recorded, which helps in reading a failure.
    split.closed = split.closed && closed;
    split.skeleton += "'?'";
    split.literals.push_back(literal);
  }
  return split;
}

using BuildFromText = std::function<std::string(const std::string& value)>;

// Describes one place where a builder puts a text value: the function takes that value, fixes all
// other arguments and returns the finished statement.
struct TextPosition {
  const char* label;
  BuildFromText build;
};

void PrintTo(const TextPosition& p, std::ostream* os) { *os << p.label; }

std::vector<TextPosition> TextPositions() {
  return {
      {"RunStatusOpenFlag",
       [](const std::string& value) {
         std::string sql;
         // EXPECT_TRUE is used because ASSERT_TRUE returns without a value and would not compile
         // in a lambda that returns a string. After a failure the test goes on with whatever text
         // is there.
         EXPECT_TRUE(CSQLDefine::SQL_UpdateOptRunStatus(value, kSchemeId, "10001", &sql));
         return sql;
       }},
      {"RunStatusOptionCode",
       [](const std::string& value) {
         std::string sql;
         EXPECT_TRUE(CSQLDefine::SQL_UpdateOptRunStatus("0", kSchemeId, value, &sql));
         return sql;
       }},
      {"ReplyFlagInstrumentId",
       [](const std::string& value) {
         std::string sql;
         // The value comes second, after an ordinary instrument, so the check covers the update
         // before it as well as the commit and end that follow.
         EXPECT_TRUE(CSQLDefine::SQL_UpdateReplyFlag({"IO2506-C-3800", value}, &sql));
         return sql;
       }},
      {"TargetPriceCode", [](const std::string& value) { return CSQLDefine::SQL_GetTargetPrice(value); }},
      {"TargetCodeOption", [](const std::string& value) { return CSQLDefine::SQL_GetTargetCode(value); }},
  };
}

// Each value contains at least one quote, the character that could end its literal. Besides longer
// SQL fragments there are a lone quote, a pair, a quote after a backslash and one between
// multi-byte characters.
const char* const kInjections[] = {
    "x' or '1'='1",
    "'; drop table tentrusts; --",
    "10001' ;commit;end; begin delete from tentrusts; end;--",
    "' union select a.vc_user_name, a.vc_password from pvuserpassword a --",
    "'",
    "''",
    "\\'",
    "期权'代码",
};

class SqlTextInjection : public testing::TestWithParam<TextPosition> {};

TEST_P(SqlTextInjection, ValueStaysInsideItsQuotes) {
  // Must differ from the fixed literals of the statements, such as '0', '1' and '10001', because
  // the loop below recognises the tested position by this value.
  const std::string benign = "A";
  const SplitStatement reference = Split(GetParam().build(benign));
  // The harmless statement is the yardstick for the rest, so if it does not split cleanly no
  // comparison below would mean anything.
  ASSERT_TRUE(reference.closed);
  for (const char* attack : kInjections) {
    SCOPED_TRACE(attack);
    const std::string sql = GetParam().build(attack);
    const SplitStatement split = Split(sql);
    // Inserted unchanged, a lone quote would make ''' at the end of the target price statement:
    // the last two read as a quote inside the literal, and nothing closes it.
    EXPECT_TRUE(split.closed) << sql;
    EXPECT_EQ(reference.skeleton, split.skeleton) << sql;
    std::vector<std::string> expected = reference.literals;
    for (std::string& literal : expected) {
      // With the reply flag the reference literals are "1", "IO2506-C-3800", "1" and "A"; only the
      // last is exchanged for the tested value. The copy is made anew for each value because this
      // step overwrites the marker.
      if (literal == benign) literal = attack;
    }
    // Needed besides the skeleton: a pair of quotes inserted unchanged gives '''', which has the
    // same skeleton but decodes to a single quote. Only the comparison of the values notices that.
    EXPECT_EQ(expected, split.literals) << sql;
  }
}

INSTANTIATE_TEST_SUITE_P(Sql, SqlTextInjection, testing::ValuesIn(TextPositions()),
                         [](const testing::TestParamInfo<TextPosition>& info) {
                           return std::string(info.param.label);
                         });

// ---------------------------------------------------------------------------
// The statements traced by their callers: no record of their own.

TEST(SqlReplyFlag, OneUpdatePerInstrumentInListOrder) {
  // The opposite of the logged builders: the capture has to stay empty although a statement was
  // built.
  LogRecordCapture capture;
  std::string sql;
  // Two instruments give two updates inside a single begin/end block with one commit after the
  // last, so both flags are committed together.
  ASSERT_TRUE(CSQLDefine::SQL_UpdateReplyFlag({"IO2506-C-3800", "IO2506-P-3800"}, &sql));
  EXPECT_EQ(kReplyFlagTwo, sql);
  EXPECT_TRUE(capture.records().empty());
}

TEST(SqlReplyFlag, SingleInstrument) {
  std::string sql;
  ASSERT_TRUE(CSQLDefine::SQL_UpdateReplyFlag({"IO2506-C-3800"}, &sql));
  EXPECT_EQ(
      "begin update tfutureoptionquote t set t.c_reply_flag = '1' where "
      "t.instrumentid = 'IO2506-C-3800';commit; end;",
      sql);
}

// The output is cleared on refusal here too, so an empty list cannot leave an earlier block
// behind. The second call has a valid list and fails for its null output alone.
TEST(SqlReplyFlag, EmptyListBuildsNoBlock) {
  std::string sql = "stale";
  EXPECT_FALSE(CSQLDefine::SQL_UpdateReplyFlag({}, &sql));
  EXPECT_TRUE(sql.empty());
  EXPECT_FALSE(CSQLDefine::SQL_UpdateReplyFlag({"IO2506-C-3800"}, nullptr));
}

// This builder returns the text itself, so there is no success flag to check and no output pointer
// that could be null.
TEST(SqlTargetPrice, SelectsTheLastPriceOfTheCode) {
  LogRecordCapture capture;
  EXPECT_EQ(kTargetPrice, CSQLDefine::SQL_GetTargetPrice("600000"));
  EXPECT_EQ("select t.en_last_price from tstockinfo t where t.vc_inter_code = ''",
            CSQLDefine::SQL_GetTargetPrice(""));
  EXPECT_TRUE(capture.records().empty());
}

// Follows the same pattern with its own table and column; the second call checks that the option
// code has its quote doubled here as well.
TEST(SqlTargetPrice, TargetCodeOfAnOption) {
  LogRecordCapture capture;
  EXPECT_EQ(kTargetCode, CSQLDefine::SQL_GetTargetCode("10000001"));
  EXPECT_EQ(
      "select t.vc_target_code from toptionproperty t where t.vc_inter_code = "
      "'O''Neil'",
      CSQLDefine::SQL_GetTargetCode("O'Neil"));
  EXPECT_TRUE(capture.records().empty());
}

}  // namespace
