// The base of the two order processes of a scheme: the host objects, the
// scheme's base parameters, the two clocks that pace the order flow, and the
// order and cancel operations of the three exchanges.
//
// Both clocks count whole seconds since 1970 (platform::CurrentClock()).
// The order interval measures from the last order time; the revoke timer
// is a first-in first-out list of order times that is never empty, and a
// revoke pass is due once its oldest entry is iRevokeInterval seconds old.
//
// The order and cancel operations of the exchanges (DoEntrust ... DoSiRevoke)
// are not part of this build.  Each of them sends nothing, writes an ERROR
// record naming itself (OperationNotBuilt.h) and returns kResultOk: in the
// design's own terms the operation had nothing to order or cancel
// (kResultNothingToDo, which the operations turn into kResultOk), so an
// order step's result stays harmless and a revoke step never triggers the
// scheme's reset of its option flags.  No revoke-timer entry is added.
#ifndef STRATEGYPLUGINS_MARKETMAKER_PROCESS_PROCESSBASE_H_
#define STRATEGYPLUGINS_MARKETMAKER_PROCESS_PROCESSBASE_H_

#include <cstdint>
#include <list>

#include "hostapi/IMessage.h"
#include "hostapi/IServiceInterface.h"
#include "params/BaseParam.h"

// Markets a scheme can order on (BaseParam::szMarketNo).
inline constexpr char kMarketShanghai[] = "1";
inline constexpr char kMarketShenzhen[] = "2";
inline constexpr char kMarketFutures[] = "7";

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

  // Order operations of the exchanges: "1" Shanghai, "2" Shenzhen combined
  // orders, "7" financial futures combined orders.  Not in this build (see
  // above): each writes its ERROR record and returns kResultOk.
  int DoEntrust();
  int DoSzCombiEntrust();
  int DoSiCombiEntrust();

  // Cancel operations of the exchanges for orders older than
  // iRevokeInterval.  Not in this build: each writes its ERROR record and
  // returns kResultOk.
  int DoRevoke();
  int DoSzRevoke();
  int DoSiRevoke();

  // The clocks and the answered quote-request keys, for the processes and
  // for inspection.
  const std::list<int64_t>& revoke_timer() const { return m_listRevokeTime; }
  int64_t last_entrust_time() const { return m_tLastEntrustTime; }
  const std::list<int>& reply_keys() const { return m_listReplyKey; }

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

  hostapi::IServiceInterface* m_pService;
  int m_iHostHandle;
  BaseParam* m_baseParam;
  int m_iQueryHostHandle;
  std::list<int64_t> m_listRevokeTime;
  int64_t m_tLastEntrustTime;
  std::list<int> m_listReplyKey;
};

#endif  // STRATEGYPLUGINS_MARKETMAKER_PROCESS_PROCESSBASE_H_
