#include "PluginTestFixture.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace plugintest {

PluginTest::PluginTest() : host_(new PluginHost()) {}

void PluginTest::SetUp() {
  std::filesystem::create_directories(scratch_.Path("log"));
  WriteConfig(0);
  std::string error;
  ASSERT_TRUE(host_->Load(PLUGIN_LIBRARY_PATH, &error)) << error;
}

void PluginTest::TearDown() {
  // The host unloads the plug-in's log before the folder goes.
  if (loaded_) host_->plugin().on_unload();
  // Whatever the test did, the plug-in used the host's objects as it must.
  EXPECT_EQ("", host_->BadUseReport());
}

void PluginTest::WriteConfig(int level, const std::string& databaseXml) {
  scratch_.WriteFile("if-config.xml",
                     "<?xml version=\"1.0\" encoding=\"GBK\"?>\n"
                     "<if-config>\n"
                     "  <log><loglevel>" + std::to_string(level) + "</loglevel></log>\n" +
                         databaseXml + "</if-config>\n");
}

void* PluginTest::StartScheme(const TaskSpec& task, const char* startParams) {
  if (!loaded_) {
    host_->OnLoad();
    loaded_ = true;
  }
  // The sentinel tells a start that left the handle untouched from one that wrote null; the caller
  // gets nullptr in both cases.
  void* handle = kUnwrittenHandle;
  EXPECT_EQ(0, host_->Start(task, startParams, &handle));
  EXPECT_NE(kUnwrittenHandle, handle);
  EXPECT_NE(nullptr, handle);
  revoke_mark_ = std::time(nullptr);
  return handle == kUnwrittenHandle ? nullptr : handle;
}

int PluginTest::RunWhenRevokeDue(void* handle) {
  // With a mark of 100 the loop ends when time() first reads 101; the mark then moves to the end
  // of this cycle.
  while (std::time(nullptr) < revoke_mark_ + 1) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const int result = host_->plugin().run(0, 0, handle);
  revoke_mark_ = std::time(nullptr);
  return result;
}

}  // namespace plugintest
