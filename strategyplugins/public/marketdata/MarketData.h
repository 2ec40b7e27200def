// CMarketData: the market data of one strategy's options, fetched from the
// service "HQTRAN_BATCH" and kept by report code until the next refresh.
#ifndef STRATEGYPLUGINS_PUBLIC_MARKETDATA_MARKETDATA_H_
#define STRATEGYPLUGINS_PUBLIC_MARKETDATA_MARKETDATA_H_

#include <map>
#include <string>

#include "marketdata/QuoteRecord.h"
#include "marketdata/QuoteReplyReader.h"

class CTuxedoClient;

class CMarketData {
 public:
  // Calls through the process-wide service client (GetTuxedoClient, taken
  // at the first refresh).
  CMarketData();
  // Calls through `client` (not owned), which must outlive this object.
  explicit CMarketData(CTuxedoClient* client);
  CMarketData(const CMarketData&) = delete;
  CMarketData& operator=(const CMarketData&) = delete;

  // Drops every quote held, then asks the service for `options` (report
  // code -> market number) and keeps a QuoteRecord per row of the reply.
  // Returns 0, or -1 (logged) when the request could not be made, the
  // call failed or the reply was rejected; the quotes then stay empty.
  int GetMarketData(const std::map<std::string, std::string>& options);

  // The quote of `report_code`, or nullptr.  Valid until the next
  // GetMarketData.
  const QuoteRecord* FindQuote(const std::string& report_code) const;

  // Every quote held, by report code.
  const QuoteMap& quotes() const { return m_mapQuote; }

  // Why the last refresh failed, in words for the operator (the service
  // client's error text, or what was wrong with the request or the reply);
  // empty after a refresh that succeeded.
  const std::string& failure() const { return m_failure; }

 private:
  // The service client in use.
  CTuxedoClient* Client();
  // Drops every quote held (their nodes kept), keeps `cause` as the
  // failure and returns -1.
  int Fail(const std::string& cause);

  CTuxedoClient* m_client;
  QuoteMap m_mapQuote;
  // The last request text and the nodes of the records dropped: both kept
  // so that their memory serves the next refresh.
  std::string m_request;
  QuoteNodes m_spareNodes;
  std::string m_failure;
};

#endif  // STRATEGYPLUGINS_PUBLIC_MARKETDATA_MARKETDATA_H_
