#include "marketdata/MarketData.h"

#include <climits>
#include <cstring>

#include "common/ResultCodes.h"
#include "marketdata/QuoteRequest.h"
#include "marketdata/TuxedoClient.h"
#include "pvlog/PVLog.h"

namespace {

const char kMsgAsIs[] = "%s";
const char kMsgPackFailed[] = "行情请求打包失败";
const char kMsgAllocFailed[] = "tpalloc failed";
const char kMsgCallFailed[] = "行情服务调用失败，失败代码为:%d";
// The operator's cause of a reply that was not read (the log has the detail).
const char kCauseReplyRejected[] = "行情应答无法解读，请查看日志";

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
  // The records held are replaced by the reply's, or all dropped on any
  // failure; their nodes serve the new records.  The request text is
  // without its final NUL; the buffer holds it with the NUL.
  if (!BuildQuoteRequestText(options, &m_request) ||
      m_request.size() >= static_cast<std::size_t>(LONG_MAX)) {
    pvWriteError(kMsgAsIs, kMsgPackFailed);
    return Fail(kMsgPackFailed);
  }
  const std::size_t packed_length = m_request.size() + 1;

  CTuxedoClient* client = Client();
  ScopedTuxedoBuffer buffer(client, client->AllocateString(static_cast<long>(packed_length)));
  if (buffer.get() == nullptr) {
    pvWriteDebug(kMsgAsIs, kMsgAllocFailed);
    return Fail(client->bound() ? kMsgAllocFailed : kTuxedoUnboundCause);
  }
  std::memcpy(buffer.get(), m_request.c_str(), packed_length);

  // The reply is decoded where the client library put it.
  CTuxedoReply reply;
  std::string error;
  std::string cause;
  const int called = client->CallService(m_request, &reply, &error, &cause);
  if (called != kResultOk) {
    pvWriteError(kMsgCallFailed, called);
    return Fail(cause);
  }
  if (RefreshQuotes(reply.text(), reply.length(), &m_mapQuote, &m_spareNodes) != kResultOk) {
    m_failure = kCauseReplyRejected;
    return kResultFailed;
  }
  m_failure.clear();
  return kResultOk;
}

int CMarketData::Fail(const std::string& cause) {
  m_failure = cause;
  m_spareNodes.reserve(m_spareNodes.size() + m_mapQuote.size());
  while (!m_mapQuote.empty()) m_spareNodes.push_back(m_mapQuote.extract(m_mapQuote.begin()));
  return kResultFailed;
}

const QuoteRecord* CMarketData::FindQuote(const std::string& report_code) const {
  const auto it = m_mapQuote.find(report_code);
  return it != m_mapQuote.end() ? &it->second : nullptr;
}
