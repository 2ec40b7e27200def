// GetMarketData for N options (200, 2,000 and 20,000) against the real
// server through the client library, its parts (packing the request,
// decoding the reply), and a bare loopback echo that moves the same request
// and reply bytes.  The goal: the whole GetMarketData within twice the
// echo.  The decoders work in place on a copy of the kept reply, made
// outside the timed part.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "MdServerProcess.h"
#include "QuoteRequestBuilder.h"
#include "marketdata/MarketData.h"
#include "marketdata/QuoteReplyReader.h"
#include "marketdata/QuoteRequest.h"
#include "marketdata/TuxedoBinding.h"
#include "marketdata/TuxedoClient.h"
#include "net/Socket.h"
#include "service/Packer.h"

namespace {

// The server quotes this many options; a benchmark asks for the first N.
const int kMostQuotes = 20000;
const int kWaitMs = 5000;
// The pause between paced calls: well beyond the server's work per call.
const int kPaceMs = 5;

std::string Code(int i) { return std::to_string(10000001 + i); }

std::map<std::string, std::string> Options(int count) {
  std::map<std::string, std::string> options;
  for (int i = 0; i < count; ++i) options[Code(i)] = "1";
  return options;
}

// A request for N options and one reply to it, kept.
struct Kept {
  bool ok = false;
  std::string request;  // as sent, with the id parts
  std::string reply;
};

// The server with 20,000 options, a joined client, and one reply kept per
// option count.
struct Service {
  bool ok = false;
  std::string instruments;
  MdServerProcess server;
  CTuxedoClient client{BindTuxedo()};
  std::map<int, Kept> kept;

  Service() {
    instruments = "/tmp/MarketDataBench." + std::to_string(::getpid()) + ".csv";
    {
      std::ofstream file(instruments);
      file << "U,510050,1,50ETF,2.5,0.2\n";
      for (int i = 0; i < kMostQuotes; ++i) {
        file << (i % 2 ? "P," : "C,") << Code(i) << ",1,opt" << i << ",510050,"
             << 2.0 + 0.05 * (i % 20) << "," << 10 + i % 200 << "\n";
      }
    }
    if (!client.bound() || !server.Start({"--instruments", instruments})) return;
    ok = client.TuxedoInit("127.0.0.1:" + std::to_string(server.port()),
                           MdServerProcess::kPassword) == 0;
  }
  ~Service() { std::remove(instruments.c_str()); }

  // The request and a reply for `count` options, fetched at the first ask.
  const Kept& For(int count) {
    Kept& k = kept[count];
    if (k.ok || !ok) return k;
    CPacker packer;
    BuildQuoteRequest(Options(count), &packer);
    k.request = packer.Pack();
    k.request.pop_back();
    k.ok = client.CallService(k.request, &k.reply) == 0;
    k.request += "<l_org_id>0</l_org_id><l_dept_id>0</l_dept_id>";
    return k;
  }
};

Service& TheService() {
  static Service service;
  return service;
}

// The kept exchange for the benchmark's option count, or null (the
// benchmark skipped).
const Kept* KeptFor(benchmark::State& state) {
  Service& service = TheService();
  const Kept& kept = service.For(static_cast<int>(state.range(0)));
  if (!service.ok || !kept.ok) {
    state.SkipWithError("the market-data server or the client library is not available");
    return nullptr;
  }
  return &kept;
}

void OptionCounts(benchmark::internal::Benchmark* bench) {
  bench->Arg(200)->Arg(2000)->Arg(20000);
}

// A loopback peer that answers every length-prefixed message with the
// kept reply, as bare bytes.
struct Echo {
  bool ok = false;
  wtuxnet::Socket listener;
  wtuxnet::Socket client;
  std::thread thread;

  explicit Echo(const std::string& reply) {
    int port = 0;
    std::string error;
    if (!wtuxnet::StartSockets() || !wtuxnet::ListenTcp("127.0.0.1", 0, &listener, &port, &error)) {
      return;
    }
    thread = std::thread([this, reply] {
      wtuxnet::Socket peer;
      if (wtuxnet::AcceptConnection(listener, kWaitMs, &peer) != wtuxnet::IoStatus::kOk) return;
      const std::uint32_t reply_length = static_cast<std::uint32_t>(reply.size());
      std::string message;
      for (;;) {
        std::uint32_t length = 0;
        if (wtuxnet::ReceiveExact(peer, reinterpret_cast<char*>(&length), 4, -1) !=
            wtuxnet::IoStatus::kOk) {
          return;
        }
        message.resize(length);
        if (wtuxnet::ReceiveExact(peer, &message[0], length, -1) != wtuxnet::IoStatus::kOk ||
            wtuxnet::SendAll(peer, reinterpret_cast<const char*>(&reply_length), 4, -1) !=
                wtuxnet::IoStatus::kOk ||
            wtuxnet::SendAll(peer, reply.data(), reply.size(), -1) != wtuxnet::IoStatus::kOk) {
          return;
        }
      }
    });
    ok = wtuxnet::ConnectTcp("127.0.0.1", port, kWaitMs, &client, &error);
  }
  ~Echo() {
    client.Close();
    if (thread.joinable()) thread.join();
  }

  // One exchange: the request out, the reply back.  Returns its length.
  std::size_t Exchange(const std::string& request, std::string* reply) {
    const std::uint32_t length = static_cast<std::uint32_t>(request.size());
    std::uint32_t reply_length = 0;
    if (wtuxnet::SendAll(client, reinterpret_cast<const char*>(&length), 4, kWaitMs) !=
            wtuxnet::IoStatus::kOk ||
        wtuxnet::SendAll(client, request.data(), request.size(), kWaitMs) !=
            wtuxnet::IoStatus::kOk ||
        wtuxnet::ReceiveExact(client, reinterpret_cast<char*>(&reply_length), 4, kWaitMs) !=
            wtuxnet::IoStatus::kOk) {
      return 0;
    }
    reply->resize(reply_length);
    if (wtuxnet::ReceiveExact(client, &(*reply)[0], reply_length, kWaitMs) !=
        wtuxnet::IoStatus::kOk) {
      return 0;
    }
    return reply_length;
  }
};

void BM_MarketDataGetMarketData(benchmark::State& state) {
  const Kept* kept = KeptFor(state);
  if (kept == nullptr) return;
  const std::map<std::string, std::string> options = Options(static_cast<int>(state.range(0)));
  CMarketData market_data(&TheService().client);
  for (auto _ : state) {
    if (market_data.GetMarketData(options) != 0) {
      state.SkipWithError("GetMarketData failed");
      return;
    }
  }
  state.counters["quotes"] = static_cast<double>(market_data.quotes().size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kept->reply.size());
}
BENCHMARK(BM_MarketDataGetMarketData)
    ->Apply(OptionCounts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same at a strategy's pace: a pause before each call (not timed), as
// a strategy prices and orders between two refreshes, so that the server
// has its next reply ready when the call comes.  Back to back, as above,
// each call also waits for the server's market step and reply building.
void BM_MarketDataGetMarketDataPaced(benchmark::State& state) {
  if (KeptFor(state) == nullptr) return;
  const std::map<std::string, std::string> options = Options(static_cast<int>(state.range(0)));
  CMarketData market_data(&TheService().client);
  for (auto _ : state) {
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(kPaceMs));
    state.ResumeTiming();
    if (market_data.GetMarketData(options) != 0) {
      state.SkipWithError("GetMarketData failed");
      return;
    }
  }
  state.counters["quotes"] = static_cast<double>(market_data.quotes().size());
}
BENCHMARK(BM_MarketDataGetMarketDataPaced)
    ->Apply(OptionCounts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(100);

void BM_MarketDataLoopbackEcho(benchmark::State& state) {
  const Kept* kept = KeptFor(state);
  if (kept == nullptr) return;
  Echo echo(kept->reply);
  if (!echo.ok) {
    state.SkipWithError("no loopback echo");
    return;
  }
  std::string reply;
  for (auto _ : state) {
    if (echo.Exchange(kept->request, &reply) != kept->reply.size()) {
      state.SkipWithError("the echo failed");
      return;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kept->reply.size());
}
BENCHMARK(BM_MarketDataLoopbackEcho)
    ->Apply(OptionCounts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_MarketDataPackRequest(benchmark::State& state) {
  const std::map<std::string, std::string> options = Options(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CPacker request;
    BuildQuoteRequest(options, &request);
    std::string text = request.Pack();
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_MarketDataPackRequest)->Apply(OptionCounts)->Unit(benchmark::kMicrosecond);

// The request text as GetMarketData writes it, straight from the options.
void BM_MarketDataPackRequestText(benchmark::State& state) {
  const std::map<std::string, std::string> options = Options(static_cast<int>(state.range(0)));
  std::string text;
  for (auto _ : state) {
    BuildQuoteRequestText(options, &text);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_MarketDataPackRequestText)->Apply(OptionCounts)->Unit(benchmark::kMicrosecond);

// The reply decoded into a new map of records.
void BM_MarketDataReadReply(benchmark::State& state) {
  const Kept* kept = KeptFor(state);
  if (kept == nullptr) return;
  std::string copy;
  for (auto _ : state) {
    state.PauseTiming();
    copy = kept->reply;  // decoded in place
    state.ResumeTiming();
    QuoteMap quotes;
    if (ReadQuoteReply(&copy[0], copy.size(), &quotes) != 0) {
      state.SkipWithError("the reply was refused");
      return;
    }
    benchmark::DoNotOptimize(quotes.size());
  }
}
BENCHMARK(BM_MarketDataReadReply)->Apply(OptionCounts)->Unit(benchmark::kMicrosecond);

// The reply's decoding as GetMarketData does it: the quotes of the last
// refresh replaced in their nodes.  Also the time per value of the reply
// (its rows times its columns, every value checked and each quote field
// read).
void BM_MarketDataRefreshQuotes(benchmark::State& state) {
  const Kept* kept = KeptFor(state);
  if (kept == nullptr) return;
  std::string copy = kept->reply;
  CPacker packer;
  const double values = packer.Unpack(&copy[0], copy.size()) * 1.0 * packer.ColumnCount();
  QuoteMap quotes;
  QuoteNodes spare;
  for (auto _ : state) {
    state.PauseTiming();
    copy = kept->reply;  // decoded in place
    state.ResumeTiming();
    if (RefreshQuotes(&copy[0], copy.size(), &quotes, &spare) != 0) {
      state.SkipWithError("the reply was refused");
      return;
    }
    benchmark::DoNotOptimize(quotes.size());
  }
  state.counters["per_value"] = benchmark::Counter(
      values, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MarketDataRefreshQuotes)->Apply(OptionCounts)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
