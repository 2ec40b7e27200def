// The scheme object: everything behind one started task of the plug-in.
// OnStart builds it, makes it read its parameters and hands its address to
// the host as the scheme handle; Run runs one cycle of it; OnStop destroys
// it.  It owns the base parameters, the scheme parameter packet and both
// order processes, of which the run strategy picks one on every cycle.
//
// Used by one call at a time (the host calls one handle's entry points one
// after another); no locks of its own.
#ifndef STRATEGYPLUGINS_MARKETMAKER_MAIN_MAINPROCESS_H_
#define STRATEGYPLUGINS_MARKETMAKER_MAIN_MAINPROCESS_H_

#include <memory>
#include <string>

#include "commparam/CommParamDef.h"
#include "hostapi/IServiceInterface.h"
#include "params/BaseParam.h"
#include "process/ContinueProcess.h"
#include "process/GatherProcess.h"

// Source line of the reset's ERROR record, as the desk knows it.
inline constexpr int kLineResetOptRunStatusFailed = 168;
// The reset's ERROR record: this text, then the database's error text.
inline constexpr char kTextResetOptRunStatusFailed[] = "批量重置期权状态出错，出错信息：";
// The open flag the reset gives every option of the scheme.
inline constexpr char kOptionOpenFlagOff[] = "0";

class CMainProcess {
 public:
  // Builds both processes, takes the service interface stored by OnLoad
  // (null before it), and creates the base parameters holding the computer
  // identity (szIp, szMac, szDiskNo) and an empty parameter packet.
  CMainProcess(int hostHandle, const std::string& ip, const std::string& mac,
               const std::string& diskNo);
  // Deletes the base parameters, then the packet, then the processes.
  ~CMainProcess();
  CMainProcess(const CMainProcess&) = delete;
  CMainProcess& operator=(const CMainProcess&) = delete;

  // Reads the start text (null allowed) into the base parameters.  Returns
  // 0, or kResultFailed for a missing or empty text after telling the
  // operator (event type '3', title "传入策略参数").
  int ParseSchemaInParam(const char* startParams);

  // Fetches and parses the scheme parameters from the host, copies them
  // into the base parameters (ParseParam), links both processes to the
  // host objects and initialises their strategies.  Returns 0, or
  // kResultFailed after the event-log message "载入参数失败" when the
  // packet cannot be loaded, or after the failure entry "参数超出范围"
  // (with its ERROR record) naming the first integer of the start text,
  // BasicParam or the run strategy's text that is outside what it can mean
  // (params/ParamLimits.h); the scheme is then not started.
  int LoadParam();

  // Copies the packet's values into the base parameters.  Returns 0.
  int ParseParam();
  // Tells the operator of the first integer parameter outside its range
  // and returns true; false when every one is inside.
  bool RefuseParamOutOfRange();

  // Tells the operator that the Tuxedo join of the scheme's start failed
  // with `cause` (event type '3', title "行情读取失败", the scheme's id),
  // and has the strategies take market data as failing from now on, so
  // that the outage is repeated while it lasts and its end is told.
  // REQUIRES: LoadParam succeeded.
  void ReportTuxedoJoinFailure(const std::string& cause);

  // One cycle: the order step and then the revoke step of the gather
  // process (run strategy 1) or of the continue process (any other).
  // Returns the revoke step's result; after kResultFailed the scheme's
  // options have been switched off (ResetOptRunStatus).  REQUIRES: LoadParam
  // succeeded.
  int Run();

  // Sets the open flag of every option of the scheme to "0" in the
  // database.  Returns 0, or kResultFailed after an ERROR record (line 168)
  // with the database's error text.
  int ResetOptRunStatus();

  const BaseParam& base_param() const { return *m_baseParam; }
  const CschemaParamPacket& schema_param() const { return *m_pSchemaParam; }
  const CGatherProcess& gather_process() const { return m_gatherProcess; }
  const CContinueProcess& continue_process() const { return m_continueProcess; }

 private:
  hostapi::IServiceInterface* m_pService;
  int m_iHostHandle;
  std::unique_ptr<BaseParam> m_baseParam;
  std::unique_ptr<CschemaParamPacket> m_pSchemaParam;
  // The start text as the host gave it, for the check of the parameters'
  // ranges once the packet has come.
  std::string m_startText;
  bool m_hasStartText = false;
  CGatherProcess m_gatherProcess;
  CContinueProcess m_continueProcess;
};

#endif  // STRATEGYPLUGINS_MARKETMAKER_MAIN_MAINPROCESS_H_
