// The fixture of the plug-in tests: a scratch current directory with log/
// and an if-config.xml, the host stand-in with the real plug-in loaded.
#ifndef TESTS_STRATEGYPLUGINS_MARKETMAKER_MAIN_PLUGINTESTFIXTURE_H_
#define TESTS_STRATEGYPLUGINS_MARKETMAKER_MAIN_PLUGINTESTFIXTURE_H_

#include <ctime>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "PluginHost.h"
#include "ScratchDirectory.h"

namespace plugintest {

// A handle value the plug-in never writes.
void* const kUnwrittenHandle = reinterpret_cast<void*>(0x5a5a);

class PluginTest : public ::testing::Test {
 protected:
  PluginTest();
  void SetUp() override;
  void TearDown() override;

  // if-config.xml with the log level `level` and, when `database` is not
  // empty, the database settings.
  void WriteConfig(int level, const std::string& databaseXml = "");

  // OnLoad, then OnStart of `task` with `startParams`; returns the handle
  // (fails the test when the start fails).
  void* StartScheme(const TaskSpec& task, const char* startParams = kStartText);

  // Runs one cycle of `handle` once a cancel interval of one second has
  // passed since the scheme started or since the last cycle run here, so
  // that its cancel step is due.  The plug-in's timers run on the wall
  // clock (its own copy of the platform clock cannot be replaced), so this
  // waits for the clock to turn.
  int RunWhenRevokeDue(void* handle);

  ScratchDirectory scratch_;
  std::unique_ptr<PluginHost> host_;
  bool loaded_ = false;
  // The wall-clock second the last scheme started or RunWhenRevokeDue ran.
  std::time_t revoke_mark_ = 0;
};

}  // namespace plugintest

#endif  // TESTS_STRATEGYPLUGINS_MARKETMAKER_MAIN_PLUGINTESTFIXTURE_H_
