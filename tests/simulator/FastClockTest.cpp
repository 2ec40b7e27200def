// The fast clock's pieces: the pace read from the host's cycle record, the
// pace lines, the faketime command, the trading day's timetable and the
// automatic speed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "AutoSpeed.h"
#include "CyclePace.h"
#include "FastClock.h"
#include "PaceSummary.h"
#include "TradingDay.h"
#include "report/Obligations.h"
#include "tests/simulator/SimTestSupport.h"

namespace {

// Microseconds, the unit of the cycle record's times.
constexpr int64_t kSecond = 1000000;
constexpr int64_t kOrigin = 1799100000LL * kSecond;

// Builds one record, "handle cycle start end"; the fourth number is the end, not the length.
// Line(7, 2, 1.0, 0.1) gives "7 2 1799100001000000 1799100001100000".
std::string Line(int handle, int cycle, double start_s, double length_s) {
  const int64_t start = kOrigin + static_cast<int64_t>(start_s * kSecond);
  return std::to_string(handle) + " " + std::to_string(cycle) + " " + std::to_string(start) + " " +
         std::to_string(start + static_cast<int64_t>(length_s * kSecond));
}

// A cycle is due one period after the start of the one before it. Cycle 2 starts at 1.0 s, so
// cycle 3 is due at 2.0 s, and it is late only when it starts more than 0.5 s after that. Three
// missed periods still make one late cycle, since cycles are counted and not periods.
TEST(CyclePace, ACycleIsLateWhenTheOneBeforeTookMoreThanHalfAPeriod) {
  struct Case {
    const char* what;
    double third_start_s;  // cycle 2 starts at 1.0 s
    int late;
  };
  const Case cases[] = {
      {"one period after the second: on time", 2.0, 0},
      {"a cycle's cost of 0.4 s: on time", 2.4, 0},
      {"exactly half a period late: on time", 2.5, 0},
      {"0.6 s late", 2.6, 1},
      {"three periods late", 5.0, 1},
  };
  for (const Case& test : cases) {
    sim::CyclePace pace(1000);
    pace.AddLine(Line(7, 1, 0.0, 0.1));
    pace.AddLine(Line(7, 2, 1.0, 0.1));
    pace.AddLine(Line(7, 3, test.third_start_s, 0.1));
    EXPECT_EQ(test.late, pace.late()) << test.what;
    EXPECT_EQ(3, pace.cycles()) << test.what;
    if (test.late > 0) {
      EXPECT_EQ(3, pace.latest_late_cycle()) << test.what;
      EXPECT_EQ(7, pace.latest_late_handle()) << test.what;
      EXPECT_EQ(static_cast<int64_t>((test.third_start_s - 2.0) * kSecond), pace.latest_late_us());
    }
  }
}

TEST(CyclePace, TheFirstCycleLoadsTheDayAndTheOneAfterItIsNotJudged) {
  sim::CyclePace pace(1000);
  pace.AddLine(Line(7, 1, 0.0, 3.0));  // start-up: three periods
  pace.AddLine(Line(7, 2, 4.0, 0.2));
  pace.AddLine(Line(7, 3, 5.2, 0.9));
  pace.AddLine(Line(7, 4, 7.1, 0.1));  // 0.9 s late
  const sim::SchemePace& scheme = pace.schemes().at(7);
  EXPECT_EQ(1, scheme.late);
  EXPECT_EQ(4, scheme.worst_late_cycle);
  EXPECT_EQ(9 * kSecond / 10, scheme.worst_late_us);
  EXPECT_EQ(3 * kSecond, scheme.start_up_us);
  // The start-up's 3 s stays out of both figures below: the longest cycle is 0.9 s, and the busy
  // time is 0.2 + 0.9 + 0.1 = 1.2 s.
  EXPECT_EQ(9 * kSecond / 10, scheme.longest_us);
  EXPECT_EQ(12 * kSecond / 10, scheme.busy_us);
}

TEST(CyclePace, SchemesAreJudgedEachOnItsOwnCycles) {
  sim::CyclePace pace(1000);
  // The two schemes' records arrive interleaved, so a start compared with the previous line rather
  // than the same handle's previous cycle would give wrong delays. Scheme 2 starts at 0, 2, 4 and
  // 6 s. Its due time moves with each actual start, so the delay stays at 1 s instead of adding
  // up, and cycle 2 is exempt as the one after the first.
  for (int cycle = 1; cycle <= 4; ++cycle) {
    pace.AddLine(Line(1, cycle, cycle - 1.0, 0.01));
    pace.AddLine(Line(2, cycle, (cycle - 1) * 2.0, 1.0));  // each 1 s late
  }
  EXPECT_EQ(0, pace.schemes().at(1).late);
  EXPECT_EQ(2, pace.schemes().at(2).late);  // cycles 3 and 4
  EXPECT_EQ(2, pace.late());
  EXPECT_EQ(8, pace.cycles());
}

TEST(CyclePace, ReadsWholeLinesAsTheyComeAndSkipsWhatIsNoRecord) {
  const std::string path = simtest::NewTempFolder("pace") + "/cycles.txt";
  sim::CyclePace pace(1000);
  EXPECT_EQ(0, pace.ReadNew(path));  // not there yet
  {
    // The inner scope closes the stream, which flushes the text before ReadNew looks at the file.
    std::ofstream file(path, std::ios::binary);
    // Two lines are no records: the garbage, and "7 2 5 4", whose end lies before its start. The
    // last line has no newline and must wait, or half a number could be read as a whole one.
    file << Line(7, 1, 0, 0.1) << "\n" << "garbage line\n" << "7 2 5 4\n" << Line(7, 2, 1, 0.1);
  }
  EXPECT_EQ(1, pace.ReadNew(path));  // the last line has no end yet
  EXPECT_EQ(2, pace.skipped_lines());
  {
    std::ofstream file(path, std::ios::binary | std::ios::app);
    // The newline completes cycle 2, and cycle 3 follows at 3 s when it was due at 2 s. ReadNew
    // therefore returns 2, the records new in this call, and one cycle is late.
    file << "\n" << Line(7, 3, 3, 0.1) << "\n";
  }
  EXPECT_EQ(2, pace.ReadNew(path));
  EXPECT_EQ(3, pace.cycles());
  EXPECT_EQ(1, pace.late());
  // Nothing was added since, so nothing is read twice.
  EXPECT_EQ(0, pace.ReadNew(path));
  EXPECT_EQ(kOrigin + 3 * kSecond, pace.last_start_us());
}

// A run planned at x30 with ten cycles per scheme. The idle scheme is a copy with the same pace
// figures but not started, so a total that wrongly included it would come out doubled.
sim::PaceFacts Facts(int late, int ran) {
  sim::PaceFacts facts;
  facts.speed = 30;
  facts.planned_cycles = 10;
  facts.period_ms = 1000;
  facts.clock_ms = 12000;
  facts.real_us = 500000;
  sim::PaceFacts::Scheme scheme;
  scheme.name = "S1";
  scheme.started = true;
  scheme.pace.cycles = ran;
  scheme.pace.late = late;
  scheme.pace.worst_late_cycle = late > 0 ? 4 : 0;
  scheme.pace.worst_late_us = late > 0 ? 2 * kSecond : 0;
  facts.schemes.push_back(scheme);
  sim::PaceFacts::Scheme idle = scheme;
  idle.name = "never started";
  idle.started = false;
  facts.schemes.push_back(idle);
  return facts;
}

TEST(PaceSummary, SaysTheAchievedSpeedAndWhatWasLateOrDidNotRun) {
  // 12000 ms of the run's clock in 500000 us of real time is 12 / 0.5 = 24. That is below the x30
  // asked for, yet the run counts as on time, because the verdict rests on late and missing cycles
  // and not on the achieved speed.
  EXPECT_DOUBLE_EQ(24.0, sim::AchievedSpeed(Facts(0, 10)));
  const std::string kept = sim::FormatPace(Facts(0, 10));
  EXPECT_NE(std::string::npos,
            kept.find("12.0 s of the run's clock in 0.5 s of real time: achieved x24.0"))
      << kept;
  EXPECT_NE(std::string::npos, kept.find("  S1: 10 of 10 cycles ran, 0 late")) << kept;
  EXPECT_NE(std::string::npos, kept.find("every planned cycle ran on time")) << kept;
  EXPECT_EQ(std::string::npos, kept.find("never started")) << kept;
  // Eight of ten planned cycles leave 2 that did not run, and 3 were late. With the idle scheme
  // included the line would say 6 and 4.
  const std::string behind = sim::FormatPace(Facts(3, 8));
  EXPECT_NE(std::string::npos, behind.find("S1: 8 of 10 cycles ran, 3 late (the worst: cycle 4, "
                                           "2.0 s after it was due)"))
      << behind;
  EXPECT_NE(std::string::npos,
            behind.find("the host did not keep pace at x30: 3 cycles started late, 2 did not run"))
      << behind;
  EXPECT_EQ("vexa-simulator: the host falls behind at x30: 3 cycles late so far (S1: cycle 9 "
            "started 1.5 s after it was due)\n",
            sim::FallingBehindLine(30, 3, "S1", 9, 3 * kSecond / 2));
}

TEST(FastClock, TheFaketimeCommandAndItsTimeFormat) {
  // The offset in seconds comes first and carries a sign even when it is zero; the speed follows
  // after "x".
  EXPECT_EQ("+0 x24", sim::FakeTimeFormat(24, 0));
  EXPECT_EQ("+29040 x80", sim::FakeTimeFormat(80, 29040));
  EXPECT_EQ("-3600 x1", sim::FakeTimeFormat(1, -3600));
  // The time format, space included, is one element of the list, and the program's own arguments
  // follow the program unchanged. Here -m picks faketime's library for multi-threaded programs and
  // -f its advanced time format.
  const std::vector<std::string> expected = {"/usr/bin/faketime", "-m", "-f", "+0 x5",
                                             "/bin/sim", "--cycles", "3"};
  EXPECT_EQ(expected, sim::FastClockCommand("/usr/bin/faketime", "+0 x5", "/bin/sim",
                                            {"--cycles", "3"}));
}

// A time-out measured on a clock that runs 24 times as fast would end after a 24th of the real
// time, so OnRunClock stretches it: 15000 becomes 360000 at x24.
TEST(FastClock, RealTimeOutsCountTheSpeedTimesOnTheFastClock) {
  struct Case {
    const char* value;  // nullptr: not set
    int speed;
  };
  // Whole numbers from 1 to 1000 are taken. Anything else falls back to 1, so 1001 is not cut down
  // to 1000, and "5s" is refused for the letter after its digits.
  const Case cases[] = {{nullptr, 1}, {"24", 24}, {"1000", 1000}, {"0", 1},
                        {"1001", 1},  {"x5", 1},  {"5s", 1}};
  for (const Case& test : cases) {
    if (test.value) ::setenv(sim::kFastClockVariable, test.value, 1);
    else ::unsetenv(sim::kFastClockVariable);
    // The speed is kept between calls, so a change of the variable shows only after a refresh.
    sim::RefreshRunClockSpeed();
    EXPECT_EQ(test.speed, sim::RunClockSpeed()) << (test.value ? test.value : "unset");
    EXPECT_EQ(15000LL * test.speed, sim::OnRunClock(15000));
  }
  ::unsetenv(sim::kFastClockVariable);
  // Without this refresh the last case's speed would stay in force for later tests in the same
  // process, although the variable is gone.
  sim::RefreshRunClockSpeed();
}

TEST(TradingDay, TheExchangesTimetable) {
  struct Case {
    const char* time;
    int seconds;
    sim::MarketPhase phase;
  };
  auto at = [](int h, int m, int s) { return h * 3600 + m * 60 + s; };
  // The cases sit on the edges: a phase begins with its first second and ends just before the next
  // one's, so 11:29:59 still trades and 11:30:00 is lunch.
  const Case cases[] = {
      {"09:14:59", at(9, 14, 59), sim::MarketPhase::kClosed},
      {"09:15:00", at(9, 15, 0), sim::MarketPhase::kOpeningCall},
      {"09:24:59", at(9, 24, 59), sim::MarketPhase::kOpeningCall},
      {"09:25:00", at(9, 25, 0), sim::MarketPhase::kOpeningResult},
      {"09:30:00", at(9, 30, 0), sim::MarketPhase::kContinuous},
      {"11:29:59", at(11, 29, 59), sim::MarketPhase::kContinuous},
      {"11:30:00", at(11, 30, 0), sim::MarketPhase::kLunch},
      {"12:59:59", at(12, 59, 59), sim::MarketPhase::kLunch},
      {"13:00:00", at(13, 0, 0), sim::MarketPhase::kContinuous},
      {"14:57:00", at(14, 57, 0), sim::MarketPhase::kClosingCall},
      {"15:00:00", at(15, 0, 0), sim::MarketPhase::kClosed},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(test.phase, sim::PhaseAt(test.seconds)) << test.time;
    // Trades holds in continuous trading alone; the call auctions collect orders without counting
    // as trading.
    EXPECT_EQ(test.phase == sim::MarketPhase::kContinuous,
              sim::Trades(sim::PhaseAt(test.seconds)))
        << test.time;
  }
  EXPECT_TRUE(sim::IsCallAuction(sim::MarketPhase::kOpeningCall));
  EXPECT_TRUE(sim::IsCallAuction(sim::MarketPhase::kClosingCall));
  EXPECT_FALSE(sim::IsCallAuction(sim::MarketPhase::kLunch));
  // From 09:14:00 to a minute after the close, one cycle a second.
  EXPECT_EQ(5 * 3600 + 47 * 60, sim::DayCycles(sim::kDayClockStart, 1000));
  // A start after the end of the day still gives one cycle, not zero or a negative number.
  EXPECT_EQ(1, sim::DayCycles(sim::kDayRunEnd + 10, 1000));
}

TEST(TradingDay, TheIndexOptionsDayHasItsOwnOpeningCallAndNoClosingCall) {
  struct Case {
    const char* time;
    int seconds;
    sim::MarketPhase phase;
    bool fills;
  };
  auto at = [](int h, int m, int s) { return h * 3600 + m * 60 + s; };
  // Market "7" differs from the timetable above in two places: its opening call runs from 09:25 to
  // 09:30, and at 14:57 it goes on trading until 15:00.
  const Case cases[] = {
      {"09:15:00", at(9, 15, 0), sim::MarketPhase::kClosed, false},
      {"09:24:59", at(9, 24, 59), sim::MarketPhase::kClosed, false},
      {"09:25:00", at(9, 25, 0), sim::MarketPhase::kOpeningCall, false},
      {"09:29:59", at(9, 29, 59), sim::MarketPhase::kOpeningCall, false},
      {"09:30:00", at(9, 30, 0), sim::MarketPhase::kContinuous, true},
      {"11:30:00", at(11, 30, 0), sim::MarketPhase::kLunch, false},
      {"13:00:00", at(13, 0, 0), sim::MarketPhase::kContinuous, true},
      {"14:57:00", at(14, 57, 0), sim::MarketPhase::kContinuous, true},
      {"14:59:59", at(14, 59, 59), sim::MarketPhase::kContinuous, true},
      {"15:00:00", at(15, 0, 0), sim::MarketPhase::kClosed, false},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(test.phase, sim::PhaseAt("7", test.seconds)) << test.time;
    EXPECT_EQ(test.fills, sim::MarketFillsAt("7", test.seconds)) << test.time;
  }
  // Shanghai and Shenzhen fill in their closing call's match, not during it.
  for (const char* market : {"1", "2"}) {
    EXPECT_FALSE(sim::MarketFillsAt(market, at(14, 58, 0))) << market;
    // At 15:00:01 the phase is already closed, yet the closing call's match fills; likewise the
    // opening match fills just after 09:25 but no longer at 09:26. Whether orders fill can
    // therefore not be told from the phase alone.
    EXPECT_TRUE(sim::MarketFillsAt(market, at(15, 0, 1))) << market;
    EXPECT_TRUE(sim::MarketFillsAt(market, at(9, 25, 1))) << market;
    EXPECT_FALSE(sim::MarketFillsAt(market, at(9, 26, 0))) << market;
  }
}

TEST(TradingDay, TheReportCountsTheContinuousTradingTheMarketHolds) {
  sim::report::ObligationsFile file;
  std::string error;
  ASSERT_TRUE(sim::report::ParseObligations(sim::report::ShippedObligationsText(),
                                            "obligations.ini", &file, &error))
      << error;
  // The simulator and the report keep trading hours separately, and this comparison fails when one
  // is changed without the other. The timetable counts seconds and the report milliseconds, so
  // 09:30:00 is 34200 in one and 34200000 in the other.
  for (const char* market : {"1", "2", "7"}) {
    std::vector<sim::report::TimeSpan> expected;
    for (const auto& span : sim::ContinuousSpans(sim::TimetableOf(market))) {
      expected.emplace_back(span.first * 1000LL, span.second * 1000LL);
    }
    EXPECT_EQ(expected, file.For(market).windows) << "market " << market;
  }
}

TEST(TradingDay, TheDaysClockStartsAt0914OfTheLocalDay) {
  const int64_t now = 1799110468;  // 2027-01-05 about 01:00 UTC
  // DayClockOffset gives the seconds to add to now. On a machine at UTC+8, now is 08:54:28, so the
  // start lies 1172 s ahead; in another zone it can lie behind, hence the absolute value below.
  const int64_t start = now + sim::DayClockOffset(now);
  EXPECT_EQ(sim::kDayClockStart, sim::SecondsOfDay(start));
  EXPECT_LT(std::llabs(start - now), 24 * 3600);
}

// The speed is half the period divided by one and a half times the longest cycle, rounded down and
// kept between 1 and 1000. Half a period is also the delay beyond which CyclePace calls a cycle
// late.
TEST(AutoSpeed, TheLongestCycleWithHeadroomFitsHalfAPeriod) {
  struct Case {
    int period_ms;
    int64_t longest_us;
    int speed;
  };
  // 40 ms gives 500 / 60 = 8.3, so 8. 400 ms gives 0.8, which is raised to 1. 0.1 ms gives 3333,
  // which is cut to 1000, the highest speed the clock variable accepts. A period of 200 ms with 10
  // ms cycles gives 100 / 15 = 6.7, so 6.
  const Case cases[] = {
      {1000, 10000, 33},    // 500 ms / (10 ms x 1.5)
      {1000, 40000, 8},
      {1000, 400000, 1},    // never below real time
      {1000, 0, 1000},      // nothing measured: the fastest
      {1000, 100, 1000},
      {200, 10000, 6},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(test.speed, sim::SpeedForCycleCost(test.period_ms, test.longest_us))
        << test.period_ms << " ms, " << test.longest_us << " us";
  }
}

}  // namespace
