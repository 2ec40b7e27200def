#include "marketdata/TuxedoClient.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/ResultCodes.h"
#include "config/ConfigSettings.h"
#include "platform/clock.h"
#include "pvlog/PVLog.h"
#include "service/MarketDataColumns.h"

namespace {

// Buffer types and sizes of the client library.
const char kStringBufferType[] = "STRING";
const char kTpInitBufferType[] = "TPINIT";
const long kTpInitBufferSize = 256;
static_assert(sizeof(TPINIT) <= static_cast<std::size_t>(kTpInitBufferSize),
              "the TPINIT record fits its buffer");
const char kListenerAddressPrefix[] = "WSNADDR=//";

// Messages (legacy logger).  The password is in none of them.
const char kMsgEnter[] = "[initTuxedoRuntimeEnviroment]Enter";
const char kMsgLeave[] = "[initTuxedoRuntimeEnviroment]Leave";
const char kMsgJoining[] = "[TuxedoInit]开始连接Tuxedo应用, 地址:%s";
const char kMsgTpInitAllocFailed[] = "tpalloc分配TPINIT buffer失败！错误号:%d=%s";
const char kMsgInitFailed[] = "Tuxedo初始化失败！错误号:%d=%s";
const char kMsgCallServiceName[] = "CallService service name %s";
const char kMsgCallAllocFailed[] = "服务调用函数CallService内部tpalloc error";
const char kMsgCallFailed[] = "调用服务 %s 失败, tpErrNo=[%d], tpErrMsg=[%s]\n";
const char kMsgRejoin[] = "[CallService]tpcall失败, tpErrNo=[%d], 重新连接Tuxedo应用";
const char kMsgAsIs[] = "%s";
const char kMsgJoinBudgetSpent[] = "[TuxedoInit]连接Tuxedo应用%d次后已用%u毫秒, 不再尝试";
const char kMsgCallBudgetSpent[] = "[CallService]tpcall失败, tpErrNo=[%d], 已用%u毫秒, 不再重试";
// Between the call's failure and the rejoin's in what the operator is told.
const char kCauseSeparator[] = "；";

// Milliseconds on the tick count of the clock in use since construction
// (the tick count wraps; the difference does not mind).
class Stopwatch {
 public:
  Stopwatch() : start_(platform::CurrentClock()->TickCount()) {}
  unsigned ElapsedMs() const {
    return static_cast<unsigned>(platform::CurrentClock()->TickCount() - start_);
  }

 private:
  std::uint32_t start_;
};

// The id parts appended to every request.
const char kOrgIdOpen[] = "<l_org_id>";
const char kOrgIdClose[] = "</l_org_id>";
const char kDeptIdOpen[] = "<l_dept_id>";
const char kDeptIdClose[] = "</l_dept_id>";

// printf-style formatting into a string of any length.
std::string Format(const char* format, ...) PVLOG_PRINTF_FORMAT(1, 2);
std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // The first pass measures and uses up its argument list, hence the copy; the second pass writes
  // into needed + 1 bytes. A format error or an empty result gives an empty string.
  const int needed = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text;
  if (needed > 0) {
    std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    text.assign(buffer.data(), static_cast<std::size_t>(needed));
  }
  va_end(args);
  return text;
}

// Copies `text` into a TPINIT text field, cut to leave room for its NUL.
void CopyTpInitText(const std::string& text, char (&field)[kTpInitTextSize]) {
  const std::size_t length = text.size() < sizeof(field) - 1 ? text.size() : sizeof(field) - 1;
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

// The length of the text of a STRING reply: up to its first NUL, never
// past the `length` bytes the library gave.
std::size_t ReplyTextLength(const char* buffer, long length) {
  if (buffer == nullptr || length <= 0) return 0;
  const std::size_t limit = static_cast<std::size_t>(length);
  const void* end = std::memchr(buffer, '\0', limit);
  return end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - buffer) : limit;
}

// The errors after which CallService joins again before its second call.
bool IsBrokenAssociation(int error) { return error == TPESYSTEM || error == TPEPROTO; }

}  // namespace

CTuxedoClient::CTuxedoClient(const TuxedoFunctions* functions) : functions_(functions) {}

int CTuxedoClient::TuxedoInit(const std::string& address, const std::string& password,
                              std::string* failure) {
  pvWriteDebug(kMsgJoining, address.c_str());
  {
    platform::MutexLock lock(&mutex_);
    address_ = address;
    password_ = password;
  }
  std::string text;
  const int result = JoinApplication(kJoinBudgetMs, &text);
  if (result != kResultOk && failure != nullptr) *failure = text;
  return result;
}

int CTuxedoClient::JoinApplication(unsigned budgetMs, std::string* failure) {
  if (!bound()) {
    *failure = kTuxedoUnboundCause;
    return kResultFailed;
  }
  std::string address;
  std::string password;
  {
    platform::MutexLock lock(&mutex_);
    address = address_;
    password = password_;
  }
  functions_->tpterm();

  char* buffer = functions_->tpalloc(kTpInitBufferType, nullptr, kTpInitBufferSize);
  if (buffer == nullptr) {
    const int error = LastErrorNumber();
    *failure = Format(kMsgTpInitAllocFailed, error, ErrorText(error));
    pvWriteError(kMsgAsIs, failure->c_str());
    return kResultFailed;
  }
  const std::string assignment = kListenerAddressPrefix + address;
  functions_->tuxputenv(assignment.c_str());

  TPINIT* init = reinterpret_cast<TPINIT*>(buffer);
  std::memset(init, 0, sizeof(TPINIT));
  CopyTpInitText(password, init->passwd);
  init->flags = TPMULTICONTEXTS;

  int result = kResultFailed;
  const Stopwatch stopwatch;
  int attempts = 0;
  for (; attempts < kJoinAttempts; ++attempts) {
    if (attempts > 0) {
      if (stopwatch.ElapsedMs() >= budgetMs) break;
      platform::CurrentClock()->SleepMilliseconds(kJoinRetryDelayMs);
    }
    if (functions_->tpinit(init) >= 0) {
      result = kResultOk;
      break;
    }
  }
  if (result != kResultOk) {
    const int error = LastErrorNumber();
    if (attempts < kJoinAttempts) {
      pvWriteDebug(kMsgJoinBudgetSpent, attempts, stopwatch.ElapsedMs());
    }
    *failure = Format(kMsgInitFailed, error, ErrorText(error));
    pvWriteError(kMsgAsIs, failure->c_str());
  }
  // The password does not stay behind in the library's buffer.
  std::memset(init->passwd, 0, sizeof(init->passwd));
  functions_->tpfree(buffer);
  return result;
}

int CTuxedoClient::CallService(const std::string& request, std::string* reply) {
  CTuxedoReply text;
  // `reply` doubles as the place for the error text: on failure it holds the message instead of a
  // reply.
  const int result = CallService(request, &text, reply);
  if (result == kResultOk) reply->assign(text.text(), text.length());
  return result;
}

int CTuxedoClient::CallService(const std::string& request, CTuxedoReply* reply,
                               std::string* error, std::string* cause) {
  reply->Reset(nullptr, nullptr, 0);
  // The request and its id parts go straight into the send buffer.
  std::string ids;
  if (kOrgId >= 0) ids += kOrgIdOpen + std::to_string(kOrgId) + kOrgIdClose;
  if (kDeptId >= 0) ids += kDeptIdOpen + std::to_string(kDeptId) + kDeptIdClose;
  const std::size_t size = request.size() + ids.size();

  char* send_buffer = AllocateString(static_cast<long>(size + 1));
  char* reply_buffer = AllocateString(kReplyBufferSize);
  if (send_buffer == nullptr || reply_buffer == nullptr) {
    pvWriteError(kMsgCallServiceName, kMarketDataService);
    *error = kMsgCallAllocFailed;
    pvWriteError(kMsgAsIs, kMsgCallAllocFailed);
    if (cause != nullptr) *cause = bound() ? kMsgCallAllocFailed : kTuxedoUnboundCause;
    FreeBuffer(send_buffer);
    FreeBuffer(reply_buffer);
    return kResultFailed;
  }
  std::memcpy(send_buffer, request.data(), request.size());
  std::memcpy(send_buffer + request.size(), ids.data(), ids.size());
  send_buffer[size] = '\0';

  // At most two calls; a broken association is joined again in between.
  // Nothing new is started once the call's budget is spent.
  int result = kResultFailed;
  int error_number = 0;
  std::string join_failure;
  const Stopwatch stopwatch;
  for (int call = 0; call < 2; ++call) {
    long reply_length = 0;
    if (functions_->tpcall(kMarketDataService, send_buffer, 0, &reply_buffer, &reply_length, 0) >=
        0) {
      // The reply buffer, perhaps replaced by a larger one, is now the
      // reply's to free.
      reply->Reset(this, reply_buffer, ReplyTextLength(reply_buffer, reply_length));
      reply_buffer = nullptr;
      result = kResultOk;
      break;
    }
    error_number = LastErrorNumber();
    if (call > 0) break;
    if (stopwatch.ElapsedMs() >= kCallBudgetMs) {
      pvWriteDebug(kMsgCallBudgetSpent, error_number, stopwatch.ElapsedMs());
      break;
    }
    if (IsBrokenAssociation(error_number)) {
      pvWriteDebug(kMsgRejoin, error_number);
      if (JoinApplication(kCallBudgetMs - stopwatch.ElapsedMs(), &join_failure) != kResultOk) {
        break;
      }
      if (stopwatch.ElapsedMs() >= kCallBudgetMs) {
        pvWriteDebug(kMsgCallBudgetSpent, error_number, stopwatch.ElapsedMs());
        break;
      }
    }
  }
  if (result != kResultOk) {
    *error = Format(kMsgCallFailed, kMarketDataService, error_number, ErrorText(error_number));
    pvWriteError(kMsgAsIs, error->c_str());
    if (cause != nullptr) {
      *cause = *error;
      while (!cause->empty() && (cause->back() == '\n' || cause->back() == '\r')) cause->pop_back();
      if (!join_failure.empty()) *cause += kCauseSeparator + join_failure;
    }
  }
  FreeBuffer(send_buffer);
  FreeBuffer(reply_buffer);
  return result;
}

// The old buffer is freed through the client that came with it, so this must happen before client_
// is overwritten. `buffer` must not be the one already held, or it would be freed and then kept.
void CTuxedoReply::Reset(const CTuxedoClient* client, char* buffer, std::size_t length) {
  if (client_ != nullptr) client_->FreeBuffer(buffer_);
  client_ = client;
  buffer_ = buffer;
  length_ = buffer != nullptr ? length : 0;
}

char* CTuxedoClient::AllocateString(long size) const {
  if (!bound()) return nullptr;
  return functions_->tpalloc(kStringBufferType, nullptr, size);
}

void CTuxedoClient::FreeBuffer(char* buffer) const {
  if (bound() && buffer != nullptr) functions_->tpfree(buffer);
}

// Needs a bound client: JoinApplication checks bound() first, and CallService gets here only with
// allocated buffers.
int CTuxedoClient::LastErrorNumber() const { return functions_->gettperrno(); }

const char* CTuxedoClient::ErrorText(int error) const {
  const char* text = functions_->tpstrerror(error);
  // Never null, so the result can go straight to a %s.
  return text != nullptr ? text : "";
}

CTuxedoClient* GetTuxedoClient() {
  // Made on the first call and never deleted, so it remains usable while other static objects are
  // destroyed at exit.
  static CTuxedoClient* const client = new CTuxedoClient(BindTuxedo());
  return client;
}

int TuxedoInit(const std::string& address, const std::string& password, std::string* failure) {
  return GetTuxedoClient()->TuxedoInit(address, password, failure);
}

int CallService(const std::string& request, std::string* reply) {
  return GetTuxedoClient()->CallService(request, reply);
}

const char kTuxedoUnboundCause[] = "无法加载Tuxedo客户端wtuxws32";

int initTuxedoRuntimeEnviroment(std::string* failure) {
  pvWriteDebug(kMsgAsIs, kMsgEnter);
  int result = kResultFailed;
  CTuxedoClient* client = GetTuxedoClient();
  if (client->bound()) {
    const CConfigSettings* settings = GetConfigSettings();
    result = client->TuxedoInit(settings->TuxedoIp, settings->TuxedoPassword, failure);
  } else if (failure != nullptr) {
    *failure = kTuxedoUnboundCause;
  }
  pvWriteDebug(kMsgAsIs, kMsgLeave);
  return result;
}
