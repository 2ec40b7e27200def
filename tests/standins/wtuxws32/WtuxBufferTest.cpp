// The client library's entry points that need no server.
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "AtmiLibrary.h"

namespace {

// The library is shared by the whole process, so what one test sets with tuxputenv is still set in
// the next. None of these tests joins a server; calls therefore run without a context.
class WtuxApiTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, and so from calling through entry
  // points that were not found.
  void SetUp() override { ASSERT_TRUE(atmi.ok) << atmi.error; }
  AtmiLibrary& atmi = AtmiLibrary::Get();
};

TEST_F(WtuxApiTest, AllocatesTheKnownBufferTypes) {
  // `error` counts only where `allocated` is false. The cases show that a null and an empty
  // subtype mean the same, that size 0 is accepted for STRING but not for CARRAY, and that an
  // unknown type gives TPENOENT where a bad argument gives TPEINVAL.
  struct Case {
    const char* type;
    const char* subtype;
    long size;
    bool allocated;
    int error;
  };
  const Case cases[] = {
      {"STRING", nullptr, 0, true, 0},      {"STRING", "", 409600, true, 0},
      {"CARRAY", nullptr, 16, true, 0},     {"TPINIT", nullptr, 10, true, 0},
      {"CARRAY", nullptr, 0, false, TPEINVAL}, {"STRING", nullptr, -1, false, TPEINVAL},
      {"STRING", "sub", 8, false, TPEINVAL}, {nullptr, nullptr, 8, false, TPEINVAL},
      {"FML32", nullptr, 8, false, TPENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type ? c.type : "(null)");
    char* buffer = atmi.tpalloc(c.type, c.subtype, c.size);
    EXPECT_EQ(buffer != nullptr, c.allocated);
    if (buffer == nullptr) {
      EXPECT_EQ(atmi.gettperrno(), c.error);
      continue;
    }
    // A STRING of size 0 must still offer 512 bytes, and a TPINIT buffer holds the whole struct
    // even when just 10 bytes were asked for.
    const std::size_t usable = c.size > 0 ? static_cast<std::size_t>(c.size) : 512;
    const std::size_t at_least =
        std::strcmp(c.type, "TPINIT") == 0 ? sizeof(TPINIT) : usable;
    std::memset(buffer, 'x', at_least);  // the sanitizer build checks the size
    atmi.tpfree(buffer);
  }
}

// Large buffers given back serve later ones (without a page fault per page
// each time); a buffer is zero-filled however it was used before.
TEST_F(WtuxApiTest, LargeBuffersComeBackZeroFilled) {
  // The order repeats a size, drops below it, rises above it and later passes an earlier one by a
  // single byte (530000, then 530001), so a kept block meets requests of differing fit.
  const long sizes[] = {409600, 409600, 300000, 530000, 409600, 70000, 530001, 409600};
  for (long size : sizes) {
    SCOPED_TRACE(size);
    char* buffer = atmi.tpalloc("STRING", nullptr, size);
    ASSERT_NE(buffer, nullptr);
    bool zeroed = true;
    for (long i = 0; i < size; ++i) zeroed = zeroed && buffer[i] == '\0';
    EXPECT_TRUE(zeroed);
    // Dirties the whole buffer before it goes back; a block reused without clearing would fail the
    // next check.
    std::memset(buffer, 'x', static_cast<std::size_t>(size));
    atmi.tpfree(buffer);
  }
}

TEST_F(WtuxApiTest, FreeIgnoresWhatItDidNotAllocate) {
  char local[8] = {};
  atmi.tpfree(nullptr);
  atmi.tpfree(local);
  char* buffer = atmi.tpalloc("STRING", nullptr, 8);
  atmi.tpfree(buffer);
  atmi.tpfree(buffer);  // a second free is ignored too
  // The freed buffer is no buffer any more: a call refuses it.
  long length = 0;
  // No context exists here either, so TPEINVAL instead of TPEPROTO shows that the arguments are
  // checked first.
  EXPECT_EQ(atmi.tpcall("HQTRAN_BATCH", nullptr, 0, &buffer, &length, 0), -1);
  EXPECT_EQ(atmi.gettperrno(), TPEINVAL);
}

TEST_F(WtuxApiTest, NamesItsErrors) {
  EXPECT_EQ(atmi.tpchkauth(), TPAPPAUTH);
  EXPECT_NE(std::string(atmi.tpstrerror(TPEPERM)).find("TPEPERM"), std::string::npos);
  EXPECT_NE(std::string(atmi.tpstrerror(TPESYSTEM)).find("TPESYSTEM"), std::string::npos);
  EXPECT_NE(std::string(atmi.tpstrerror(TPETIME)).find("TPETIME"), std::string::npos);
  // An unknown number still gives a printable text, not null.
  EXPECT_STREQ(atmi.tpstrerror(999), "TP error unknown");
  // An assignment needs both an equals sign and a name before it.
  EXPECT_EQ(atmi.tuxputenv("NO_EQUALS_SIGN"), -1);
  EXPECT_EQ(atmi.tuxputenv("=value"), -1);
  EXPECT_EQ(atmi.tuxputenv(nullptr), -1);
  EXPECT_EQ(atmi.tuxputenv("WSNADDR=//127.0.0.1:1"), 0);
}

TEST_F(WtuxApiTest, RefusesAMissingAddress) {
  // A process of its own, started afresh, where no test has set WSNADDR.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Expectations that fail in the child process do not reach the parent, so the child reports its
  // finding through the exit code: 0 for the expected refusal, 1 otherwise.
  EXPECT_EXIT(
      {
        const bool refused = atmi.Init("pw") == -1 && atmi.gettperrno() == TPEINVAL;
        std::exit(refused ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(WtuxApiTest, RefusesAMalformedAddress) {
  // In turn: nothing at all, no port, no host, port 0, one past the largest port 65535, and digits
  // followed by a letter, which must not be read as port 8.
  const char* bad[] = {"WSNADDR=", "WSNADDR=//127.0.0.1", "WSNADDR=//:80",
                       "WSNADDR=//127.0.0.1:0", "WSNADDR=//127.0.0.1:65536",
                       "WSNADDR=//127.0.0.1:8x"};
  for (const char* assignment : bad) {
    // Put drops the result of tuxputenv; the refusal is expected from Init.
    atmi.Put(assignment);
    EXPECT_EQ(atmi.Init("pw"), -1) << assignment;
    EXPECT_EQ(atmi.gettperrno(), TPEINVAL) << assignment;
  }
}

TEST_F(WtuxApiTest, CallsNeedAContextAndSoundArguments) {
  char* request = atmi.tpalloc("STRING", nullptr, 16);
  char* reply = atmi.tpalloc("STRING", nullptr, 16);
  long length = 0;
  std::strcpy(request, "hello");
  // Every argument is sound here, which leaves the missing context as the one reason to refuse.
  EXPECT_EQ(atmi.tpcall("HQTRAN_BATCH", request, 0, &reply, &length, 0), -1);
  EXPECT_EQ(atmi.gettperrno(), TPEPROTO);

  char local[16] = "not a buffer";
  char* foreign = local;
  // All 16 bytes are overwritten, so the search for the NUL has to end at the allocated size.
  std::memset(request, 'x', 16);  // no NUL inside the buffer
  struct Case {
    const char* what;
    const char* svc;
    char* idata;
    char** odata;
    long* olen;
  };
  std::string long_name(128, 'S');
  const Case cases[] = {
      {"no service", nullptr, nullptr, &reply, &length},
      {"empty service", "", nullptr, &reply, &length},
      {"service name too long", long_name.c_str(), nullptr, &reply, &length},
      {"no reply buffer", "HQTRAN_BATCH", nullptr, nullptr, &length},
      {"foreign reply buffer", "HQTRAN_BATCH", nullptr, &foreign, &length},
      {"no length", "HQTRAN_BATCH", nullptr, &reply, nullptr},
      {"foreign request buffer", "HQTRAN_BATCH", local, &reply, &length},
      {"string without its NUL", "HQTRAN_BATCH", request, &reply, &length},
  };
  // Each case spoils one argument and keeps the others sound, so the name printed on failure
  // points at the check that let it through.
  for (const Case& c : cases) {
    EXPECT_EQ(atmi.tpcall(c.svc, c.idata, 0, c.odata, c.olen, 0), -1) << c.what;
    EXPECT_EQ(atmi.gettperrno(), TPEINVAL) << c.what;
  }
  // Leaving without ever having joined counts as success.
  EXPECT_EQ(atmi.tpterm(), 0);
  atmi.tpfree(request);
  atmi.tpfree(reply);
}

}  // namespace
