// The order process of every scheme whose run strategy is not the gather
// strategy: an order batch whenever the order interval has passed, a revoke
// pass whenever the revoke timer is due, and after an order step of the
// quote-request strategy the answered requests marked in the database.
//
// Its strategies (price modifier 2, ratio modifier 3, quote-request answers
// 4) come with the strategy layer and are not part of this build: a
// request operation asked for a strategy it serves writes an ERROR record
// (OperationNotBuilt.h) and fails with kResultFailed.
#ifndef STRATEGYPLUGINS_MARKETMAKER_PROCESS_CONTINUEPROCESS_H_
#define STRATEGYPLUGINS_MARKETMAKER_PROCESS_CONTINUEPROCESS_H_

#include <list>

#include "hostapi/IMessage.h"
#include "process/ProcessBase.h"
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

  // Shenzhen combined orders: served for run strategies 2 and 3.  Any other
  // run strategy: ERROR record kTextStrategyMismatch + iRunStrategy (line
  // 150) and kResultFailed.
  int GetSzCombiEntrustInParam(std::list<hostapi::IMessage*>* requests) override;
  // Financial futures combined order: served for 2, 3 and 4; otherwise the
  // same ERROR record (line 185) and kResultFailed.
  int GetSiCombiEntrustInParam(hostapi::IMessage* request) override;
  // Shanghai order: served for 2 and 3; otherwise the same ERROR record
  // (line 123) and kResultFailed.
  int GetEntrustInParam(hostapi::IMessage* request) override;
  // Initialises the three strategies (none in this build).  Returns 0.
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
  // the revoke timer is advanced.  REQUIRES: linked.
  int JudgeDoRevoke();

  // Marks the answered quote requests of the last order step in the
  // database: UpdateReplyFlag(QuoteRequestIndex()).
  void UpdateReplyFlag();

  // For each answered key of the base (in list order), the entry of
  // `index` under that key; those whose buy and sale amounts both reach
  // iRespMinAmount give their vc_report_code.  The key list is emptied.
  // When codes were found, one block (CSQLDefine::SQL_UpdateReplyFlag)
  // marks their requests answered through the process-wide database client
  // (DEBUG record of the block; ERROR record with the client's message when
  // it fails).  A key without an entry is skipped with a WARN record.
  void UpdateReplyFlag(const EntrustSequenceMap& index);

  // The quote-request strategy's index of its futures entrust list
  // (running number -> record).  That strategy comes with the strategy
  // layer; until then the index is empty.
  const EntrustSequenceMap& QuoteRequestIndex() const;

  // True until the first order step whose interval had passed.
  bool first_step() const { return m_bFirstStep; }

 private:
  bool m_bFirstStep;
};

#endif  // STRATEGYPLUGINS_MARKETMAKER_PROCESS_CONTINUEPROCESS_H_
