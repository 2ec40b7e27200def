#include "process/ProcessBase.h"

#include "common/ResultCodes.h"
#include "log/Logging.h"
#include "platform/clock.h"
#include "process/OperationNotBuilt.h"

namespace {

const char kTextEntrustInterval[] = " entrust interval = ";
const char kTextLastTime[] = ";last time = ";
const char kTextDiffTime[] = ";difftime=";
const char kTextRevokeInterval[] = "m_baseParam->iRevokeInterval = ";
const char kTextIsTimeOut[] = " isTimeOut = ";
const char kTextFirstTime[] = ";first time = ";

}  // namespace

CProcessBase::CProcessBase()
    : m_pService(nullptr),
      m_iHostHandle(0),
      m_baseParam(nullptr),
      m_iQueryHostHandle(0),
      m_tLastEntrustTime(0) {
  m_listRevokeTime.push_back(Now());
}

void CProcessBase::SetHostObjects(hostapi::IServiceInterface* service, int hostHandle,
                                  BaseParam* baseParam) {
  m_pService = service;
  m_iHostHandle = hostHandle;
  m_iQueryHostHandle = hostHandle;
  m_baseParam = baseParam;
}

int64_t CProcessBase::Now() { return platform::CurrentClock()->NowSeconds(); }

void CProcessBase::AppendRevokeTime() { m_listRevokeTime.push_back(Now()); }

void CProcessBase::StampLastEntrustTime() { m_tLastEntrustTime = Now(); }

bool CProcessBase::JudgeEntrustTimeOut() {
  const int interval = m_baseParam->iEntrustInterval;
  if (interval == 0) return true;
  const double difference = static_cast<double>(Now() - m_tLastEntrustTime);
  LOG_DEBUG << kTextEntrustInterval << interval << kTextLastTime << m_tLastEntrustTime
            << kTextDiffTime << difference;
  return difference >= static_cast<double>(interval);
}

bool CProcessBase::JudgeRevokeTimeOut() {
  const int interval = m_baseParam->iRevokeInterval;
  LOG_DEBUG << kTextRevokeInterval << interval;
  if (interval == 0) return false;
  if (m_listRevokeTime.empty()) return false;
  const int64_t first = m_listRevokeTime.front();
  const double difference = static_cast<double>(Now() - first);
  const bool timeOut = difference >= static_cast<double>(interval);
  LOG_DEBUG << kTextIsTimeOut << (timeOut ? 1 : 0) << kTextFirstTime << first
            << kTextDiffTime << difference;
  return timeOut;
}

void CProcessBase::AdvanceRevokeTimer() {
  if (!m_listRevokeTime.empty()) m_listRevokeTime.pop_front();
  if (m_listRevokeTime.empty()) AppendRevokeTime();
}

int CProcessBase::DoEntrust() {
  return NothingToDoIsOk(
      ReportOrderOperationNotBuilt(__FILE__, __LINE__, "CProcessBase::DoEntrust"));
}

int CProcessBase::DoSzCombiEntrust() {
  return NothingToDoIsOk(
      ReportOrderOperationNotBuilt(__FILE__, __LINE__, "CProcessBase::DoSzCombiEntrust"));
}

int CProcessBase::DoSiCombiEntrust() {
  return NothingToDoIsOk(
      ReportOrderOperationNotBuilt(__FILE__, __LINE__, "CProcessBase::DoSiCombiEntrust"));
}

int CProcessBase::DoRevoke() {
  return NothingToDoIsOk(
      ReportRevokeOperationNotBuilt(__FILE__, __LINE__, "CProcessBase::DoRevoke"));
}

int CProcessBase::DoSzRevoke() {
  return NothingToDoIsOk(
      ReportRevokeOperationNotBuilt(__FILE__, __LINE__, "CProcessBase::DoSzRevoke"));
}

int CProcessBase::DoSiRevoke() {
  return NothingToDoIsOk(
      ReportRevokeOperationNotBuilt(__FILE__, __LINE__, "CProcessBase::DoSiRevoke"));
}
