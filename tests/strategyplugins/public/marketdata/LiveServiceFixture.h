// A fixture for tests against the real client library (loaded by name)
// and the real market-data server on 127.0.0.1: its own scratch folder,
// the legacy messages caught at every level, a manual clock (the join's
// waits advance it instead of sleeping) and a service client of its own.
#ifndef TESTS_STRATEGYPLUGINS_PUBLIC_MARKETDATA_LIVESERVICEFIXTURE_H_
#define TESTS_STRATEGYPLUGINS_PUBLIC_MARKETDATA_LIVESERVICEFIXTURE_H_

#include <string>

#include <gtest/gtest.h>

#include "LegacyLogCapture.h"
#include "MdServerProcess.h"
#include "ScratchDirectory.h"
#include "marketdata/TuxedoBinding.h"
#include "marketdata/TuxedoClient.h"
#include "platform/clock.h"
#include "platform/dynamic_library.h"

class LiveServiceFixture : public ::testing::Test {
 protected:
  // Every network wait of the client library is bounded by this.
  static constexpr const char* kClientTimeout = "WTUX_TIMEOUT_MS=5000";

  void SetUp() override {
    ASSERT_NE(nullptr, functions_) << platform::LastLibraryError();
    functions_->tuxputenv(kClientTimeout);
    ASSERT_TRUE(server_.Start()) << server_.output();
  }
  void TearDown() override {
    if (functions_ != nullptr) functions_->tpterm();
  }

  // The TuxedoIp setting of the server: "127.0.0.1:<port>".
  std::string Address() const { return "127.0.0.1:" + std::to_string(server_.port()); }
  // The library's text for a Tuxedo error number.
  std::string ErrorText(int error) const {
    const char* text = functions_->tpstrerror(error);
    return text != nullptr ? text : "";
  }
  // Milliseconds the manual clock moved since the test began.
  unsigned SleptMs() { return clock_.TickCount() - kStartTicks; }

  static constexpr unsigned kStartTicks = 1000;
  ScratchDirectory scratch_;
  LegacyLogCapture capture_{scratch_.Path("pvlog.xml"), 0};
  platform::ManualClock clock_{1700000000, kStartTicks};
  platform::ScopedClock clock_guard_{&clock_};
  const TuxedoFunctions* functions_ = BindTuxedo();
  CTuxedoClient client_{functions_};
  MdServerProcess server_;
};

#endif  // TESTS_STRATEGYPLUGINS_PUBLIC_MARKETDATA_LIVESERVICEFIXTURE_H_
