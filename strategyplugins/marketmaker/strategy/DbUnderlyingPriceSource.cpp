/*
 * Finds an option's underlying price in two dependent steps: the first query yields the
 * underlying's code, which the second uses to read the last price. A failed query and a missing
 * row stay distinct, as failure gives -1 in both result and price, while absence gives success
 * with price 0.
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

int CDbUnderlyingPriceSource::GetUnderlyingPrice(const std::string& optionCode, double* price) {
  std::string targetCode;
  // The price is set on this path too, so the caller does not keep a stale value.
  if (QueryTargetCode(m_pQueryHandle, optionCode, &targetCode) != kResultOk) {
    *price = kFailedPrice;
    return kResultFailed;
  }
  // An option without a row and one with an empty code both arrive here, and the second query is
  // skipped.
  if (targetCode.empty()) {
    *price = 0.0;
    return kResultOk;
  }
  return QueryLastPrice(m_pQueryHandle, targetCode, price);
}

int CDbUnderlyingPriceSource::QueryTargetCode(const int* queryHandle,
                                              const std::string& optionCode,
                                              std::string* targetCode) {
  const std::string sql = CSQLDefine::SQL_GetTargetCode(optionCode);
  LOG_DEBUG << kTargetCodeTrace << sql;
  CRecordSet rs;
  // Cleared before the query, so that a failure or a missing row leaves no code from an earlier
  // call.
  targetCode->clear();
  if (RunQuery(&rs, queryHandle, sql) != kResultOk) return kResultFailed;
  // Only the current row after the query is read; further rows would be ignored.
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
  // Success alone does not prove a price was found: a caller must also treat 0 as no price.
  return kResultOk;
}
