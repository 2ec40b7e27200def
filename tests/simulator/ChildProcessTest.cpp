// Children of the simulator: environment, captured output, stopping.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "os/ChildProcess.h"

namespace {

const char kShell[] = "/bin/sh";

TEST(SimulatorChildProcess, PassesVariablesAndCapturesOutput) {
  sim::ChildProcess child;
  sim::ChildSpec launch;
  // The shell expands the variable, not the test; the brackets show that the value arrives whole
  // with nothing around it.
  launch.argv = {kShell, "-c", "echo \"[$SIM_TEST_SECRET]\"; exit 7"};
  launch.environment = {{"SIM_TEST_SECRET", "s3cret"}};
  launch.capture_output = true;
  std::string error, line;
  ASSERT_TRUE(child.Start(launch, &error)) << error;
  ASSERT_TRUE(child.ReadLine(5000, &line));
  EXPECT_EQ("[s3cret]", line);
  int code = -1;
  ASSERT_TRUE(child.Wait(5000, &code));
  EXPECT_EQ(7, code);
  EXPECT_FALSE(child.running());
}

TEST(SimulatorChildProcess, StopInterruptsAndThenKills) {
  sim::ChildProcess polite, stubborn;
  sim::ChildSpec launch;
  // exec puts sleep in the shell's place, so the interrupt goes to the sleeping process itself.
  launch.argv = {kShell, "-c", "exec sleep 30"};
  std::string error;
  ASSERT_TRUE(polite.Start(launch, &error)) << error;
  // The stubborn child says when its trap is set: an interrupt that came
  // before would end it like the polite one.
  launch.argv = {kShell, "-c", "trap '' INT; echo ready; while :; do sleep 1; done"};
  launch.capture_output = true;
  ASSERT_TRUE(stubborn.Start(launch, &error)) << error;
  std::string line;
  ASSERT_TRUE(stubborn.ReadLine(5000, &line));
  ASSERT_EQ("ready", line);
  // A child ended by a signal reports 128 plus its number: 130 for SIGINT, 137 for SIGKILL. The
  // stubborn one ignores SIGINT, so only the kill ends it.
  EXPECT_EQ(128 + SIGINT, polite.Stop(3000));
  EXPECT_EQ(128 + SIGKILL, stubborn.Stop(300));
  EXPECT_FALSE(polite.running());
  // Signal 0 only probes for the process. A zombie would still be found, so the failure shows the
  // child was reaped too.
  EXPECT_NE(0, ::kill(stubborn.pid(), 0));
}

TEST(SimulatorChildProcess, AMissingProgramIsAClearError) {
  sim::ChildProcess child;
  sim::ChildSpec launch;
  launch.argv = {"/nonexistent/vexa-host"};
  std::string error;
  // The failure has to come from Start itself, not from a later exit code.
  EXPECT_FALSE(child.Start(launch, &error));
  EXPECT_NE(std::string::npos, error.find("cannot run /nonexistent/vexa-host")) << error;
  EXPECT_FALSE(child.running());
}

}  // namespace
