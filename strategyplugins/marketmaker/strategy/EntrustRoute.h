// What the strategy base knows of each exchange's orders, one record per
// market: its entrust list, whether the arbitrage guards work on it, how
// its request is built and the DEBUG and ERROR texts of the builder.
// CStrategyBase::RouteOfMarket finds the record of a market.
#ifndef STRATEGYPLUGINS_MARKETMAKER_STRATEGY_ENTRUSTROUTE_H_
#define STRATEGYPLUGINS_MARKETMAKER_STRATEGY_ENTRUSTROUTE_H_

#include "hostapi/IMessage.h"
#include "params/BaseParam.h"
#include "strategy/StrategyRecords.h"

class CStrategyBase;

struct EntrustRoute {
  const char* marketNo;  // c_market_no
  // The market's entrust list; AddCandidate puts an option of the market
  // there.
  EntrustInfoMap CStrategyBase::*list;
  // The list the parity and box guards of a scheme of this market work on
  // (revalidated after them), and whether calls and puts are matched into
  // pairs on it.  A financial futures scheme's guards see the Shanghai
  // list, where its own options never go, and match no pair.
  EntrustInfoMap CStrategyBase::*guardList;
  bool matchesPairs;
  // The one request carrying every valid candidate is started by `begin`
  // with the candidates' count and given each valid candidate's rows by
  // `putRows`.  Null for Shenzhen, whose orders go one message object per
  // option (PackSzEntrust).
  void (*begin)(hostapi::IMessage* request, const BaseParam& param, int entrustCount);
  void (*putRows)(hostapi::IMessage* request, const BaseParam& param,
                  const EntrustInfo& entrust);
  // Under run strategy 4 the packed rows are numbered, 1, 2, 3 ..., in
  // m_mapSiSeqEntrust (financial futures: the order reply echoes the row).
  bool numbersRows;
  // DEBUG records of the builder: before GetInfo, before
  // PrepareEntrustList, before packing (null: none).
  const char* infoTrace;
  const char* entrustTrace;
  const char* packTrace;
  // The packing step's name in its ERROR record of a missing message
  // object, and the ERROR text of an empty list.
  const char* packOperation;
  const char* listEmptyText;
};

#endif  // STRATEGYPLUGINS_MARKETMAKER_STRATEGY_ENTRUSTROUTE_H_
