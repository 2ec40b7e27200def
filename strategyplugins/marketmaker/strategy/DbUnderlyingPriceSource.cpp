/*
 * Finds an option's underlying code and then that underlying's last price, through two maps with
 * different lifetimes. Codes stay across cycles until another scheme's codes are loaded, while
 * prices are dropped at every StartCycle. Before the first StartCycle both maps are bypassed and
 * each call queries the database.
 */
#include "strategy/DbUnderlyingPriceSource.h"

#include "common/ResultCodes.h"
#include "dbclient/RunQuery.h"
#include "log/Logging.h"
#include "recordset/RecordSet.h"
#include "sql/SQLDefine.h"
#include "strategy/StrategyColumns.h"

namespace {

// Leads the DEBUG record of each statement.
const char kTargetPriceTrace[] = " GetTargetPrice:";
const char kTargetCodeTrace[] = " GetTargetCode:";

// The price read when a lookup failed.
constexpr double kFailedPrice = -1.0;

}  // namespace

CDbUnderlyingPriceSource::CDbUnderlyingPriceSource(const int* queryHandle)
    : m_pQueryHandle(queryHandle) {}

void CDbUnderlyingPriceSource::StartCycle(const std::string& schemeId) {
  m_bInCycle = true;
  m_mapCyclePrice.clear();
  if (!m_szLoadedScheme.empty() && m_szLoadedScheme == schemeId) return;
  std::string sql;
  if (!CSQLDefine::SQL_GetSchemeTargetCodes(schemeId, &sql)) return;
  CRecordSet rs;
  if (RunQuery(&rs, m_pQueryHandle, sql) != kResultOk) return;
  // The old codes are dropped only once the query has succeeded, which also drops codes added one
  // by one by TargetCodeOf.
  m_mapTargetCode.clear();
  for (; rs.IsValidRow(); rs.Next()) {
    m_mapTargetCode[CRecordSet::AsString(rs.FieldByName(strategycol::kColInterCode))] =
        CRecordSet::AsString(rs.FieldByName(strategycol::kColTargetCode));
  }
  // Recorded last, so that either early return above leaves the previous id in place and the next
  // cycle tries the load again.
  m_szLoadedScheme = schemeId;
}

int CDbUnderlyingPriceSource::GetUnderlyingPrice(const std::string& optionCode, double* price) {
  std::string targetCode;
  if (TargetCodeOf(optionCode, &targetCode) != kResultOk) {
    *price = kFailedPrice;
    return kResultFailed;
  }
  // An option without an underlying is a success with price 0, so callers must use the result, not
  // the price, to detect failure.
  if (targetCode.empty()) {
    *price = 0.0;
    return kResultOk;
  }
  return LastPriceOf(targetCode, price);
}

int CDbUnderlyingPriceSource::TargetCodeOf(const std::string& optionCode,
                                           std::string* targetCode) {
  if (m_bInCycle) {
    const auto known = m_mapTargetCode.find(optionCode);
    if (known != m_mapTargetCode.end()) {
      *targetCode = known->second;
      return kResultOk;
    }
  }
  if (QueryTargetCode(m_pQueryHandle, optionCode, targetCode) != kResultOk) return kResultFailed;
  // An empty code is stored too, so an option without a row is not queried again on each call; a
  // failed query is not stored and is retried at the next call.
  if (m_bInCycle) m_mapTargetCode[optionCode] = *targetCode;
  return kResultOk;
}

int CDbUnderlyingPriceSource::LastPriceOf(const std::string& targetCode, double* price) {
  if (!m_bInCycle) return QueryLastPrice(m_pQueryHandle, targetCode, price);
  const auto read = m_mapCyclePrice.find(targetCode);
  if (read != m_mapCyclePrice.end()) {
    *price = read->second.price;
    return read->second.result;
  }
  const int result = QueryLastPrice(m_pQueryHandle, targetCode, price);
  // Failures are stored with their price of -1, so a second option on the same underlying gets the
  // same answer in this cycle without another query. This relies on QueryLastPrice setting the
  // price on both of its paths.
  m_mapCyclePrice[targetCode] = PriceRead{result, *price};
  return result;
}

int CDbUnderlyingPriceSource::QueryTargetCode(const int* queryHandle,
                                              const std::string& optionCode,
                                              std::string* targetCode) {
  const std::string sql = CSQLDefine::SQL_GetTargetCode(optionCode);
  LOG_DEBUG << kTargetCodeTrace << sql;
  CRecordSet rs;
  // Cleared before the query, so neither a failure nor a missing row leaves the caller's earlier
  // text in place.
  targetCode->clear();
  if (RunQuery(&rs, queryHandle, sql) != kResultOk) return kResultFailed;
  if (rs.IsValidRow()) *targetCode = CRecordSet::AsString(rs.FieldByName(strategycol::kColTargetCode));
  return kResultOk;
}

int CDbUnderlyingPriceSource::QueryLastPrice(const int* queryHandle, const std::string& code,
                                             double* price) {
  const std::string sql = CSQLDefine::SQL_GetTargetPrice(code);
  LOG_DEBUG << kTargetPriceTrace << sql;
  CRecordSet rs;
  if (RunQuery(&rs, queryHandle, sql) != kResultOk) {
    *price = kFailedPrice;
    return kResultFailed;
  }
  *price = rs.IsValidRow() ? CRecordSet::AsDouble(rs.FieldByName(strategycol::kColLastPrice)) : 0.0;
  return kResultOk;
}
