// The loading steps of CStrategyBase::GetInfo: the scheme's options, quote
// flags and positions from the trading database, the market data, and the
// theoretical prices from the host's pricing service.
#include <cstdint>
#include <map>
#include <string>

#include "hostapi/HostMessagePair.h"
#include "common/ResultCodes.h"
#include "dbclient/RunQuery.h"
#include "eventlog/EventLogMessages.h"
#include "eventlog/EventLogTexts.h"
#include "eventlog/PublicFunc.h"
#include "hostapi/HostFunctions.h"
#include "log/Logging.h"
#include "platform/clock.h"
#include "recordset/RecordSet.h"
#include "sql/SQLDefine.h"
#include "strategy/StrategyBase.h"
#include "strategy/StrategyCodes.h"
#include "strategy/StrategyColumns.h"

namespace {

std::string Text(CRecordSet* rs, const char* column) {
  return CRecordSet::AsString(rs->FieldByName(column));
}
int Integer(CRecordSet* rs, const char* column) {
  return CRecordSet::AsInt(rs->FieldByName(column));
}
double Number(CRecordSet* rs, const char* column) {
  return CRecordSet::AsDouble(rs->FieldByName(column));
}

}  // namespace

// Must run before LoadMarketData and LoadTheoryPrice, which take their list of options from the
// two maps filled here. When the query fails, both maps keep what they held before.
int CStrategyBase::LoadOptionInfo() {
  std::string sql;
  // Run strategy 4 takes its options from the quote requests; 1, 2, 3 and other values take the
  // scheme's options. FillOptionInfo reads the same columns from either result, so both statements
  // have to supply all of them.
  const bool built = m_baseParam->iRunStrategy == kRunStrategyAnswerRequests
                         ? CSQLDefine::SQL_GetRequestQuote(m_baseParam->szSchemaId, &sql)
                         : CSQLDefine::SQL_GetOptionInfo(m_baseParam->szSchemaId, &sql);
  CRecordSet rs;
  // A statement that could not be built is never run; both failures are reported alike and end as
  // kResultFailed, whatever code RunQuery gave.
  if (!built || RunQuery(&rs, &m_iQueryHandle, sql) != kResultOk) {
    ReportQueryError(kTextOptionQueryError);
    return kResultFailed;
  }
  FillOptionInfo(&rs);
  return kResultOk;
}

void CStrategyBase::FillOptionInfo(CRecordSet* rs) {
  m_mapOptionInfo.clear();
  m_mapReportMarket.clear();
  for (; rs->IsValidRow(); rs->Next()) {
    OptionInfo option;
    option.vc_inter_code = Text(rs, strategycol::kColInterCode);
    option.vc_report_code = Text(rs, strategycol::kColReportCode);
    option.c_market_no = Text(rs, strategycol::kColMarketNo);
    option.c_stock_type = Text(rs, strategycol::kColStockType);
    option.c_month_type = Text(rs, strategycol::kColMonthType);
    option.en_uplimited_price = Number(rs, strategycol::kColUpLimitedPrice);
    option.en_downlimited_price = Number(rs, strategycol::kColDownLimitedPrice);
    option.en_exercise_price = Number(rs, strategycol::kColExercisePrice);
    option.c_warrant_type = Text(rs, strategycol::kColWarrantType);
    // Keyed by report code, unlike the option map, because this is the form handed to the quote
    // source. If two rows share a report code, the later market number wins.
    m_mapReportMarket[option.vc_report_code] = option.c_market_no;
    // The key is a separate copy, since the record's own strings are moved into the map. A
    // repeated code replaces the earlier record.
    const std::string key = option.vc_inter_code;
    m_mapOptionInfo[key] = std::move(option);
  }
}

// Writes no log record and reports nothing itself: the caller learns of a failure only from the
// result. The old flags survive a failure, because the map is cleared only in FillQuoteList.
int CStrategyBase::LoadQuoteList() {
  std::string sql;
  if (!CSQLDefine::SQL_GetQuoteList(m_baseParam->szSchemaId, &sql)) return kResultFailed;
  CRecordSet rs;
  if (RunQuery(&rs, &m_iQueryHandle, sql) != kResultOk) return kResultFailed;
  FillQuoteList(&rs);
  return kResultOk;
}

void CStrategyBase::FillQuoteList(CRecordSet* rs) {
  m_mapQuoteList.clear();
  for (; rs->IsValidRow(); rs->Next()) {
    m_mapQuoteList[Text(rs, strategycol::kColInterCode)] = Text(rs, strategycol::kColQuoteNow);
  }
}

int CStrategyBase::LoadPosition() {
  // Cleared before the query, so a failed load leaves no positions rather than those of an earlier
  // round. LoadOptionInfo and LoadQuoteList behave the other way and keep their old maps.
  m_mapPosition.clear();
  std::string sql;
  CRecordSet rs;
  if (!CSQLDefine::SQL_GetOptionUnitEx(m_baseParam->szCombiId, m_baseParam->szSchemaId, &sql) ||
      RunQuery(&rs, &m_iQueryHandle, sql) != kResultOk) {
    WriteLogEx(m_iHostHandle, hostapi::kEventFailure, kTitleQueryFailed,
               kTextPositionQueryFailed, m_baseParam->szSchemaId);
    return kResultFailed;
  }
  FillPosition(&rs);
  return kResultOk;
}

void CStrategyBase::FillPosition(CRecordSet* rs) {
  m_mapPosition.clear();
  for (; rs->IsValidRow(); rs->Next()) {
    PositionInfo position;
    position.vc_inter_code = Text(rs, strategycol::kColInterCode);
    position.l_long_current_amount = Integer(rs, strategycol::kColLongCurrentAmount);
    position.l_short_current_amount = Integer(rs, strategycol::kColShortCurrentAmount);
    position.l_long_enable_amount = Integer(rs, strategycol::kColLongEnableAmount);
    position.l_short_enable_amount = Integer(rs, strategycol::kColShortEnableAmount);
    const std::string key = position.vc_inter_code;
    m_mapPosition[key] = std::move(position);
  }
}

int CStrategyBase::LoadMarketData() {
  if (m_pQuoteSource == nullptr) return kResultFailed;
  const std::map<std::string, std::string> options = m_mapReportMarket;
  const int result = m_pQuoteSource->Refresh(options) == kResultOk ? kResultOk : kResultFailed;
  // Asking for no option says nothing of the feed (the service answers no
  // row, which is refused): only a refresh of some options is watched.
  if (!options.empty()) ReportMarketData(result);
  return result;
}

void CStrategyBase::ReportMarketData(int result) {
  const std::uint32_t now = platform::CurrentClock()->TickCount();
  const MarketDataNotice notice =
      result == kResultOk ? m_marketDataWatch.Succeeded(now)
                          : m_marketDataWatch.Failed(m_pQuoteSource->FailureCause(), now);
  switch (notice.kind) {
    case MarketDataNotice::kNone:
      return;
    case MarketDataNotice::kFailing:
      WriteLogEx(m_iHostHandle, hostapi::kEventFailure, kTitleMarketDataFailed,
                 MarketDataFailingText(notice.cause), m_baseParam->szSchemaId);
      return;
    case MarketDataNotice::kStillFailing:
      WriteLogEx(m_iHostHandle, hostapi::kEventFailure, kTitleMarketDataFailed,
                 MarketDataStillFailingText(notice.outageSeconds, notice.cause),
                 m_baseParam->szSchemaId);
      return;
    case MarketDataNotice::kBack:
      WriteLogEx(m_iHostHandle, hostapi::kEventSuccess, kTitleMarketDataBack,
                 MarketDataBackText(notice.outageSeconds), m_baseParam->szSchemaId);
      return;
  }
}

void CStrategyBase::MarkMarketDataFailing() {
  m_marketDataWatch.MarkFailing(platform::CurrentClock()->TickCount());
}

int CStrategyBase::LoadTheoryPrice() {
  if (m_pService == nullptr) {
    if (m_mapOptionInfo.empty()) return kResultOk;
    WriteLogEx(m_iHostHandle, hostapi::kEventFailure, kTitlePricingServiceFailed,
               kTextPricingServiceFailed, m_baseParam->szSchemaId);
    return kResultFailed;
  }
  // Both messages are released when `messages` goes, on every path.
  HostMessagePair messages(m_pService);
  if (m_mapOptionInfo.empty()) return kResultOk;
  hostapi::IMessage* request = messages.request();
  hostapi::IMessage* reply = messages.reply();
  int result = kResultFailed;
  if (messages.ok()) {
    request->StartRequest();
    request->DeclareColumn(strategycol::kFieldRiskType, hostapi::kColumnInteger, strategycol::kFieldWidth, strategycol::kFieldScale);
    request->DeclareColumn(strategycol::kFieldInterCode, hostapi::kColumnText, strategycol::kFieldWidth, strategycol::kFieldScale);
    for (const auto& entry : m_mapOptionInfo) {
      request->PutInteger(strategycol::kRiskTypeAll);
      request->PutText(entry.first.c_str());
    }
    request->FinishRequest();
    result = m_pService->InvokeService(request, reply, hostapi::kFunctionTheoreticalPrice,
                                       hostapi::kTimeoutTheoreticalPriceMs);
  }
  hostapi::IReplyReader* reader = result == kResultOk ? reply->OpenReply() : nullptr;
  if (reader == nullptr) {
    WriteLogEx(m_iHostHandle, hostapi::kEventFailure, kTitlePricingServiceFailed,
               kTextPricingServiceFailed, m_baseParam->szSchemaId);
    return kResultFailed;
  }
  FillTheoryPrice(reader);
  return kResultOk;
}

void CStrategyBase::FillTheoryPrice(hostapi::IReplyReader* reader) {
  m_mapTheoryPrice.clear();
  while (reader->AtEnd() == 0) {
    TheoryPriceInfo info;
    const char* code = reader->ReadText(strategycol::kColInterCode);
    // A std::string must not be built from a null pointer, so a missing code becomes an empty one.
    // Such rows share the empty key, and the last of them stays.
    info.vc_inter_code = code != nullptr ? code : "";
    info.en_delta = reader->ReadDouble(strategycol::kColDelta);
    info.en_gamma = reader->ReadDouble(strategycol::kColGamma);
    info.en_theta = reader->ReadDouble(strategycol::kColTheta);
    info.en_vega = reader->ReadDouble(strategycol::kColVega);
    info.en_rho = reader->ReadDouble(strategycol::kColRho);
    info.en_theory_price = reader->ReadDouble(strategycol::kColTheoryPrice);
    info.en_vol = reader->ReadDouble(strategycol::kColVol);
    const std::string key = info.vc_inter_code;
    m_mapTheoryPrice[key] = std::move(info);
    // The loop ends only through this step: AtEnd is tested again after each move to the next row.
    reader->NextRow();
  }
}
