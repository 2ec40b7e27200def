/*
 * Turns a statement into a loaded record set by fetching its document and decoding it, with the
 * shorter forms passing their work to the three-argument function.
 */
#include "dbclient/RecordSetQuery.h"

#include "common/ResultCodes.h"
#include "dbclient/DbClientMessages.h"
#include "dbclient/QrySQL.h"
#include "pvlog/PVLog.h"
#include "recordset/RecordSet.h"

int QueryRecordSet(CQrySQL* client, CRecordSet* set, const std::string& statement) {
  if (client == nullptr || set == nullptr) return kResultFailed;
  std::string document;
  if (client->Fetch(statement, &document) != kResultOk) {
    pvWriteDebug(kMsgQueryFailed, document.c_str());
    return kResultFailed;
  }
  if (set->LoadFromXml(document.c_str()) != kResultOk) {
    pvWriteDebug(kMsgQueryFailed, set->LastError().c_str());
    return kResultFailed;
  }
  return kResultOk;
}

int QueryRecordSet(CRecordSet* set, const std::string& statement) {
  return QueryRecordSet(GetQrySQL(), set, statement);
}

int CRecordSet::Query(const char* statement) {
  // This must come before the call below, because a std::string cannot be built from a null
  // pointer.
  if (statement == nullptr) return kResultFailed;
  return QueryRecordSet(this, statement);
}
