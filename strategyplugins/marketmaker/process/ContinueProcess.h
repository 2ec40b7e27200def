// The order process of every scheme whose run strategy is not the gather
// strategy: an order batch whenever the order interval has passed, a revoke
// pass whenever the revoke timer is due, and after an order step of the
// quote-request strategy the answered requests marked in the database.
//
// It holds its three strategies by value: the price modifier (run strategy
// 2), the ratio modifier (3) and the answers to quote requests (4, the
// financial futures exchange only).  Each request operation forwards to the
// one the run strategy names and passes its result up unchanged.
#ifndef STRATEGYPLUGINS_MARKETMAKER_PROCESS_CONTINUEPROCESS_H_
#define STRATEGYPLUGINS_MARKETMAKER_PROCESS_CONTINUEPROCESS_H_

#include <list>

#include "hostapi/IMessage.h"
#include "process/ProcessBase.h"
#include "strategy/InqryRespRatioModify.h"
#include "strategy/PriceModify.h"
#include "strategy/RatioModify.h"
#include "strategy/StrategyRecords.h"

// Source lines of the process's records, as the desk knows them.
inline constexpr int kLineShanghaiEntrustDone = 53;
inline constexpr int kLineShenzhenEntrustDone = 58;
inline constexpr int kLineFuturesEntrustDone = 67;
inline constexpr int kLineUnknownMarket = 71;
inline constexpr int kLineShanghaiStrategyMismatch = 123;
inline constexpr int kLineShenzhenStrategyMismatch = 150;
inline constexpr int kLineFuturesStrategyMismatch = 185;
inline constexpr int kLineReplyFlagSql = 223;
inline constexpr int kLineReplyFlagFailed = 228;

// Texts of the records.
inline constexpr char kTextShanghaiEntrustDone[] = "JudgeDoEntrust 执行上交所委托 iret = ";
inline constexpr char kTextShenzhenEntrustDone[] = "JudgeDoEntrust 执行深交所委托 iret = ";
inline constexpr char kTextFuturesEntrustDone[] = "JudgeDoEntrust 执行中金所委托 iret = ";
inline constexpr char kTextUnknownMarket[] = "JudgeDoEntrust 传入的市场编号错误，市场编号：";
inline constexpr char kTextStrategyMismatch[] = "使用策略参数传入有误，传入参数为：";

class CContinueProcess final : public CProcessBase {
 public:
  // The base's defaults; the first-step flag is set.
  CContinueProcess();
  CContinueProcess(const CContinueProcess&) = delete;
  CContinueProcess& operator=(const CContinueProcess&) = delete;

  // Shenzhen combined orders: CPriceModify for run strategy 2, CRatioModify
  // for 3.  Any other run strategy: ERROR record kTextStrategyMismatch +
  // iRunStrategy (line 150) and kResultFailed.
  int GetSzCombiEntrustInParam(std::list<hostapi::IMessage*>* requests) override;
  // Financial futures combined order: 2 and 3 as above, 4
  // CInqryRespRatioModify; otherwise the same ERROR record (line 185) and
  // kResultFailed.
  int GetSiCombiEntrustInParam(hostapi::IMessage* request) override;
  // Shanghai order: 2 and 3 as for Shenzhen; otherwise the same ERROR
  // record (line 123) and kResultFailed.
  int GetEntrustInParam(hostapi::IMessage* request) override;
  // Initialises all three strategies, whatever the run strategy: each gets
  // its parameter text (szPriceModifyParam, szRatioModifyParam,
  // szRespRatioModifyParam), the base parameters and the host objects, then
  // parses its parameters.  Returns 0.  REQUIRES: linked.
  int InitStrategy() override;

  // The order step.  0 when the order interval has not passed; otherwise
  // the result of the market's order operation, after which the current
  // time becomes the last order time; kResultFailed for a market other
  // than "1", "2" and "7" (last order time unchanged).  From the second due
  // step on, each due step first tells the operator "委托下达".
  // REQUIRES: linked (SetHostObjects).
  int JudgeDoEntrust();

  // The revoke step.  0 when the revoke timer is not due; otherwise the
  // result of the market's cancel operation (0 for any other market), and
  // the revoke timer is advanced.  While the run strategy's risk rules
  // hold the scheme stopped, every step cancels all of the scheme's live
  // orders, whatever their age, and leaves the timer.  REQUIRES: linked.
  int JudgeDoRevoke();

  // Marks the answered quote requests of the last order step in the
  // database: UpdateReplyFlag(QuoteRequestIndex()).  The keys the reply
  // handling recorded are the 1-based rows of the packed "EntrustDetail"
  // dataset, which the quote-request strategy numbered as it packed them.
  void UpdateReplyFlag();

  // For each answered key of the base (in list order), the entry of
  // `index` under that key; those whose buy and sale amounts both reach
  // iRespMinAmount give their vc_report_code.  The key list is emptied.
  // When codes were found, one block (CSQLDefine::SQL_UpdateReplyFlag)
  // marks their requests answered through the process-wide database client
  // (DEBUG record of the block; ERROR record with the client's message when
  // it fails).  A key without an entry is skipped with a WARN record.
  void UpdateReplyFlag(const EntrustSequenceMap& index);

  // The quote-request strategy's index of its packed futures candidates
  // (row number -> record), valid until its next request building.
  const EntrustSequenceMap& QuoteRequestIndex();

  // The strategies, for inspection.
  CPriceModify& price_modify() { return m_priceModify; }
  CRatioModify& ratio_modify() { return m_ratioModify; }
  CInqryRespRatioModify& resp_ratio_modify() { return m_respRatioModify; }

  // True until the first order step whose interval had passed.
  bool first_step() const { return m_bFirstStep; }

 private:
  // The strategy of the run strategy, or null.
  CStrategyBase* ActiveStrategy();
  // The run strategy's risk rules are told the refusals in a row; true
  // when they hold the scheme stopped.
  void TellRiskOfRefusals();
  bool StoppedByRisk();

  CPriceModify m_priceModify;
  CRatioModify m_ratioModify;
  CInqryRespRatioModify m_respRatioModify;
  bool m_bFirstStep;
};

#endif  // STRATEGYPLUGINS_MARKETMAKER_PROCESS_CONTINUEPROCESS_H_
