// The one way the plug-in runs a SELECT: into a CRecordSet, with the
// failure reported to the operator and the log.
//
//   CRecordSet rs;
//   if (RunQuery(&rs, &m_queryHandle, sql) != kResultOk) return kResultFailed;
#ifndef STRATEGYPLUGINS_PUBLIC_DBCLIENT_RUNQUERY_H_
#define STRATEGYPLUGINS_PUBLIC_DBCLIENT_RUNQUERY_H_

#include <string>

class CRecordSet;

// Runs `statement` into `recordSet` through the process-wide client, which
// is connected on the first call (once per client, whichever thread calls;
// its result is not examined: a failed connection shows as a failed query).
// Returns kResultOk with the set loaded.  On failure returns kResultFailed
// after writing one failure entry "查询出错" / "查询出现错误，请查看日志" to the
// event log of the task *hostHandle (none for a null handle pointer) and
// one ERROR record "查询出错，sql = " + statement; a failed fetch leaves the
// set as it was.
int RunQuery(CRecordSet* recordSet, const int* hostHandle, const std::string& statement);

#endif  // STRATEGYPLUGINS_PUBLIC_DBCLIENT_RUNQUERY_H_
