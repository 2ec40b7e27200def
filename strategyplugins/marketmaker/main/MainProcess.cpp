/*
 * Carries one scheme from its start parameters through its repeated cycles. The start text is read
 * first; LoadParam then fetches the packet, copies it into the base parameters, checks the ranges
 * and only then connects the two order processes. Both processes work on the same base parameters,
 * which this object owns. Each Run picks one process by the run strategy, and a failed revoke step
 * switches the scheme's options off in the database.
 */
#include "main/MainProcess.h"

#include "common/ResultCodes.h"
#include "dbclient/QrySQL.h"
#include "eventlog/EventLogMessages.h"
#include "eventlog/EventLogTexts.h"
#include "eventlog/PublicFunc.h"
#include "hostapi/HostFunctions.h"
#include "log/Logging.h"
#include "main/PluginState.h"
#include "params/BasicParamParser.h"
#include "params/ParamRangeCheck.h"
#include "params/StartTextParser.h"
#include "sql/SQLDefine.h"
#include "strategy/StrategyCodes.h"

namespace {

// Messages about the start and the parameters carry no scheme id.
const char kNoSchemaId[] = "";
// An empty option code makes the reset cover every option of the scheme.
const char kAllOptions[] = "";

}  // namespace

// The service pointer is read once here, and LoadParam later hands this same pointer to both
// processes.
CMainProcess::CMainProcess(int hostHandle, const std::string& ip, const std::string& mac,
                           const std::string& diskNo)
    : m_pService(PluginServiceInterface()),
      m_iHostHandle(hostHandle),
      m_baseParam(new BaseParam()),
      m_pSchemaParam(new CschemaParamPacket()) {
  m_baseParam->szIp = ip;
  m_baseParam->szMac = mac;
  m_baseParam->szDiskNo = diskNo;
}

CMainProcess::~CMainProcess() {
  // Explicit resets fix the order; left to themselves the members would go in reverse order of
  // declaration, the processes first. The processes' destructors must therefore not touch the base
  // parameters.
  m_baseParam.reset();
  m_pSchemaParam.reset();
}

int CMainProcess::ParseSchemaInParam(const char* startParams) {
  const int hostHandle = m_iHostHandle;
  // Kept apart from the text because null and "" both leave m_startText empty, and the range check
  // passes null on as null.
  m_hasStartText = startParams != nullptr;
  m_startText = startParams != nullptr ? startParams : "";
  // The parser reports problems through this callback, which adds the host handle and the empty
  // scheme id.
  return ParseStartText(startParams, m_baseParam.get(),
                        [hostHandle](char eventType, const char* title, const char* text) {
                          WriteLogEx(hostHandle, eventType, title, text, kNoSchemaId);
                        });
}

int CMainProcess::LoadParam() {
  if (m_pSchemaParam->LoadSchemaParam(m_iHostHandle) != kResultOk) {
    WriteLogEx(m_iHostHandle, hostapi::kEventFailure, kTitleLoadParamFailed,
               kTextLoadParamFailed, kNoSchemaId);
    return kResultFailed;
  }
  // Must come before the range check, which reads the run strategy, the market number and the
  // strategy text from the base parameters.
  ParseParam();
  // A refused scheme returns here, before either process has been given the host objects or
  // initialised.
  if (RefuseParamOutOfRange()) return kResultFailed;
  // Both processes are prepared whatever the run strategy is, and they receive a plain pointer to
  // the base parameters, whose ownership stays here.
  m_gatherProcess.SetHostObjects(m_pService, m_iHostHandle, m_baseParam.get());
  m_gatherProcess.InitStrategy();
  m_continueProcess.SetHostObjects(m_pService, m_iHostHandle, m_baseParam.get());
  m_continueProcess.InitStrategy();
  return kResultOk;
}

bool CMainProcess::RefuseParamOutOfRange() {
  SchemeParamTexts texts;
  texts.startText = m_hasStartText ? m_startText.c_str() : nullptr;
  texts.basicParam = m_pSchemaParam->GetParam(kBasicParamName);
  // The strategy text a run strategy reads; any other run strategy quotes
  // with none.
  const struct {
    int runStrategy;
    const char* name;
    std::string BaseParam::*text;
  } kStrategyTexts[] = {
      {kRunStrategyGather, kGatherStrategyName, &BaseParam::szGatherParam},
      {kRunStrategyPriceModify, kPriceModifyName, &BaseParam::szPriceModifyParam},
      {kRunStrategyRatioModify, kRatioModifyName, &BaseParam::szRatioModifyParam},
      {kRunStrategyAnswerRequests, kRespRatioModifyName, &BaseParam::szRespRatioModifyParam},
  };
  for (const auto& strategy : kStrategyTexts) {
    if (strategy.runStrategy != m_baseParam->iRunStrategy) continue;
    texts.strategyName = strategy.name;
    // The pointer to member selects the field to check: for kRunStrategyGather the row yields
    // szGatherParam.
    texts.strategyText = (*m_baseParam).*strategy.text;
  }
  ParamRangeFault fault;
  // False here means nothing was refused, so LoadParam goes on.
  if (!FindParamRangeFault(texts, m_baseParam->szMarketNo, &fault)) return false;
  WriteLogEx(m_iHostHandle, hostapi::kEventFailure, kTitleParamOutOfRange,
             ParamOutOfRangeText(fault.source, fault.name, fault.value, fault.range.minimum,
                                 fault.range.maximum),
             m_baseParam->szSchemaId);
  return true;
}

// Gathers the packet's general values and raw texts into one source for the parser. All four
// strategy texts are passed, whichever strategy will run.
int CMainProcess::ParseParam() {
  const SchemaCommParam& general = m_pSchemaParam->GetSchemaCommParam();
  BaseParamSource source;
  source.operatorNo = general.L_ADD_OPERATOR;
  source.schemaId = general.L_SCHEMA_ID;
  source.basicParam = m_pSchemaParam->GetParam(kBasicParamName);
  source.gatherStrategy = m_pSchemaParam->GetParam(kGatherStrategyName);
  source.priceModify = m_pSchemaParam->GetParam(kPriceModifyName);
  source.ratioModify = m_pSchemaParam->GetParam(kRatioModifyName);
  source.respRatioModify = m_pSchemaParam->GetParam(kRespRatioModifyName);
  ParseBasicParams(source, m_baseParam.get());
  return kResultOk;
}

int CMainProcess::Run() {
  int result;
  if (m_baseParam->iRunStrategy == kRunStrategyGather) {
    // The order step's result is not used: the revoke step follows in any case, and its result
    // alone decides the reset and the return value.
    m_gatherProcess.JudgeDoEntrust();
    result = m_gatherProcess.JudgeDoRevoke();
  } else {
    m_continueProcess.JudgeDoEntrust();
    result = m_continueProcess.JudgeDoRevoke();
  }
  // The reset's own result is dropped, so the caller gets kResultFailed whether or not the
  // database update worked.
  if (result == kResultFailed) ResetOptRunStatus();
  return result;
}

int CMainProcess::ResetOptRunStatus() {
  std::string sql;
  if (!CSQLDefine::SQL_UpdateOptRunStatus(kOptionOpenFlagOff, m_baseParam->szSchemaId,
                                          kAllOptions, &sql)) {
    return kResultFailed;  // the builder has logged why
  }
  std::string error;
  if (GetQrySQL()->Execute(sql, &error) != kResultOk) {
    // Uses the fixed line constant instead of __LINE__, so the record keeps its number when the
    // code above moves.
    LogRecord(__FILE__, kLineResetOptRunStatusFailed, LogLevel::kError).stream()
        << kTextResetOptRunStatusFailed << error;
    return kResultFailed;
  }
  return kResultOk;
}

void CMainProcess::ReportTuxedoJoinFailure(const std::string& cause) {
  WriteLogEx(m_iHostHandle, hostapi::kEventFailure, kTitleMarketDataFailed,
             MarketDataJoinFailedText(cause), m_baseParam->szSchemaId);
  // The entry above is written once, but all four strategies of both processes are marked, so the
  // mark holds whichever one the run strategy selects.
  m_gatherProcess.strategy().MarkMarketDataFailing();
  m_continueProcess.price_modify().MarkMarketDataFailing();
  m_continueProcess.ratio_modify().MarkMarketDataFailing();
  m_continueProcess.resp_ratio_modify().MarkMarketDataFailing();
}
