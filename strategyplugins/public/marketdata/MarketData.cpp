#include "marketdata/MarketData.h"

#include <climits>

#include "common/ResultCodes.h"
#include "marketdata/QuoteRequest.h"
#include "marketdata/TuxedoClient.h"
#include "pvlog/PVLog.h"
#include "service/Packer.h"

namespace {

const char kMsgAsIs[] = "%s";
const char kMsgPackFailed[] = "行情请求打包失败";
const char kMsgAllocFailed[] = "tpalloc failed";
const char kMsgCallFailed[] = "行情服务调用失败，失败代码为:%d";

// Frees a buffer of the client library when it goes out of scope.
class ScopedTuxedoBuffer {
 public:
  ScopedTuxedoBuffer(const CTuxedoClient* client, char* buffer) : client_(client), buffer_(buffer) {}
  ~ScopedTuxedoBuffer() { client_->FreeBuffer(buffer_); }
  ScopedTuxedoBuffer(const ScopedTuxedoBuffer&) = delete;
  ScopedTuxedoBuffer& operator=(const ScopedTuxedoBuffer&) = delete;
  char* get() const { return buffer_; }

 private:
  const CTuxedoClient* client_;
  char* buffer_;
};

}  // namespace

CMarketData::CMarketData() : m_client(nullptr) {}

CMarketData::CMarketData(CTuxedoClient* client) : m_client(client) {}

CTuxedoClient* CMarketData::Client() {
  if (m_client == nullptr) m_client = GetTuxedoClient();
  return m_client;
}

int CMarketData::GetMarketData(const std::map<std::string, std::string>& options) {
  // The records go, their nodes stay for the reply's records.
  m_spareNodes.reserve(m_spareNodes.size() + m_mapQuote.size());
  while (!m_mapQuote.empty()) m_spareNodes.push_back(m_mapQuote.extract(m_mapQuote.begin()));

  CPacker request;
  const bool packed = BuildQuoteRequest(options, &request);
  const long long packed_length = packed ? request.PackedLength() : -1;
  if (packed_length <= 0 || packed_length > LONG_MAX) {
    pvWriteError(kMsgAsIs, kMsgPackFailed);
    return kResultFailed;
  }

  CTuxedoClient* client = Client();
  ScopedTuxedoBuffer buffer(client, client->AllocateString(static_cast<long>(packed_length)));
  if (buffer.get() == nullptr) {
    pvWriteDebug(kMsgAsIs, kMsgAllocFailed);
    return kResultFailed;
  }
  const long long written =
      request.Pack(buffer.get(), static_cast<std::size_t>(packed_length));
  if (written != packed_length) {
    pvWriteError(kMsgAsIs, kMsgPackFailed);
    return kResultFailed;
  }
  // The text without its final NUL.
  const std::string text(buffer.get(), static_cast<std::size_t>(written - 1));

  const int called = client->CallService(text, &m_reply);
  if (called != kResultOk) {
    pvWriteError(kMsgCallFailed, called);
    return kResultFailed;
  }
  return ReadQuoteReply(&m_reply[0], m_reply.size(), &m_mapQuote, &m_spareNodes);
}

const QuoteRecord* CMarketData::FindQuote(const std::string& report_code) const {
  const auto it = m_mapQuote.find(report_code);
  return it != m_mapQuote.end() ? &it->second : nullptr;
}
