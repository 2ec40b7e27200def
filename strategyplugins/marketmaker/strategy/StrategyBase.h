// CStrategyBase: the abstract base of the quoting strategies.  For one
// scheme it keeps the options to quote, their market and theoretical
// prices, the scheme's positions and one order candidate per option in an
// entrust list per exchange; it prices the candidates (ValidatePrice and
// its helpers) and guards them against put-call parity and box arbitrage.
//
// Used only by the host thread that runs the scheme's cycle; nothing is
// locked.  Strategies are held by value by their process and are never
// deleted through this class.
#ifndef STRATEGYPLUGINS_MARKETMAKER_STRATEGY_STRATEGYBASE_H_
#define STRATEGYPLUGINS_MARKETMAKER_STRATEGY_STRATEGYBASE_H_

#include <list>
#include <string>

#include "hostapi/IReplyReader.h"
#include "hostapi/IServiceInterface.h"
#include "params/BaseParam.h"
#include "strategy/EntrustRoute.h"
#include "strategy/MarketDataWatch.h"
#include "strategy/QuoteSource.h"
#include "strategy/StrategyRecords.h"
#include "strategy/UnderlyingPriceSource.h"

class CRecordSet;
class CRiskControl;
class CMarketDataQuoteSource;
class CDbUnderlyingPriceSource;

class CStrategyBase {
 public:
  // Empty maps; nothing linked until Init.
  CStrategyBase();
  CStrategyBase(const CStrategyBase&) = delete;
  CStrategyBase& operator=(const CStrategyBase&) = delete;

  // The strategy's own operations, in this slot order.
  // Writes the buy and the sale quote of option `code` (both, before any
  // failure).  0, or -1 when the option is not in m_mapOptionInfo.
  virtual int CalcQuotePrice(double& dBuyPrice, double& dSalePrice, const std::string& code) = 0;
  // Chooses the two directions of option `code`.  Returns 0.
  virtual int GetEntrustDirection(std::string& szBuyDirection, std::string& szSaleDirection,
                                  const std::string& code) = 0;
  // The cycle's step: builds and prices the entrust lists.  Returns 0.
  virtual int PrepareEntrustList() = 0;

  // Keeps the strategy's parameter text, the base parameters (not owned),
  // the host's service interface (not owned, may be null) and the task's
  // host handle (also as the query handle), and creates the market data and
  // the database lookup of underlying prices.  Called once, right after
  // construction.  REQUIRES: baseParam.
  void Init(const std::string& paramText, BaseParam* baseParam,
            hostapi::IServiceInterface* service, int hostHandle);

  // Market data failing from now on, already told to the operator (the
  // Tuxedo join of the scheme's start failed): the next refreshes repeat it
  // or tell its return.
  void MarkMarketDataFailing();

  // Replaces the source of market quotes / of underlying prices (not
  // owned; null restores the strategy's own).  REQUIRES: Init.
  void SetQuoteSource(IQuoteSource* source);
  void SetUnderlyingPriceSource(IUnderlyingPriceSource* source);

  // Refreshes options, quote list, positions, market data and theoretical
  // prices, stopping at the first failure.  0, or -1.  An empty option set
  // is told to the operator and returns 0 without the later steps.
  int GetInfo();

  // The steps of GetInfo; each returns 0 or -1 (reported).  On failure the
  // options, the quote list and the theoretical prices keep their previous
  // contents; the positions are empty.  LoadMarketData tells the operator
  // when the scheme's market data starts failing, at a bounded rate while
  // it goes on failing, and when it is back (CMarketDataWatch).
  int LoadOptionInfo();
  int LoadQuoteList();
  int LoadPosition();
  int LoadMarketData();
  int LoadTheoryPrice();

  // The second halves of the loading steps: replace the map with the rows
  // of a statement's result (from the cursor on) or of the pricing
  // service's reply (REQUIRES: reader).
  void FillOptionInfo(CRecordSet* rs);
  void FillQuoteList(CRecordSet* rs);
  void FillPosition(CRecordSet* rs);
  void FillTheoryPrice(hostapi::IReplyReader* reader);

  // Price `kind` (1-5 book level, 6 theoretical, 7 previous close, 8 last)
  // of option `code` on `side` (0/1 bid, 2/3 ask).  0 for an unknown
  // option, kind or side; -1 (told to the operator) when the option has no
  // quote.
  double GetPrice(const std::string& code, int kind, int side);

  // The fallback reference price: type 1 theoretical price, else previous
  // close; type 2 the reverse; any other type 0.
  double GetRefPrice(const std::string& code, int refType);

  // The quantity a buy (type 1, short enable) or a sale (type 3, long
  // enable) of `code` can close now, 0 otherwise.  Returns 0.
  int GetEnableAmount(const std::string& code, int type, int& amount);

  // True when GetEnableAmount(code, type) covers `amount`.
  bool CanClose(int amount, const std::string& code, int type);

  // Empties the three entrust lists and the sequence map.
  void ClearEntrustLists();

  // Refreshes market data and theoretical prices (failures ignored), then
  // writes CalcQuotePrice's quotes into every record of the Shanghai,
  // Shenzhen and futures lists.  Returns 0.
  int RefreshPrices();
  // Writes GetEntrustDirection's directions ("V"/"X" before the call) into
  // every record of the three lists.  Returns 0.
  int RefreshDirections();

  // Order requests (EntrustRequest.cpp).  Each refreshes the market
  // information (GetInfo), lets the strategy build its entrust lists
  // (PrepareEntrustList) and packs the valid candidates of its exchange
  // (EntrustInfo::IsEntrustValid).  0 when packed; 100 when there is
  // nothing to order; otherwise the failing step's result, passed on
  // unchanged, with nothing packed.
  // Shanghai: every candidate of m_mapShEntrust as a buy and a sale order
  // in `request`, an empty message object of the caller's.
  int GetEntrustInParam(hostapi::IMessage* request);
  // Shenzhen: one new message object per valid candidate of
  // m_mapSzEntrust, appended to `requests`; the caller releases every
  // object of the list, whatever the result.  0 also when no candidate was
  // valid (the list stays empty).
  int GetSzCombiEntrustInParam(std::list<hostapi::IMessage*>* requests);
  // Financial futures: every candidate of m_mapSiEntrust as one combined
  // order in `request`, as GetEntrustInParam.  Under run strategy 4 the
  // packed candidates are numbered 1, 2, 3 ... in m_mapSiSeqEntrust as they
  // are packed: key k is the k-th row of "EntrustDetail", the key the
  // order reply echoes.
  int GetSiCombiEntrustInParam(hostapi::IMessage* request);

  // The packing steps of the three requests, on the entrust lists as they
  // stand.  An invalid candidate is left out (Shanghai and futures: with a
  // warning to the operator).  100 when the list is empty (nothing packed)
  // or, for Shanghai and futures, when no candidate was valid (the request
  // is packed but not to be sent); -1 for a null request or list, or when
  // the host gives no message object.
  int PackShEntrust(hostapi::IMessage* request);
  int PackSzEntrust(std::list<hostapi::IMessage*>* requests);
  int PackSiEntrust(hostapi::IMessage* request);

  // The entrust list of `market` ("1" Shanghai, "2" Shenzhen, "7"
  // financial futures), or null for any other market: the one rule that
  // picks a list from a market.
  EntrustInfoMap* EntrustListOfMarket(const std::string& market);

  // Quote pricing.
  // Clamps the quotes of `code` to the limit prices, uncrosses them, caps
  // their spread and puts them on the grid.  0, or -1 with both untouched
  // when the option is unknown.
  int ValidatePrice(double& dSalePrice, double& dBuyPrice, const std::string& code);
  // Moves the buy up and the sale down to the price grid of `code`; a pair
  // left equal or crossed is reopened by one tick, below the limit-up
  // price.  0, or -1 when the option is unknown.
  int GetPriceByInterval(const std::string& code, double& dBuyPrice, double& dSalePrice);
  // The maximum spread of month type `monthType` at price `price`; 0 for an
  // unknown month type or a band missing from the table.
  double GetMaxSpread(const std::string& monthType, double price);
  // Keeps the buy 3 ticks below the best ask and the sale 3 ticks above the
  // best bid when they would reach them.
  void PreventExecution(double& dBuyPrice, double& dSalePrice, const std::string& code);

  // Arbitrage guards.
  // Pairs each call of the scheme's entrust list with the last put of the
  // same month type and strike.  Returns 0.
  int MatchCallToPutList();
  // Runs the parity guard, and the box guard when there are 2 pairs or
  // more, on the scheme's entrust list.
  void GuardArbitrage();
  // Moves the paired puts' quotes off put-call parity with the underlying's
  // price (pairs without a usable price are left alone), then revalidates
  // every record of `list`.
  void PreventParityArbitrage(EntrustInfoMap& list);
  // Moves the inner puts' quotes off box arbitrage for every ordered
  // combination of two pairs, then revalidates every record of `list`.
  void PreventBoxtypeArbitrage(EntrustInfoMap& list);
  // en_last_price of the security `code` in tstockinfo: 0 when no row, -1
  // (told to the operator) when the query failed.
  double GetTargetPrice(const std::string& code);

  // The records, for the derived strategies, the request builders and
  // inspection.
  OptionInfoMap& option_info() { return m_mapOptionInfo; }
  CodeTextMap& report_market() { return m_mapReportMarket; }
  CodeTextMap& quote_list() { return m_mapQuoteList; }
  PositionInfoMap& positions() { return m_mapPosition; }
  TheoryPriceMap& theory_prices() { return m_mapTheoryPrice; }
  EntrustInfoMap& sh_entrust() { return m_mapShEntrust; }
  EntrustInfoMap& sz_entrust() { return m_mapSzEntrust; }
  EntrustInfoMap& si_entrust() { return m_mapSiEntrust; }
  EntrustSequenceMap& si_seq_entrust() { return m_mapSiSeqEntrust; }
  CodeTextMap& call_put() { return m_mapCallPut; }
  // The scheme's risk rules, or null when its parameter text sets none.
  CRiskControl* risk() { return m_pRisk; }

 protected:
  // Deletes the market data, then the records.
  ~CStrategyBase();

  // The option of `code`, or null.
  const OptionInfo* FindOption(const std::string& code) const;
  // The record of `market`'s orders (EntrustRoute.h), or null.
  static const EntrustRoute* RouteOfMarket(const std::string& market);
  // The list the arbitrage guards work on: GuardListOfMarket of the
  // scheme's market (szMarketNo).
  EntrustInfoMap& WorkingList();
  // The guards' list of `market` (its record's guardList; Shanghai's for
  // a market without a record), and whether pairs are matched on it.
  EntrustInfoMap& GuardListOfMarket(const std::string& market);
  static bool MatchesPairs(const std::string& market);
  // Tells the operator that a query failed (title "查询出错").
  void ReportQueryError(const char* text);
  // The event-log entry of a failed underlying-price lookup.
  void ReportUnderlyingPriceFailed();
  // ValidatePrice on every record of `list`, results ignored.
  void RevalidateList(EntrustInfoMap& list);
  // Tells the operator what the watch makes of a refresh's `result`.
  void ReportMarketData(int result);

  std::string m_szParamText;
  hostapi::IServiceInterface* m_pService;
  int m_iHostHandle;
  BaseParam* m_baseParam;
  int m_iQueryHandle;
  CMarketDataQuoteSource* m_pMarketData;
  CodeTextMap m_mapReportMarket;
  OptionInfoMap m_mapOptionInfo;
  EntrustInfoMap m_mapShEntrust;
  EntrustInfoMap m_mapSzEntrust;
  EntrustInfoMap m_mapSiEntrust;
  TheoryPriceMap m_mapTheoryPrice;
  PositionInfoMap m_mapPosition;
  CodeTextMap m_mapQuoteList;
  CodeTextMap m_mapCallPut;
  EntrustSequenceMap m_mapSiSeqEntrust;

 private:
  // The order request of one exchange: refresh, prepare (PrepareEntrust),
  // then pack (PackEntrust).  DEBUG records name `function`, the builder's
  // __PRETTY_FUNCTION__.
  int BuildOrderRequest(const EntrustRoute& route, const char* function,
                        hostapi::IMessage* request);
  int PrepareEntrust(const EntrustRoute& route, const char* function);
  // Packs the route's list into one request (Shanghai, financial futures).
  int PackEntrust(const EntrustRoute& route, hostapi::IMessage* request);
  // Undoes a crossed pair of `option` (buy >= sale) inside the day's
  // limits: a positive sale below the limit-down price is raised to it, and
  // the buy goes one tick (`interval`) below the sale, or, where that would
  // pass the limit-down price, the sale one tick above the buy.
  void UncrossInsideLimits(const OptionInfo& option, double interval, double& dBuyPrice,
                           double& dSalePrice);

  // The risk rules of the steps: each is nothing without risk settings.
  // Skews a priced candidate.
  void SkewForRisk(EntrustInfo& entrust);
  // The request builders' checks: after a failed GetInfo, and of the
  // exchange's built list (false: nothing is to be sent).
  void ObserveFailedInfoForRisk();
  bool AdmitForRisk(EntrustInfoMap& list, const std::string& marketNo);

  CRiskControl* m_pRisk;                        // owned; null without risk settings
  IQuoteSource* m_pQuoteSource;                 // m_pMarketData unless replaced
  CDbUnderlyingPriceSource* m_pDbUnderlying;    // owned
  IUnderlyingPriceSource* m_pUnderlyingSource;  // m_pDbUnderlying unless replaced
  CMarketDataWatch m_marketDataWatch;
};

#endif  // STRATEGYPLUGINS_MARKETMAKER_STRATEGY_STRATEGYBASE_H_
