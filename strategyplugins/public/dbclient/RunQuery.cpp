#include "dbclient/RunQuery.h"

#include "common/ResultCodes.h"
#include "dbclient/DbClientMessages.h"
#include "dbclient/QrySQL.h"
#include "dbclient/RecordSetQuery.h"
#include "hostapi/HostFunctions.h"
#include "hostapi/openapi.h"
#include "log/Logging.h"

int RunQuery(CRecordSet* recordSet, const int* hostHandle, const std::string& statement) {
  CQrySQL* client = GetQrySQL();
  // After a failed first attempt, later calls go straight to the query without connecting again.
  client->ConnectOnFirstUse();
  if (QueryRecordSet(client, recordSet, statement) == kResultOk) return kResultOk;
  // The one event-log entry and the one ERROR record of a failed query.
  if (hostHandle != nullptr) {
    PvWriteEventLog(*hostHandle, hostapi::kEventFailure, kTitleQueryError,
                    kTextQueryWrapperError);
  }
  LOG_ERROR << kTextRunQueryError << statement;
  return kResultFailed;
}
