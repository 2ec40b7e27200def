// Running a SELECT into a CRecordSet through the database client: the
// set's Query operation.
#ifndef STRATEGYPLUGINS_PUBLIC_DBCLIENT_RECORDSETQUERY_H_
#define STRATEGYPLUGINS_PUBLIC_DBCLIENT_RECORDSETQUERY_H_

#include <string>

class CQrySQL;
class CRecordSet;

// Fetches `statement` through `client` and decodes the result document into
// `set`.  Returns kResultOk with the set loaded.  A failed fetch returns
// kResultFailed and leaves the set as it was; a document that does not
// decode returns kResultFailed with the set empty (cursor 0).  Either
// failure is traced at debug with its reason; the caller reports it.
int QueryRecordSet(CQrySQL* client, CRecordSet* set, const std::string& statement);

// QueryRecordSet through the process-wide client (GetQrySQL).
int QueryRecordSet(CRecordSet* set, const std::string& statement);

#endif  // STRATEGYPLUGINS_PUBLIC_DBCLIENT_RECORDSETQUERY_H_
