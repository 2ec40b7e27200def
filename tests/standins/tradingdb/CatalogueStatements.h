// The trading system's statements, byte for byte as the system sends them
// (blanks and tabs included), with the places of their parameters marked
// {scheme}, {combi}, {interval}, {flag}, {option}, {instrument} and
// {target}.  FillStatement puts sample values in.
#ifndef TESTS_STANDINS_TRADINGDB_CATALOGUESTATEMENTS_H_
#define TESTS_STANDINS_TRADINGDB_CATALOGUESTATEMENTS_H_

#include <map>
#include <string>
#include <vector>

namespace catalogue {
// The part named v ranks each target's exercise dates from the nearest one that is not before
// sf_init_date. Its group by folds the many options sharing a date into one row; without it
// row_number would count options, not dates. Dates 20261223 and 20270127 rank 1 and 2, and the
// join back on target and date gives each option its rank as c_month_type. An option passes if its
// last price is 0 or lies strictly between its limits.
inline const char kGetOptionInfo[] = R"SQL(with v as    (select pa.vc_target_code,    pa.l_exercise_date,    row_number() over(partition by pa.vc_target_code order by pa.l_exercise_date) c_month_type    from toptionproperty pa, tcl_vexaaccount pb  where pa.vc_target_code = pb.vc_inter_code  and pa.l_exercise_date >= sf_init_date    group by pa.vc_target_code, pa.l_exercise_date    order by pa.vc_target_code)    select b.vc_inter_code,    b.vc_report_code,    b.c_market_no,    b.c_stock_type,		b.en_uplimited_price,		b.en_downlimited_price,		c.en_exercise_price,		c.c_warrant_type,    to_char(d.c_month_type) c_month_type    from tcl_optstkschemadetail a, tstockinfo b, toptionproperty c, v d  where d.vc_target_code = c.vc_target_code  and d.l_exercise_date = c.l_exercise_date    and a.c_open_flag = '1'    and b.c_stop_flag = '2'		and ((b.en_last_price <> 0    and b.en_last_price < b.en_uplimited_price		and b.en_last_price > b.en_downlimited_price)		or (b.en_last_price = 0))    and c.vc_inter_code = a.vc_inter_code    and b.vc_inter_code = a.vc_inter_code    and a.l_schema_id =  {scheme})SQL";

// Ranks dates as above, but from l_init_date in tsysteminfo. A request counts while its time plus
// 20 seconds is later than now, where now is l_init_date joined to the clock time of sysdate: one
// made at 10:30:00 drops out at 10:30:20. Only rows with c_reply_flag '0' are returned, so the
// reply-flag block below takes a request out of this result.
inline const char kGetRequestQuote[] = R"SQL(with v as		(select pa.vc_target_code,		pa.l_exercise_date,		row_number() over(partition by pa.vc_target_code order by pa.l_exercise_date) c_month_type		from toptionproperty pa, tcl_vexaaccount pb,tsysteminfo  pc	where pa.vc_target_code = pb.vc_inter_code	and pa.l_exercise_date >= pc.l_init_date		group by pa.vc_target_code, pa.l_exercise_date		order by pa.vc_target_code)		select td.vc_inter_code,		td.vc_report_code,		td.c_market_no,		td.c_stock_type,		td.en_uplimited_price,		td.en_downlimited_price,		tc.en_exercise_price,		tc.c_warrant_type,		to_char(tf.c_month_type) c_month_type		from tfutureoptionquote ta,		tcl_vexaaccount  tb,		toptionproperty    tc,		tstockinfo         td,		tcl_optstkschemadetail te,		v                  tf,		tsysteminfo            tg	where ta.instrumentid = td.vc_report_code	and ta.c_market_no = td.c_market_no		and td.vc_inter_code = tc.vc_inter_code		and tb.vc_inter_code = tc.vc_target_code		and (to_date(ta.tradingday ||' '||ta.forquotetime,'yyyy-mm-dd hh24:mi:ss')) + numtodsinterval(20,'second') > to_date(tg.l_init_date || ' ' || to_char(sysdate,'hh24:mi:ss'),'yyyymmdd hh24:mi:ss')		and tc.vc_inter_code = te.vc_inter_code		and ta.c_reply_flag = '0'		and td.c_stop_flag = '2'		and tf.vc_target_code = tb.vc_inter_code		and tf.l_exercise_date = tc.l_exercise_date		and te.l_schema_id = {scheme})SQL";

// The entrust time is a number and has lost its leading zero, so lpad restores it before to_date:
// 93000 becomes 093000. With an interval of 90 the row is due from 093130. Both sides are compared
// as six-digit text, which sorts like the times themselves.
inline const char kGetOutTimeRecord[] = R"SQL(select t.l_entrust_serial_no    from tentrusts t, tcl_optstkschemadetail ta  where to_char(to_date(lpad(t.l_entrust_time, 6, '0'), 'hh24miss') +    numtodsinterval({interval}, 'second'),    'hh24miss') <= to_char(sysdate, 'hh24miss')    and t.c_entrust_status in ('1', '2', '3', '4', '6')		and t.c_market_no = '1'    and t.vc_inter_code = ta.vc_inter_code    and t.l_basecombi_id = {combi}    and ta.l_schema_id = {scheme}    order by t.l_entrust_serial_no desc)SQL";

// The same time test for market '2'. The (+) keeps entrusts with no row in tentrustscombi, and nvl
// gives those a report_serial_no of 0.
inline const char kGetSzOutTimeRecord[] = R"SQL(select nvl(d.l_report_serial_no, 0) report_serial_no,t.l_operator_no,t.c_market_no							 from tentrusts t, tcl_optstkschemadetail ta, tentrustscombi d							 where to_char(to_date(lpad(t.l_entrust_time, 6, '0'), 'hh24miss') +							 numtodsinterval({interval}, 'second'),							 'hh24miss') <= to_char(sysdate, 'hh24miss')							 and t.c_entrust_status in ('1', '2', '3', '4', '6')							 and t.c_market_no = '2'							 and t.l_batch_serial_no = d.l_entrust_serial_no(+)							 and t.vc_inter_code = ta.vc_inter_code							 and t.l_basecombi_id = {combi}							 and ta.l_schema_id = {scheme}							 order by t.l_entrust_serial_no desc)SQL";

// As for market '2', but for '7' and with d.l_entrust_serial_no added. That column has no nvl, so
// it is NULL where the report number is 0.
inline const char kGetSiOutTimeRecord[] = R"SQL(select d.l_entrust_serial_no, nvl(d.l_report_serial_no, 0) report_serial_no,t.l_operator_no,t.c_market_no							 from tentrusts t, tcl_optstkschemadetail ta, tentrustscombi d							 where to_char(to_date(lpad(t.l_entrust_time, 6, '0'), 'hh24miss') +							 numtodsinterval({interval}, 'second'),							 'hh24miss') <= to_char(sysdate, 'hh24miss')							 and t.c_entrust_status in ('1', '2', '3', '4', '6')							 and t.c_market_no = '7'							 and t.l_batch_serial_no = d.l_entrust_serial_no(+)							 and t.vc_inter_code = ta.vc_inter_code							 and t.l_basecombi_id = {combi}							 and ta.l_schema_id = {scheme}							 order by t.l_entrust_serial_no desc)SQL";

// Turns the rows of one code into one row with a column per side: each decode passes on the amount
// for its own flag and 0 for others. A 'g' row with 10 current, 3 frozen and 1 unfrozen adds 10 to
// the long amount, 8 to the long enabled amount and nothing to the short ones.
inline const char kGetOptionUnitEx[] = R"SQL(select a.vc_inter_code,    sum(decode(a.c_position_flag, 'g', a.l_current_amount, 0)) l_long_current_amount,    sum(decode(a.c_position_flag, 'h', a.l_current_amount, 0)) l_short_current_amount,    sum(decode(a.c_position_flag,    'g',    a.l_current_amount - a.l_frozen_amount + a.l_unfrozen_amount,    0)) l_long_enable_amount,    sum(decode(a.c_position_flag,    'h',    a.l_current_amount - a.l_frozen_amount + a.l_unfrozen_amount,    0)) l_short_enable_amount    from tunitstock a, tcl_optstkschemadetail b  where a.vc_inter_code = b.vc_inter_code  and a.l_basecombi_id = {combi}    and b.l_schema_id = {scheme}    group by a.vc_inter_code)SQL";

// The reset of the options' open flags: head, optional part, tail.
inline const char kUpdateOptRunStatusHead[] = R"SQL(begin    update tcl_optstkschemadetail a    set a.c_open_flag = '{flag}'  where a.l_schema_id = {scheme})SQL";
// Joined straight onto the scheme number with no blank between, as in "101and", so whatever reads
// the block must end the number at the letter.
inline const char kUpdateOptRunStatusOption[] = R"SQL(and a.vc_inter_code = '{option}' )SQL";
// The leading semicolon ends the update, whether or not the optional part came before it.
inline const char kUpdateOptRunStatusTail[] = R"SQL(;commit;end;)SQL";

inline const char kGetQuoteList[] = R"SQL(select a.vc_inter_code, a.c_quote_now    from tcl_optstkreportdetail a, tcl_optstkschemadetail b  where a.vc_inter_code = b.vc_inter_code  and b.l_schema_id = {scheme})SQL";

// The reply-flag block: head, one part per instrument, tail.
inline const char kReplyFlagHead[] = R"SQL(begin )SQL";
// Each part brings its own semicolon, so parts can be joined without a separator. It marks every
// row of the instrument.
inline const char kReplyFlagPart[] = R"SQL(update tfutureoptionquote t set t.c_reply_flag = '1' where t.instrumentid = '{instrument}';)SQL";
inline const char kReplyFlagTail[] = R"SQL(commit; end;)SQL";

inline const char kTargetPrice[] = R"SQL(select t.en_last_price from tstockinfo t where t.vc_inter_code = '{target}')SQL";

// The database client's own statements.
inline const char kServerVersion[] = "select VerSion from v$instance";
inline const char kPrivilegedUser[] =
    "select a.vc_user_name, a.vc_password from pvuserpassword a where a.l_user_type=5";

// Replaces every marker of `values` ({scheme} -> "101" ...) in `text`.
inline std::string FillStatement(std::string text,
                                 const std::map<std::string, std::string>& values) {
  // Keys are written with their braces, and values go in as they are, without quoting; text values
  // get their quotes from the statement. A marker that has no entry stays in the text.
  for (const auto& value : values) {
    std::size_t at = 0;
    while ((at = text.find(value.first, at)) != std::string::npos) {
      text.replace(at, value.first.size(), value.second);
      // Goes on after the inserted value. A value that contained its own marker would otherwise be
      // replaced again without end.
      at += value.second.size();
    }
  }
  return text;
}

// The reset block as the system builds it; `option` may be empty.
inline std::string UpdateOptRunStatus(const std::string& flag, const std::string& scheme,
                                      const std::string& option) {
  std::string text = kUpdateOptRunStatusHead;
  // Without an option the block resets the whole scheme, and the {option} entry below finds
  // nothing to replace.
  if (!option.empty()) text += kUpdateOptRunStatusOption;
  text += kUpdateOptRunStatusTail;
  return FillStatement(text, {{"{flag}", flag}, {"{scheme}", scheme}, {"{option}", option}});
}

// The reply-flag block for `instruments`, in order.
inline std::string ReplyFlagBlock(const std::vector<std::string>& instruments) {
  std::string text = kReplyFlagHead;
  for (const std::string& instrument : instruments) {
    // Filled before it is appended, because every part carries the same marker: filling the joined
    // text would put one instrument into all of them. An empty list gives "begin commit; end;".
    text += FillStatement(kReplyFlagPart, {{"{instrument}", instrument}});
  }
  return text + kReplyFlagTail;
}

}  // namespace catalogue

#endif  // TESTS_STANDINS_TRADINGDB_CATALOGUESTATEMENTS_H_
