#include "sql/SQLDefine.h"

#include <string>

#include "log/Logging.h"
#include "sql/SqlValue.h"

namespace {

// Statement texts.  Values are inserted between the pieces; the pieces are
// sent exactly as they stand, blanks and tab characters included.

// SQL_GetOptionInfo: the text before the scheme id.
const char kOptionInfoText[] =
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
    "a.vc_inter_code    and a.l_schema_id =  ";

// SQL_GetRequestQuote: the text before the scheme id.
const char kRequestQuoteText[] =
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
    "tc.l_exercise_date\t\tand te.l_schema_id = ";

// SQL_GetOutTimeRecord: the texts around the revoke interval, the combi id
// and the scheme id.
const char kOutTimeHead[] =
    "select t.l_entrust_serial_no    from tentrusts t, "
    "tcl_optstkschemadetail ta  where "
    "to_char(to_date(lpad(t.l_entrust_time, 6, '0'), 'hh24miss') +    "
    "numtodsinterval(";
// The head stops inside numtodsinterval( and this piece closes it. With an interval of 30, an
// order time of 93005 is padded to '093005', becomes '093035', and the order is selected once the
// database clock reads 093035 or later. Both sides are compared as six-digit text, so the padding
// and the hh24miss format must stay the same on each. The market is fixed here to '1'.
const char kOutTimeCombi[] =
    ", 'second'),    'hh24miss') <= to_char(sysdate, 'hh24miss')    "
    "and t.c_entrust_status in ('1', '2', '3', '4', '6')\t\tand "
    "t.c_market_no = '1'    and t.vc_inter_code = ta.vc_inter_code    "
    "and t.l_basecombi_id = ";
const char kOutTimeSchema[] = "    and ta.l_schema_id = ";
// Highest serial number first; the cancel request is packed in result order, so this also sets the
// order of its rows.
const char kOutTimeTail[] = "    order by t.l_entrust_serial_no desc";

// SQL_GetSzOutTimeRecord: the texts around the revoke interval, the combi
// id and the scheme id.
const char kSzOutTimeHead[] =
    "select nvl(d.l_report_serial_no, 0) "
    "report_serial_no,t.l_operator_no,t.c_market_no\t\t\t\t\t\t\t from "
    "tentrusts t, tcl_optstkschemadetail ta, tentrustscombi "
    "d\t\t\t\t\t\t\t where to_char(to_date(lpad(t.l_entrust_time, 6, "
    "'0'), 'hh24miss') +\t\t\t\t\t\t\t numtodsinterval(";
// Market '2'. The (+) keeps an order that has no matching tentrustscombi row, and the nvl in the
// head then gives 0 as its report_serial_no instead of null.
const char kSzOutTimeCombi[] =
    ", 'second'),\t\t\t\t\t\t\t 'hh24miss') <= to_char(sysdate, "
    "'hh24miss')\t\t\t\t\t\t\t and t.c_entrust_status in ('1', '2', "
    "'3', '4', '6')\t\t\t\t\t\t\t and t.c_market_no = "
    "'2'\t\t\t\t\t\t\t and t.l_batch_serial_no = "
    "d.l_entrust_serial_no(+)\t\t\t\t\t\t\t and t.vc_inter_code = "
    "ta.vc_inter_code\t\t\t\t\t\t\t and t.l_basecombi_id = ";
const char kSzOutTimeSchema[] = "\t\t\t\t\t\t\t and ta.l_schema_id = ";
const char kSzOutTimeTail[] =
    "\t\t\t\t\t\t\t order by t.l_entrust_serial_no desc";

// SQL_GetSiOutTimeRecord: the texts around the revoke interval, the combi
// id and the scheme id.
const char kSiOutTimeHead[] =
    "select d.l_entrust_serial_no, nvl(d.l_report_serial_no, 0) "
    "report_serial_no,t.l_operator_no,t.c_market_no\t\t\t\t\t\t\t from "
    "tentrusts t, tcl_optstkschemadetail ta, tentrustscombi "
    "d\t\t\t\t\t\t\t where to_char(to_date(lpad(t.l_entrust_time, 6, "
    "'0'), 'hh24miss') +\t\t\t\t\t\t\t numtodsinterval(";
// Same conditions as the Shenzhen text except for market '7'; the head also selects
// d.l_entrust_serial_no, which its cancel rows can name besides the report number. A change to the
// status list has to be made in all three out-time texts.
const char kSiOutTimeCombi[] =
    ", 'second'),\t\t\t\t\t\t\t 'hh24miss') <= to_char(sysdate, "
    "'hh24miss')\t\t\t\t\t\t\t and t.c_entrust_status in ('1', '2', "
    "'3', '4', '6')\t\t\t\t\t\t\t and t.c_market_no = "
    "'7'\t\t\t\t\t\t\t and t.l_batch_serial_no = "
    "d.l_entrust_serial_no(+)\t\t\t\t\t\t\t and t.vc_inter_code = "
    "ta.vc_inter_code\t\t\t\t\t\t\t and t.l_basecombi_id = ";
const char kSiOutTimeSchema[] = "\t\t\t\t\t\t\t and ta.l_schema_id = ";
const char kSiOutTimeTail[] =
    "\t\t\t\t\t\t\t order by t.l_entrust_serial_no desc";

// The pieces of an exchange's time-out statement, around the revoke
// interval, the combi id and the scheme id.
struct OutTimeStatement {
  const char* head;
  const char* combi;
  const char* schema;
  const char* tail;
};
const OutTimeStatement kShanghaiOutTime = {kOutTimeHead, kOutTimeCombi, kOutTimeSchema,
                                           kOutTimeTail};
const OutTimeStatement kShenzhenOutTime = {kSzOutTimeHead, kSzOutTimeCombi, kSzOutTimeSchema,
                                           kSzOutTimeTail};
const OutTimeStatement kFuturesOutTime = {kSiOutTimeHead, kSiOutTimeCombi, kSiOutTimeSchema,
                                          kSiOutTimeTail};

// SQL_GetOptionUnitEx: the texts around the combi id and the scheme id.
const char kOptionUnitHead[] =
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
    "b.vc_inter_code  and a.l_basecombi_id = ";
const char kOptionUnitSchema[] = "    and b.l_schema_id = ";
// Needed by the sums in the head: vc_inter_code is the one selected column outside an aggregate,
// so it must be the grouping key.
const char kOptionUnitTail[] = "    group by a.vc_inter_code";

// SQL_GetLiveOrderAmounts: the texts around the combi id and the scheme id.
const char kLiveOrderHead[] =
    "select t.vc_inter_code, sum(decode(t.c_entrust_direction, 'V', "
    "t.l_entrust_amount - t.l_business_amount - t.l_cancel_amount, 'Y', "
    "t.l_entrust_amount - t.l_business_amount - t.l_cancel_amount, 0)) "
    "l_live_buy_amount, sum(decode(t.c_entrust_direction, 'X', "
    "t.l_entrust_amount - t.l_business_amount - t.l_cancel_amount, 'W', "
    "t.l_entrust_amount - t.l_business_amount - t.l_cancel_amount, 0)) "
    "l_live_sale_amount from tentrusts t, tcl_optstkschemadetail ta where "
    "t.c_entrust_status in ('1', '2', '3', '4', '6') and t.vc_inter_code = "
    "ta.vc_inter_code and t.l_basecombi_id = ";
const char kLiveOrderSchema[] = " and ta.l_schema_id = ";
const char kLiveOrderTail[] = " group by t.vc_inter_code";

// SQL_UpdateOptRunStatus: the texts around the open flag and the scheme id,
// the condition on one option code (present only for a code that is not
// empty) and the closing text.
const char kRunStatusHead[] =
    "begin    update tcl_optstkschemadetail a    set a.c_open_flag = '";
const char kRunStatusSchema[] = "'  where a.l_schema_id = ";
const char kRunStatusCodeHead[] = "and a.vc_inter_code = '";
const char kRunStatusCodeTail[] = "' ";
// The leading semicolon ends the update, which has to stay open until here because the condition
// on the option code is optional. The commit runs inside the block, so it also commits other
// pending work of the same database session.
const char kRunStatusTail[] = ";commit;end;";

// SQL_GetQuoteList: the text before the scheme id.
const char kQuoteListText[] =
    "select a.vc_inter_code, a.c_quote_now    from "
    "tcl_optstkreportdetail a, tcl_optstkschemadetail b  where "
    "a.vc_inter_code = b.vc_inter_code  and b.l_schema_id = ";

// SQL_UpdateReplyFlag: the opening, one update per instrument id and the
// closing text.
const char kReplyFlagHead[] = "begin ";
const char kReplyFlagUpdateHead[] =
    "update tfutureoptionquote t set t.c_reply_flag = '1' where "
    "t.instrumentid = '";
const char kReplyFlagUpdateTail[] = "';";
// One commit after the last update: when an update raises an error, the block stops before it and
// none of the flags are committed.
const char kReplyFlagTail[] = "commit; end;";

// SQL_GetTargetPrice: the texts around the target code.
const char kTargetPriceHead[] =
    "select t.en_last_price from tstockinfo t where t.vc_inter_code = '";
// Closes the literal of the code in both target statements.
const char kTargetTail[] = "'";

// SQL_GetTargetCode: the texts around the option code.
const char kTargetCodeHead[] =
    "select t.vc_target_code from toptionproperty t where "
    "t.vc_inter_code = '";

// SQL_GetSchemeTargetCodes: the text before the scheme id.
const char kSchemeTargetCodesText[] =
    "select t.vc_inter_code, t.vc_target_code from toptionproperty t, "
    "tcl_optstkschemadetail a where t.vc_inter_code = a.vc_inter_code and "
    "a.l_schema_id = ";

// Between a builder's name and its statement in the DEBUG record.
const char kSqlLogSeparator[] = " sql = ";

// The ERROR record of a value that is no numeral: builder name, this text,
// the parameter's name, " = " and the value.
const char kNotNumeralMessage[] = " 参数不是十进制整数，语句未生成：";
const char kValueSeparator[] = " = ";
const char kSchemeIdName[] = "方案编号";
const char kCombiIdName[] = "组合编号";

// True when `value` may stand at a numeral position; otherwise logs that
// `builder` builds nothing because of the parameter `name`.
bool CheckNumeral(const char* builder, const char* name,
                  const std::string& value) {
  // These values stand outside quotes in the statements, where doubling quotes would not help:
  // further text in the value would become part of the SQL. That is why anything but a numeral
  // stops the build.
  if (IsDecimalNumeral(value)) return true;
  LOG_ERROR << builder << kNotNumeralMessage << name << kValueSeparator
            << value;
  return false;
}

// The time-out statement of one exchange into *sql: revoke interval, combi
// id and scheme id go between its pieces.  Logged under the builder's name `builder` in a DEBUG record that names `function` (its
// __PRETTY_FUNCTION__).
bool BuildOutTimeRecord(const char* builder, const char* function,
                        const OutTimeStatement& pieces,
                        const BaseParam& baseParam, std::string* sql) {
  if (sql == nullptr) return false;
  sql->clear();
  if (!CheckNumeral(builder, kCombiIdName, baseParam.szCombiId) ||
      !CheckNumeral(builder, kSchemeIdName, baseParam.szSchemaId)) {
    return false;
  }
  std::string text = pieces.head;
  text += std::to_string(baseParam.iRevokeInterval);
  text += pieces.combi;
  text += baseParam.szCombiId;
  text += pieces.schema;
  text += baseParam.szSchemaId;
  text += pieces.tail;
  sql->swap(text);
  LOG_DEBUG_FOR(function) << builder << kSqlLogSeparator << *sql;
  return true;
}

// A statement that ends with the scheme id: `text` followed by
// `schemeId`, logged as BuildOutTimeRecord logs.
bool BuildSchemeStatement(const char* builder, const char* function, const char* text,
                          const std::string& schemeId, std::string* sql) {
  if (sql == nullptr) return false;
  sql->clear();
  if (!CheckNumeral(builder, kSchemeIdName, schemeId)) return false;
  *sql = text + schemeId;
  LOG_DEBUG_FOR(function) << builder << kSqlLogSeparator << *sql;
  return true;
}

}  // namespace

bool CSQLDefine::SQL_GetOptionInfo(const std::string& schemeId, std::string* sql) {
  return BuildSchemeStatement(__func__, __PRETTY_FUNCTION__, kOptionInfoText, schemeId, sql);
}

bool CSQLDefine::SQL_GetRequestQuote(const std::string& schemeId, std::string* sql) {
  return BuildSchemeStatement(__func__, __PRETTY_FUNCTION__, kRequestQuoteText, schemeId, sql);
}

bool CSQLDefine::SQL_GetOutTimeRecord(const BaseParam& baseParam, std::string* sql) {
  return BuildOutTimeRecord(__func__, __PRETTY_FUNCTION__, kShanghaiOutTime, baseParam, sql);
}

bool CSQLDefine::SQL_GetSzOutTimeRecord(const BaseParam& baseParam, std::string* sql) {
  return BuildOutTimeRecord(__func__, __PRETTY_FUNCTION__, kShenzhenOutTime, baseParam, sql);
}

bool CSQLDefine::SQL_GetSiOutTimeRecord(const BaseParam& baseParam, std::string* sql) {
  return BuildOutTimeRecord(__func__, __PRETTY_FUNCTION__, kFuturesOutTime, baseParam, sql);
}

// Turns position rows into one row per option: flag 'g' feeds the long columns, 'h' the short
// ones, and the side without rows shows 0. The enable amount is current - frozen + unfrozen, so
// 10, 4 and 1 give 7. An option of the scheme with no tunitstock row under this combi id is absent
// from the result, not listed with zeros.
bool CSQLDefine::SQL_GetOptionUnitEx(const std::string& combiId,
                                     const std::string& schemeId,
                                     std::string* sql) {
  if (sql == nullptr) return false;
  sql->clear();
  if (!CheckNumeral(__func__, kCombiIdName, combiId) ||
      !CheckNumeral(__func__, kSchemeIdName, schemeId)) {
    return false;
  }
  std::string text = kOptionUnitHead;
  text += combiId;
  text += kOptionUnitSchema;
  text += schemeId;
  text += kOptionUnitTail;
  sql->swap(text);
  LOG_DEBUG << __func__ << kSqlLogSeparator << *sql;
  return true;
}

bool CSQLDefine::SQL_GetLiveOrderAmounts(const std::string& combiId,
                                         const std::string& schemeId,
                                         std::string* sql) {
  if (sql != nullptr) sql->clear();
  const bool numerals = CheckNumeral(__func__, kCombiIdName, combiId) &&
                        CheckNumeral(__func__, kSchemeIdName, schemeId);
  if (sql == nullptr || !numerals) return false;
  *sql = kLiveOrderHead + combiId + kLiveOrderSchema + schemeId + kLiveOrderTail;
  LOG_DEBUG << __func__ << kSqlLogSeparator << *sql;
  return true;
}

// The new flag applies to one option or to the whole scheme, depending on optionCode. Flag "0",
// scheme "12" and an empty code end in "c_open_flag = '0'  where a.l_schema_id = 12;commit;end;",
// which changes every option of scheme 12.
bool CSQLDefine::SQL_UpdateOptRunStatus(const std::string& openFlag,
                                        const std::string& schemeId,
                                        const std::string& optionCode,
                                        std::string* sql) {
  if (sql == nullptr) return false;
  sql->clear();
  if (!CheckNumeral(__func__, kSchemeIdName, schemeId)) return false;
  std::string text = kRunStatusHead;
  // Inside a quoted literal, where a lone apostrophe in the value would end the literal early.
  text += DoubleSingleQuotes(openFlag);
  text += kRunStatusSchema;
  text += schemeId;
  // A caller that means one option must make sure its code is not empty, since leaving out this
  // condition widens the update without any error.
  if (!optionCode.empty()) {
    text += kRunStatusCodeHead;
    text += DoubleSingleQuotes(optionCode);
    text += kRunStatusCodeTail;
  }
  text += kRunStatusTail;
  sql->swap(text);
  LOG_DEBUG << __func__ << kSqlLogSeparator << *sql;
  return true;
}

bool CSQLDefine::SQL_GetQuoteList(const std::string& schemeId, std::string* sql) {
  return BuildSchemeStatement(__func__, __PRETTY_FUNCTION__, kQuoteListText, schemeId, sql);
}

bool CSQLDefine::SQL_GetSchemeTargetCodes(const std::string& schemeId, std::string* sql) {
  if (sql == nullptr) return false;
  sql->clear();
  if (!CheckNumeral(__func__, kSchemeIdName, schemeId)) return false;
  *sql = kSchemeTargetCodesText + schemeId;
  LOG_DEBUG << __func__ << kSqlLogSeparator << *sql;
  return true;
}

// Marks requests as answered, after which SQL_GetRequestQuote no longer selects them. Each update
// matches on the instrument id alone, so it covers all rows of that instrument, whatever their
// time or market. Unlike the other builders with an output pointer, this one writes no log record.
bool CSQLDefine::SQL_UpdateReplyFlag(
    const std::vector<std::string>& instrumentIds, std::string* sql) {
  if (sql == nullptr) return false;
  sql->clear();
  // Without ids the block would hold nothing but a commit, so false here means nothing to update.
  if (instrumentIds.empty()) return false;
  std::string text = kReplyFlagHead;
  // Two ids give two updates between one begin and one commit; a repeated id only sets the same
  // flag again.
  for (const std::string& instrumentId : instrumentIds) {
    text += kReplyFlagUpdateHead;
    text += DoubleSingleQuotes(instrumentId);
    text += kReplyFlagUpdateTail;
  }
  text += kReplyFlagTail;
  sql->swap(text);
  return true;
}

// The code is a quoted literal, so it needs no numeral check, and an empty code still yields a
// complete statement.
std::string CSQLDefine::SQL_GetTargetPrice(const std::string& targetCode) {
  return kTargetPriceHead + DoubleSingleQuotes(targetCode) + kTargetTail;
}

std::string CSQLDefine::SQL_GetTargetCode(const std::string& optionCode) {
  return kTargetCodeHead + DoubleSingleQuotes(optionCode) + kTargetTail;
}
