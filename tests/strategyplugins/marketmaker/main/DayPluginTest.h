// The fixture of the plug-in tests over the trading day: the plug-in test
// fixture with the day's database and market-data server in if-config.xml
// (log level INFO) and the host program's back end (orders, cancels and
// prices over the trading database) registered; the schemes started through
// StartDayScheme are stopped at the end, and every message object must have
// been given back by then.
#ifndef TESTS_STRATEGYPLUGINS_MARKETMAKER_MAIN_DAYPLUGINTEST_H_
#define TESTS_STRATEGYPLUGINS_MARKETMAKER_MAIN_DAYPLUGINTEST_H_

#include <vector>

#include "PluginHost.h"
#include "PluginTestFixture.h"
#include "TradingDay.h"

namespace plugintest {

class DayPluginTest : public PluginTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // StartScheme, with the handle kept for the stop at the end (null when
  // the start failed).
  void* StartDayScheme(const TaskSpec& task, const char* startParams);

  TradingDay* day_ = nullptr;
  std::vector<void*> started_;
};

}  // namespace plugintest

#endif  // TESTS_STRATEGYPLUGINS_MARKETMAKER_MAIN_DAYPLUGINTEST_H_
