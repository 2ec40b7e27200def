// The plug-in's six entry points, as the host strategy server calls them.
// Each one runs on the host's calling thread; nothing thrown inside crosses
// back into the host (every entry point catches, logs an ERROR record and
// returns -1 or nothing).
#include <exception>
#include <memory>
#include <string>

#include "commparam/CommParamDef.h"
#include "common/ResultCodes.h"
#include "config/LogRetentionConfig.h"
#include "config/LogThresholdConfig.h"
#include "dbclient/QrySQL.h"
#include "hostapi/PluginExports.h"
#include "log/LogFile.h"
#include "log/Logging.h"
#include "log/ProcessLogFile.h"
#include "main/MainProcess.h"
#include "main/PluginState.h"
#include "marketdata/TuxedoClient.h"
#include "platform/file_system.h"
#include "platform/mutex.h"
#include "pvlog/PVLogMainSink.h"

namespace {

// Source lines of the entry points' DEBUG records, as the desk knows them.
constexpr int kLineOnLoadDone = 40;
constexpr int kLineOnStartParams = 52;
constexpr int kLineOnStartIdentity = 58;
constexpr int kLineOnStartDone = 76;
constexpr int kLineOnReceive = 98;

const char kTextOnLoadDone[] = "OnLoad成功： 已初始化日志基础类!";
const char kTextTaskName[] = "taskName=";
const char kTextStartParams[] = ";;;;;Inparam=";
const char kTextReceiveParams[] = "Inparam=";
const char kTextIp[] = "ip = ";
const char kTextMac[] = ",mac = ";
const char kTextDiskNo[] = ",diskno = ";
const char kTextOnStartDone[] = "OnStart成功： 已经初始化策略方案对象!";

const char kTextAlreadyLoaded[] = "OnLoad：插件已初始化，本次调用只更新服务接口";
const char kTextNoHandleOut[] = "OnStart：未提供存放方案句柄的地址，方案未启动";
const char kTextRunNullHandle[] = "Run：方案句柄为空，未执行";
const char kTextException[] = "：执行中出现异常，已中止本次调用：";
const char kTextUnknownException[] = "未知异常";

// OnLoad and OnUnLoad set up and take down the shared state one at a time.
platform::Mutex& LoadMutex() {
  static platform::Mutex mutex;
  return mutex;
}

// True between a completed OnLoad and the next OnUnLoad.  Guarded by
// LoadMutex().
bool g_loaded = false;

// Keeps log/ within the installation's retention of log files, when it
// sets one.
void ApplyLogRetentionFromConfig() {
  LogRetention retention;
  if (ReadLogRetentionFromConfig(&retention) != kResultOk || !retention.enabled()) return;
  LogFile* file = ProcessLogFile();
  if (file != nullptr) file->SetRetention(retention);
}

void ReportException(const char* entryPoint, const char* what) {
  LOG_ERROR << entryPoint << kTextException << what;
}

}  // namespace

extern "C" {

void VEXA_HOST_CALL OnLoad(void* serviceInterface) {
  try {
    platform::MutexLock lock(&LoadMutex());
    SetPluginServiceInterface(static_cast<hostapi::IServiceInterface*>(serviceInterface));
    if (g_loaded) {
      LOG_WARN << kTextAlreadyLoaded;
      return;
    }
    OpenProcessLogFile(platform::NativePath(kProcessLogBasename));
    ReadLogThresholdFromConfig();
    ApplyLogRetentionFromConfig();
    AttachMainLogSink();
    // A failure is reported by the client; queries connect again on first use.
    GetQrySQL()->Connect();
    g_loaded = true;
    LOG_DEBUG_AT(kLineOnLoadDone) << kTextOnLoadDone;
  } catch (const std::exception& e) {
    ReportException(hostapi::kOnLoadExport, e.what());
  } catch (...) {
    ReportException(hostapi::kOnLoadExport, kTextUnknownException);
  }
}

void VEXA_HOST_CALL OnUnLoad(void) {
  try {
    platform::MutexLock lock(&LoadMutex());
    CloseProcessLogFile();
    g_loaded = false;
  } catch (const std::exception& e) {
    ReportException(hostapi::kOnUnLoadExport, e.what());
  } catch (...) {
    ReportException(hostapi::kOnUnLoadExport, kTextUnknownException);
  }
}

int VEXA_HOST_CALL OnStart(int hostHandle, int schemeId, const char* taskName,
                           const char* startParams, void** schemeHandleOut,
                           int /*unused*/) {
  try {
    LOG_DEBUG_AT(kLineOnStartParams) << kTextTaskName << taskName << kTextStartParams
                                     << startParams;
    CcomputerInfo computer(PluginServiceInterface());
    computer.getComputerInfo(schemeId, taskName);
    LOG_DEBUG_AT(kLineOnStartIdentity) << kTextIp << computer.GetIp() << kTextMac
                                       << computer.GetMac() << kTextDiskNo
                                       << computer.GetDiskNo();
    // A failure is logged there and told to the operator once the scheme has started.
    std::string joinFailure;
    const int joined = initTuxedoRuntimeEnviroment(&joinFailure);
    std::unique_ptr<CMainProcess> scheme(new CMainProcess(
        hostHandle, computer.GetIp(), computer.GetMac(), computer.GetDiskNo()));
    int result = scheme->ParseSchemaInParam(startParams);
    if (result != kResultOk) return result;
    result = scheme->LoadParam();
    if (result != kResultOk) return result;
    if (schemeHandleOut == nullptr) {
      LOG_ERROR << kTextNoHandleOut;
      return kResultFailed;
    }
    if (joined != kResultOk) scheme->ReportTuxedoJoinFailure(joinFailure);
    *schemeHandleOut = scheme.release();
    LOG_DEBUG_AT(kLineOnStartDone) << kTextOnStartDone;
    return kResultOk;
  } catch (const std::exception& e) {
    ReportException(hostapi::kOnStartExport, e.what());
  } catch (...) {
    ReportException(hostapi::kOnStartExport, kTextUnknownException);
  }
  return kResultFailed;
}

int VEXA_HOST_CALL Run(int /*unused1*/, int /*unused2*/, void* schemeHandle) {
  try {
    if (schemeHandle == nullptr) {
      LOG_ERROR << kTextRunNullHandle;
      return kResultFailed;
    }
    return static_cast<CMainProcess*>(schemeHandle)->Run();
  } catch (const std::exception& e) {
    ReportException(hostapi::kRunExport, e.what());
  } catch (...) {
    ReportException(hostapi::kRunExport, kTextUnknownException);
  }
  return kResultFailed;
}

void VEXA_HOST_CALL OnStop(int /*unused1*/, int /*unused2*/, void* schemeHandle) {
  try {
    delete static_cast<CMainProcess*>(schemeHandle);
  } catch (const std::exception& e) {
    ReportException(hostapi::kOnStopExport, e.what());
  } catch (...) {
    ReportException(hostapi::kOnStopExport, kTextUnknownException);
  }
}

int VEXA_HOST_CALL OnReceive(int /*unused1*/, const char* taskName, const char* params,
                             int /*unused2*/) {
  try {
    LOG_DEBUG_AT(kLineOnReceive) << kTextTaskName << taskName << kTextReceiveParams << params;
    return kResultOk;
  } catch (const std::exception& e) {
    ReportException(hostapi::kOnReceiveExport, e.what());
  } catch (...) {
    ReportException(hostapi::kOnReceiveExport, kTextUnknownException);
  }
  return kResultFailed;
}

}  // extern "C"
