// A reply of 2,000 quotes: packing it, decoding it in place, and fetching it
// from the real server through the client library (tpcall over loopback),
// beside a bare loopback echo of the same request and reply sizes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "MdServerProcess.h"
#include "feed/Instrument.h"
#include "feed/QuoteFeed.h"
#include "hqservice/MarketDataService.h"
#include "net/Socket.h"
#include "platform/dynamic_library.h"
#include "service/Atmi.h"
#include "service/MarketDataColumns.h"
#include "service/Packer.h"

namespace {

const int kQuotes = 2000;
// Three named columns and 33 filler columns, which the loops below number from 3.
const int kReplyColumns = 36;

// Eight-digit codes from 10000001 to 10002000. Requests and instrument lists both take them from
// here, so the codes asked for are those the server was given.
std::string Code(int i) { return std::to_string(10000001 + i); }

// A reply as the server builds it: 36 columns of short numbers.
void FillReply(CPacker& packer) {
  // The order matters: SetValue below addresses these three columns as 0, 1 and 2.
  packer.AddColumn(kColErrCode);
  packer.AddColumn(kColErrMsg);
  packer.AddColumn(kColReportCode);
  for (int c = 3; c < kReplyColumns; ++c) packer.AddColumn(("en_column" + std::to_string(c)).c_str());
  for (int i = 0; i < kQuotes; ++i) {
    // SetValue takes no row number, so the row has to be added before its values are set.
    packer.AddRow();
    packer.SetValue(0, "0");
    packer.SetValue(1, "");
    packer.SetValue(2, Code(i).c_str());
    for (int c = 3; c < kReplyColumns; ++c) packer.SetValue(c, "0.1234");
  }
}

std::string PackedReply() {
  CPacker packer;
  FillReply(packer);
  return packer.Pack();
}

std::string PackedRequest() {
  CPacker packer;
  packer.AddColumn(kColReportCode);
  packer.AddColumn(kColMarketNo);
  for (int i = 0; i < kQuotes; ++i) {
    packer.AddRow();
    packer.SetValue(0, Code(i).c_str());
    packer.SetValue(1, "1");
  }
  std::string text = packer.Pack();
  // Drops the last character of the packed text. The tpcall users copy size() + 1 bytes and so
  // send the string's own terminator after what is left.
  text.pop_back();
  return text;
}

// Building the packer (a copy of every value) and writing its text.
void BM_Pack2000Quotes(benchmark::State& state) {
  for (auto _ : state) {
    std::string text = PackedReply();
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_Pack2000Quotes)->Unit(benchmark::kMicrosecond);

// Writing the text alone, from a packer that holds the values already.
void BM_PackTextOf2000Quotes(benchmark::State& state) {
  CPacker packer;
  // Filled before the loop, so the gap between this figure and BM_Pack2000Quotes is the cost of
  // filling the packer.
  FillReply(packer);
  for (auto _ : state) {
    std::string text = packer.Pack();
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_PackTextOf2000Quotes)->Unit(benchmark::kMicrosecond);

void BM_Unpack2000Quotes(benchmark::State& state) {
  const std::string reply = PackedReply();
  std::string copy;
  for (auto _ : state) {
    state.PauseTiming();
    copy = reply;  // the decoding writes into its text
    state.ResumeTiming();
    CPacker packer;
    benchmark::DoNotOptimize(packer.Unpack(&copy[0], copy.size()));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * reply.size());
}
BENCHMARK(BM_Unpack2000Quotes)->Unit(benchmark::kMicrosecond);

// The server's own work per request, in-process: the market's step and
// the reply of 2,000 quotes, and the reply alone.
std::vector<mdserver::Instrument> BenchInstruments() {
  // The underlying comes first, and each option line names it by its code.
  std::string list = "U,510050,1,50ETF,2.5,0.2\n";
  for (int i = 0; i < kQuotes; ++i) {
    // Even numbers are calls and odd ones puts. For i = 21 the line is
    // P,10000022,1,opt21,510050,2.050000,31: the strike is 2.0 + 0.05 * 1 and the last field 10 +
    // 21.
    list += std::string(i % 2 ? "P," : "C,") + Code(i) + ",1,opt" + std::to_string(i) +
            ",510050," + std::to_string(2.0 + 0.05 * (i % 20)) + "," +
            std::to_string(10 + i % 200) + "\n";
  }
  std::vector<mdserver::Instrument> instruments;
  std::string error;
  mdserver::ParseInstrumentList(list, &instruments, &error);
  return instruments;
}

void BM_ServerStepAndReply2000Quotes(benchmark::State& state) {
  mdserver::QuoteFeed feed(BenchInstruments(), 1);
  const std::string request = PackedRequest();
  // Outlives the loop because the size counter reads the last reply.
  std::string reply;
  for (auto _ : state) {
    mdserver::ServeMarketData(&feed, request.data(), request.size(), &reply);
    benchmark::DoNotOptimize(reply.data());
  }
  state.counters["reply_bytes"] = static_cast<double>(reply.size());
}
BENCHMARK(BM_ServerStepAndReply2000Quotes)->Unit(benchmark::kMicrosecond);

void BM_ServerStep2000Quotes(benchmark::State& state) {
  mdserver::QuoteFeed feed(BenchInstruments(), 1);
  for (auto _ : state) feed.Step();
}
BENCHMARK(BM_ServerStep2000Quotes)->Unit(benchmark::kMicrosecond);

void BM_ServerReplyOf2000Quotes(benchmark::State& state) {
  // Same instruments and request as in the step-and-reply benchmark, so the two figures can be
  // compared directly.
  mdserver::QuoteFeed feed(BenchInstruments(), 1);
  const std::string request = PackedRequest();
  std::string reply;
  for (auto _ : state) {
    mdserver::AnswerMarketData(&feed, request.data(), request.size(), &reply);
    benchmark::DoNotOptimize(reply.data());
  }
}
BENCHMARK(BM_ServerReplyOf2000Quotes)->Unit(benchmark::kMicrosecond);

// The server with 2,000 options and the client library, set up once.
struct RoundTrip {
  // Stays false on each early return below. The function pointers may then be null, so users check
  // ok before calling through them.
  bool ok = false;
  MdServerProcess server;
  std::string instruments;
  TpAllocFunc tpalloc = nullptr;
  TpFreeFunc tpfree = nullptr;
  TpCallFunc tpcall = nullptr;
  TpInitFunc tpinit = nullptr;
  TuxPutEnvFunc tuxputenv = nullptr;

  RoundTrip() {
    // The process id keeps runs at the same time from sharing a file.
    instruments = "/tmp/ServiceBench." + std::to_string(::getpid()) + ".csv";
    {
      // The inner scope closes the file, and so flushes it, before the server is started on it.
      std::ofstream file(instruments);
      file << "U,510050,1,50ETF,2.5,0.2\n";
      for (int i = 0; i < kQuotes; ++i) {
        // The same options as in BenchInstruments, so the in-process and the tpcall figures
        // describe the same market. Change both together.
        file << (i % 2 ? "P," : "C,") << Code(i) << ",1,opt" << i << ",510050,"
             << 2.0 + 0.05 * (i % 20) << "," << 10 + i % 200 << "\n";
      }
    }
    if (!server.Start({"--instruments", instruments})) return;
    platform::LibraryHandle library = platform::LoadLibraryFile(WTUXWS32_PATH);
    if (library == nullptr) return;
    // The library handle is not released here, as these pointers are used long after the
    // constructor returns.
    tpalloc = reinterpret_cast<TpAllocFunc>(platform::FindLibrarySymbol(library, "tpalloc"));
    tpfree = reinterpret_cast<TpFreeFunc>(platform::FindLibrarySymbol(library, "tpfree"));
    tpcall = reinterpret_cast<TpCallFunc>(platform::FindLibrarySymbol(library, "tpcall"));
    tpinit = reinterpret_cast<TpInitFunc>(platform::FindLibrarySymbol(library, "tpinit"));
    tuxputenv = reinterpret_cast<TuxPutEnvFunc>(platform::FindLibrarySymbol(library, "tuxputenv"));
    // Has to precede tpinit, which reads the server's address from WSNADDR when it joins.
    tuxputenv(("WSNADDR=" + server.address()).c_str());
    TPINIT* info = reinterpret_cast<TPINIT*>(tpalloc("TPINIT", nullptr, 0));
    std::strncpy(info->passwd, MdServerProcess::kPassword, sizeof info->passwd - 1);
    info->flags = TPMULTICONTEXTS;
    ok = tpinit(info) == 0;
    // tpinit is done with the buffer once it returns, so it is freed whether or not the join
    // succeeded.
    tpfree(reinterpret_cast<char*>(info));
  }
  ~RoundTrip() { std::remove(instruments.c_str()); }
};

RoundTrip& Trip() {
  // The first call starts the server and joins it; later calls share that connection. Benchmarks
  // call this ahead of their loops, so the start is not timed.
  static RoundTrip trip;
  return trip;
}

// The length of the server's reply to the 2,000-quote request (0 when the
// server is not available).
std::size_t ServerReplySize() {
  RoundTrip& trip = Trip();
  if (!trip.ok) return 0;
  const std::string text = PackedRequest();
  char* request = trip.tpalloc("STRING", nullptr, static_cast<long>(text.size() + 1));
  std::memcpy(request, text.c_str(), text.size() + 1);
  // Only a starting size: tpcall takes the pointer's address because it may move the reply to a
  // larger buffer. The pointer to free is therefore the one left after the call.
  char* reply = trip.tpalloc("STRING", nullptr, 409600);
  long length = 0;
  const bool called = trip.tpcall(kMarketDataService, request, 0, &reply, &length, 0) == 0;
  trip.tpfree(request);
  trip.tpfree(reply);
  return called ? static_cast<std::size_t>(length) : 0;
}

void BM_TpcallRoundTrip2000Quotes(benchmark::State& state) {
  RoundTrip& trip = Trip();
  if (!trip.ok) {
    state.SkipWithError("server or client library not available");
    return;
  }
  const std::string text = PackedRequest();
  char* request = trip.tpalloc("STRING", nullptr, static_cast<long>(text.size() + 1));
  std::memcpy(request, text.c_str(), text.size() + 1);
  char* reply = trip.tpalloc("STRING", nullptr, 409600);
  long length = 0;
  for (auto _ : state) {
    // The same two buffers serve all passes, and reply may point elsewhere after a call.
    if (trip.tpcall(kMarketDataService, request, 0, &reply, &length, 0) != 0) {
      state.SkipWithError("tpcall failed");
      break;
    }
    CPacker packer;
    // The length counts the closing zero of the STRING buffer, so one is taken off. Decoding
    // writes into reply, which the next call fills again. A row count other than 2,000 stops the
    // run.
    if (packer.Unpack(reply, static_cast<std::size_t>(length - 1)) != kQuotes) {
      state.SkipWithError("reply not decoded");
      break;
    }
  }
  state.counters["reply_bytes"] = static_cast<double>(length);
  trip.tpfree(request);
  trip.tpfree(reply);
}
BENCHMARK(BM_TpcallRoundTrip2000Quotes)->Unit(benchmark::kMillisecond);

// A bare echo server: for each request of `request_size` bytes it answers
// `reply_size` bytes.
void BM_LoopbackEchoOfTheSameBytes(benchmark::State& state) {
  const std::size_t request_size = PackedRequest().size();
  // Static because the benchmark library may run this function several times while it settles the
  // iteration count; the server is asked just once.
  static const std::size_t reply_size = ServerReplySize();
  if (reply_size == 0) {
    state.SkipWithError("server or client library not available");
    return;
  }
  wtuxnet::Socket listener;
  int port = 0;
  std::string error;
  // Port 0 lets the system pick a free port, which comes back in port for the client.
  if (!wtuxnet::ListenTcp("127.0.0.1", 0, &listener, &port, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The thread uses this function's locals by reference, so it must be joined before they go. If
  // no client connects, the accept gives up after its 5000 timeout and the join below can still
  // return.
  std::thread echo([&] {
    wtuxnet::Socket peer;
    if (wtuxnet::AcceptConnection(listener, 5000, &peer) != wtuxnet::IoStatus::kOk) return;
    std::string in(request_size, '\0'), out(reply_size, 'r');
    // Reads one whole request before each answer, and ends when a receive fails, as it does once
    // the client has closed.
    while (wtuxnet::ReceiveExact(peer, &in[0], in.size(), 5000) == wtuxnet::IoStatus::kOk) {
      if (wtuxnet::SendAll(peer, out.data(), out.size(), 5000) != wtuxnet::IoStatus::kOk) break;
    }
  });
  wtuxnet::Socket client;
  if (wtuxnet::ConnectTcp("127.0.0.1", port, 5000, &client, &error)) {
    std::string request(request_size, 'q'), reply(reply_size, '\0');
    for (auto _ : state) {
      // One request is in flight at a time: the next is sent only after the whole reply has
      // arrived, as with tpcall.
      if (wtuxnet::SendAll(client, request.data(), request.size(), 5000) != wtuxnet::IoStatus::kOk ||
          wtuxnet::ReceiveExact(client, &reply[0], reply.size(), 5000) != wtuxnet::IoStatus::kOk) {
        state.SkipWithError("echo failed");
        break;
      }
    }
    // Closed before the join, so the echo thread's receive ends at once and does not wait out its
    // timeout.
    client.Close();
  } else {
    state.SkipWithError(error.c_str());
  }
  // Reached whether or not the connection was made; destroying a thread that is still joinable
  // would end the program.
  echo.join();
}
BENCHMARK(BM_LoopbackEchoOfTheSameBytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
