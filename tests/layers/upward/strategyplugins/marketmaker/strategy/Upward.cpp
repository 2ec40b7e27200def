// A strategy file that includes the process above it; sql below is fine.
#include "process/ProcessBase.h"
#include "sql/SQLDefine.h"
#include "strategy/StrategyBase.h"
