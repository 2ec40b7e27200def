#include "DayPluginTest.h"

namespace plugintest {

void DayPluginTest::SetUp() {
  day_ = TradingDay::Get();
  ASSERT_NE(nullptr, day_) << "the trading day was not set up";
  PluginTest::SetUp();
  if (HasFatalFailure()) return;
  WriteConfig(2, day_->ConfigSections());
  ASSERT_TRUE(day_->RegisterBackEnd(host_->registry()));
}

void DayPluginTest::TearDown() {
  for (void* handle : started_) host_->plugin().on_stop(0, 0, handle);
  // Failed calls gave their message objects back as well.
  EXPECT_TRUE(host_->leftover_messages().empty());
  PluginTest::TearDown();
}

void* DayPluginTest::StartDayScheme(const TaskSpec& task, const char* startParams) {
  void* handle = StartScheme(task, startParams);
  if (handle != nullptr) started_.push_back(handle);
  return handle;
}

}  // namespace plugintest
