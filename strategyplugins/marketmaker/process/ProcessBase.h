// The base of the two order processes of a scheme: the host objects, the
// scheme's base parameters, the two clocks that pace the order flow, and the
// order and cancel operations of the three exchanges with their reply
// handling: one order routine and one cancel routine, each taking the
// exchange's record (process/Exchange.h).
//
// Both clocks count whole seconds since 1970 (platform::CurrentClock()).
// The order interval measures from the last order time; the revoke timer
// is a first-in first-out list of order times that is never empty, and a
// revoke pass is due once its oldest entry is iRevokeInterval seconds old.
//
// Every host message object an operation asks for is released before it
// returns, on every path: the request first, then the reply (TakeBuffer,
// ReleaseBuffer, Destroy).  Outcomes reach the operator through the event
// log (eventlog/EventLogMessages.h), each with the scheme's szSchemaId.
// A call whose reply has no row to read counts as a failed call.  Without
// a service interface, or when the host gives no message object, nothing
// is sent and the operation fails as its call would (with an ERROR record).
#ifndef STRATEGYPLUGINS_MARKETMAKER_PROCESS_PROCESSBASE_H_
#define STRATEGYPLUGINS_MARKETMAKER_PROCESS_PROCESSBASE_H_

#include <cstdint>
#include <list>
#include <string>

#include "hostapi/IMessage.h"
#include "hostapi/IServiceInterface.h"
#include "params/BaseParam.h"
#include "process/Exchange.h"

class CRecordSet;

// Result lines of one order reply that are read and told to the operator
// whatever they hold (an empty one reads as empty fields).  Beyond them an
// order reply is read up to its EntrustCount as long as it holds the
// lines: the first missing one is logged and ends the reading.
inline constexpr int kMaxEntrustResultLines = 10000;

class CProcessBase {
 public:
  // Empty lists, then the current time appended to the revoke timer; the
  // last order time is 0.  The host objects are set later (SetHostObjects).
  CProcessBase();
  CProcessBase(const CProcessBase&) = delete;
  CProcessBase& operator=(const CProcessBase&) = delete;

  // Links the process to the host's service interface (not owned, may be
  // null), the scheme task's host handle (kept twice: for the event log and
  // for queries) and the scheme's base parameters (not owned).  Called by
  // the scheme's load step before InitStrategy.  REQUIRES: baseParam.
  void SetHostObjects(hostapi::IServiceInterface* service, int hostHandle,
                      BaseParam* baseParam);

  // The request operations, in this slot order, each implemented by a
  // process: fill the request(s) of the exchange's order operation.  0
  // built, kResultNothingToDo nothing to order, any other value a failure.
  // The Shenzhen combined orders: one message object per option, appended
  // to *requests.
  virtual int GetSzCombiEntrustInParam(std::list<hostapi::IMessage*>* requests) = 0;
  // The financial futures exchange's combined order request.
  virtual int GetSiCombiEntrustInParam(hostapi::IMessage* request) = 0;
  // The Shanghai order request.
  virtual int GetEntrustInParam(hostapi::IMessage* request) = 0;
  // Initialises the process's strategies; called once, after
  // SetHostObjects.  Returns 0.
  virtual int InitStrategy() = 0;

  // True when an order batch is due: always when iEntrustInterval is 0
  // (nothing logged); otherwise when now - last order time >=
  // iEntrustInterval (a DEBUG record shows both).  REQUIRES: linked.
  bool JudgeEntrustTimeOut();

  // True when a revoke pass is due: never when iRevokeInterval is 0 or the
  // timer is empty; otherwise when now - the oldest entry >=
  // iRevokeInterval.  Writes a DEBUG record of the interval first, and one
  // of the outcome.  REQUIRES: linked.
  bool JudgeRevokeTimeOut();

  // Removes the oldest entry of the revoke timer; when the list would be
  // left empty the current time is appended.
  void AdvanceRevokeTimer();

  // Order operations of the exchanges, each fed by its request operation
  // above.  0 when the orders were sent and accepted, or when there was
  // nothing to order; otherwise the non-zero InvokeService result, -1 for a
  // refused reply, or the request operation's failure, unchanged.  An
  // accepted call appends the current time to the revoke timer.
  // Shanghai, one call of service 5000 carrying every order.
  int DoEntrust();
  // Shenzhen, one call of service 5018 per option (in list order), each
  // with a fresh reply; the requests are released after the last call.  A
  // failed call is reported and the batch goes on.  Each accepted call also
  // becomes the last order time.  "委托成功" is announced once, and only
  // when at least one call was accepted.  0 whenever the requests were
  // built.
  int DoSzCombiEntrust();
  // Financial futures exchange, one call of service 5050 carrying every
  // combined order.
  int DoSiCombiEntrust();

  // Reply handling of the order services.  0 accepted, -1 refused (told to
  // the operator) or no row to read.  The accepted Shanghai reply is
  // announced with "委托成功"; the Shenzhen and futures ones are not.  Each
  // accepted reply goes on with ParseRiskMsg and ParseEntrustDetail.
  int ParseEntrustReply(hostapi::IMessage* reply);
  int ParseSzEntrustReply(hostapi::IMessage* reply);
  int ParseSiEntrustReply(hostapi::IMessage* reply);
  // Logs the reply's risk-control remark (DEBUG).  Returns 0.
  int ParseRiskMsg(hostapi::IMessage* reply);
  // Tells the operator the result of every order line of the reply
  // (EntrustCount lines; past kMaxEntrustResultLines up to the first the
  // reply lacks); under the quote-request strategy the answered keys are
  // refilled from the accepted lines.  Returns 0.
  int ParseEntrustDetail(hostapi::IMessage* reply);

  // Cancel operations of the exchanges for the scheme's orders older than
  // iRevokeInterval seconds, selected by the exchange's time-out statement.
  // 0 when nothing was due for cancelling or the cancel call went through
  // (a refusal is told to the operator and still gives 0); -1 when the
  // time-out query failed, which makes the scheme switch its options off.
  // Shanghai (service 5014): -1 on every other failure too.
  int DoRevoke();
  // Shenzhen (5019) and financial futures (5044): the non-zero
  // InvokeService result when the call fails.
  int DoSzRevoke();
  int DoSiRevoke();

  // Run the exchange's time-out statement and pack its rows, in result
  // order, into `request` (every column text).  0 packed, 100 no timed-out
  // order (request untouched), -1 the query failed (told to the operator).
  // REQUIRES: request.
  int BuildRevokeRequest(hostapi::IMessage* request);
  int BuildSzRevokeRequest(hostapi::IMessage* request);
  int BuildSiRevokeRequest(hostapi::IMessage* request);

  // Tell the operator the outcome of a cancel reply (ErrCode / ErrMsg;
  // the Shenzhen one error_no / error_info).  Return 0.
  int ParseRevokeReply(hostapi::IMessage* reply);
  int ParseSzRevokeReply(hostapi::IMessage* reply);

  // The clocks and the answered quote-request keys, for the processes and
  // for inspection.
  const std::list<int64_t>& revoke_timer() const { return m_listRevokeTime; }
  int64_t last_entrust_time() const { return m_tLastEntrustTime; }
  const std::list<int>& reply_keys() const { return m_listReplyKey; }
  // Order replies refused in a row (0 after an accepted one).
  int refused_in_row() const { return m_iRefusedInRow; }

 protected:
  // Not deleted through the base: processes are held by value.
  ~CProcessBase() = default;

  // Appends the current time to the revoke timer (after a successful order
  // call).
  void AppendRevokeTime();
  // Records the current time as the last order time.
  void StampLastEntrustTime();
  // The current wall-clock time, seconds since 1970.
  static int64_t Now();

 private:
  // The one order routine: the exchange's orders in one call, or in one
  // call per option; DEBUG records name `function`, the Do* operation's
  // __PRETTY_FUNCTION__.
  int PlaceOrders(const Exchange& exchange, const char* function);
  int PlaceOrdersPerOption(const Exchange& exchange, const char* function);
  // One order call and its reply; an accepted one enters the revoke timer.
  int CallOrderService(const Exchange& exchange, const char* function,
                       hostapi::IMessage* request, hostapi::IMessage* reply);
  // Reads the first row of an order reply: a non-zero result column is a
  // refusal, told under the exchange's refusal title and text, and gives
  // -1; an acceptance (told when the exchange announces each reply) goes
  // on with ParseRiskMsg and ParseEntrustDetail.
  int ReadOrderReply(const Exchange& exchange, hostapi::IMessage* reply);
  // The one cancel routine, named in its DEBUG records by `function`.
  int CancelTimedOut(const Exchange& exchange, const char* function);
  // The exchange's time-out statement and its rows packed into `request`.
  int BuildCancelRequest(const Exchange& exchange, hostapi::IMessage* request);
  // Tells the operator of a failed cancel under "撤单失败"; null: nothing.
  void ReportCancelFailed(const char* text);
  // Tells the operator the outcome of a cancel reply.  Returns 0.
  int ReadRevokeReply(hostapi::IMessage* reply, const char* codeColumn,
                      const char* reasonColumn);
  // Runs one service call.  Returns the host's result, or -1 when the call
  // succeeded but `reply` has no row to read (an ERROR record names
  // `operation` and the function).
  int InvokeForReply(hostapi::IMessage* request, hostapi::IMessage* reply, int function,
                     int timeoutMs, const char* operation);
  // Runs the time-out statement `sql` (not built when `built` is false)
  // into `rs`.  0, 100 for no row, -1 (told to the operator) on failure.
  int QueryTimedOutOrders(bool built, const std::string& sql, CRecordSet* rs);
  // Writes one event-log entry with the scheme's id.
  void Report(char eventType, const char* title, const std::string& text);

 protected:
  hostapi::IServiceInterface* m_pService;
  int m_iHostHandle;
  BaseParam* m_baseParam;
  int m_iQueryHostHandle;
  std::list<int64_t> m_listRevokeTime;
  int64_t m_tLastEntrustTime;
  std::list<int> m_listReplyKey;
  int m_iRefusedInRow = 0;
};

#endif  // STRATEGYPLUGINS_MARKETMAKER_PROCESS_PROCESSBASE_H_
