// The database client taking the plug-in's event-log texts.
#include "dbclient/RunQuery.h"
#include "eventlog/EventLogMessages.h"
#include "platform/Files.h"
