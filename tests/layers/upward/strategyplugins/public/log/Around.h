// A shared header that reaches the plug-in's folder around the include roots.
#include "../../marketmaker/eventlog/EventLogMessages.h"
#include "log/Logging.h"
