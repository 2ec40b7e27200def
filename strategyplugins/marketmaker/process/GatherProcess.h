// The order process of a scheme whose run strategy is the gather strategy
// (1): fixed ratios around a reference price, ordered whenever the order
// interval allows or only once per scheme start (GatherParam::EntrustModel).
// It writes no records or event-log messages of its own, never records the
// time of its order steps and never advances the revoke timer.
//
// It holds its strategy, CGatherStrategy, by value; the request operations
// forward to it whatever the run strategy is.
#ifndef STRATEGYPLUGINS_MARKETMAKER_PROCESS_GATHERPROCESS_H_
#define STRATEGYPLUGINS_MARKETMAKER_PROCESS_GATHERPROCESS_H_

#include <list>
#include <memory>

#include "hostapi/IMessage.h"
#include "process/ProcessBase.h"
#include "strategy/GatherParam.h"
#include "strategy/GatherStrategy.h"

class CGatherProcess final : public CProcessBase {
 public:
  // The base's defaults, a zero-filled GatherParam, the ordered flag false.
  CGatherProcess();
  CGatherProcess(const CGatherProcess&) = delete;
  CGatherProcess& operator=(const CGatherProcess&) = delete;

  // The request operations forward to the gather strategy's operation of
  // the same name and return its result unchanged.
  int GetSzCombiEntrustInParam(std::list<hostapi::IMessage*>* requests) override;
  int GetSiCombiEntrustInParam(hostapi::IMessage* request) override;
  int GetEntrustInParam(hostapi::IMessage* request) override;
  // Reads the GatherParam from szGatherParam (BuyRatio and SaleRatio given
  // in percent, stored as fractions), initialises the strategy with
  // szGatherParam, the base parameters and the host objects, and hands it
  // the GatherParam (which stays owned here).  Returns 0.  REQUIRES: linked.
  int InitStrategy() override;

  // The order step.  0 when EntrustModel does not allow an order (never, or
  // once and done already) or the order interval has not passed; otherwise
  // the result of the market's order operation, and the ordered flag is
  // set; kResultFailed for a market other than "1", "2" and "7" (flag
  // unchanged).  REQUIRES: linked.
  int JudgeDoEntrust();

  // The revoke step.  0 when the revoke timer is not due or a cancel
  // operation ran (its result is ignored); kResultFailed for a market other
  // than "1", "2" and "7".  REQUIRES: linked.
  int JudgeDoRevoke();

  const GatherParam& gather_param() const { return *m_pGatherParam; }
  // True once an order step reached an exchange's order operation.
  bool entrusted() const { return m_bEntrusted; }
  CGatherStrategy& strategy() { return m_gatherStrategy; }

 private:
  bool m_bEntrusted;
  std::unique_ptr<GatherParam> m_pGatherParam;
  CGatherStrategy m_gatherStrategy;
};

#endif  // STRATEGYPLUGINS_MARKETMAKER_PROCESS_GATHERPROCESS_H_
