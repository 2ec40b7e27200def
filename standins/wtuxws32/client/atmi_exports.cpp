// The exported ATMI functions.
//
// Contexts: each thread has at most one current context, made by its own
// tpinit and ended by its own tpterm (a second tpinit on the same thread
// leaves the first context).  Threads therefore never share a connection,
// and several contexts of one process call at once without a lock.  The
// TPMULTICONTEXTS flag is accepted; the behaviour is the same without it.
// The error number and the user return code are per thread as well.
#include "client/atmi.h"

#include <cstring>
#include <memory>
#include <string>

#include "client/ClientContext.h"
#include "client/ClientSettings.h"
#include "client/ErrorTexts.h"
#include "client/TypedBuffers.h"

namespace {

using wtuxclient::BufferType;
using wtuxclient::CallReply;
using wtuxclient::ClientContext;

// Longest service name (XATMI_SERVICE_NAME_LENGTH).
const std::size_t kMaxServiceName = 127;

struct ThreadState {
  std::unique_ptr<ClientContext> context;
  int error = 0;
  long urcode = 0;
};

ThreadState& State() {
  thread_local ThreadState state;
  return state;
}

int Fail(int error) {
  State().error = error;
  return -1;
}

// A TPINIT text up to its NUL, never past its 32 bytes.
std::string TpInitText(const char* field) {
  std::size_t length = 0;
  while (length < static_cast<std::size_t>(kTpInitTextSize) && field[length] != '\0') ++length;
  return std::string(field, length);
}

bool ValidServiceName(const char* svc) {
  if (svc == nullptr || svc[0] == '\0') return false;
  std::size_t length = 0;
  while (svc[length] != '\0') {
    if (++length > kMaxServiceName) return false;
  }
  return true;
}

// The request bytes of a call, left in the caller's buffer: a STRING up to
// its NUL inside the buffer, a CARRAY of `length` bytes, nothing for null.
// Returns 0 or TPEINVAL.
int RequestBytes(const char* data, long length, const char** bytes, std::size_t* size_out) {
  *bytes = nullptr;
  *size_out = 0;
  if (data == nullptr) return 0;
  BufferType type;
  std::size_t size = 0;
  if (!wtuxclient::DescribeBuffer(data, &type, &size)) return TPEINVAL;
  if (type == BufferType::kString) {
    const void* end = std::memchr(data, '\0', size);
    if (end == nullptr) return TPEINVAL;
    *bytes = data;
    *size_out = static_cast<std::size_t>(static_cast<const char*>(end) - data);
    return 0;
  }
  if (type == BufferType::kCarray && length >= 0 && static_cast<std::size_t>(length) <= size) {
    *bytes = data;
    *size_out = static_cast<std::size_t>(length);
    return 0;
  }
  return TPEINVAL;
}

bool IsLiveBuffer(const char* buffer) {
  BufferType type;
  std::size_t size = 0;
  return buffer != nullptr && wtuxclient::DescribeBuffer(buffer, &type, &size);
}

// The current context, or null (error TPEPROTO) when the thread has none.
ClientContext* CurrentContext() {
  ThreadState& state = State();
  if (state.context && state.context->broken()) state.context.reset();
  if (!state.context) State().error = TPEPROTO;
  return state.context.get();
}

// Ends the thread's context after a failure of its connection.
int FailCall(int error) {
  if (error == TPESYSTEM) State().context.reset();
  return Fail(error);
}

// Hands a reply to the caller: its data into *buffer (also for TPESVCFAIL,
// as ATMI does), its return code into the thread's state.
int DeliverReply(const CallReply& reply, char** buffer, long* length) {
  State().urcode = reply.urcode;
  if (reply.status != 0 && reply.status != TPESVCFAIL) return Fail(reply.status);
  const int stored = wtuxclient::StoreReply(reply.data(), reply.data_length, buffer, length);
  if (stored != 0) return Fail(stored);
  if (reply.status != 0) return Fail(reply.status);
  return 0;
}

int Timeout(long flags) { return (flags & TPNOTIME) != 0 ? -1 : wtuxclient::TimeoutMilliseconds(); }

int Init(TPINIT* tpinfo) {
  ThreadState& state = State();
  state.context.reset();
  std::string address;
  std::string host;
  int port = 0;
  if (!wtuxclient::ReadSetting(wtuxclient::kAddressSetting, &address) ||
      !wtuxclient::ParseListenerAddress(address, &host, &port)) {
    return Fail(TPEINVAL);
  }
  std::string user, client, password;
  if (tpinfo != nullptr) {
    user = TpInitText(tpinfo->usrname);
    client = TpInitText(tpinfo->cltname);
    password = TpInitText(tpinfo->passwd);
  }
  const int joined = ClientContext::Join(host, port, user, client, password,
                                         wtuxclient::ConnectTimeoutMilliseconds(), &state.context);
  if (joined != 0) return Fail(joined);
  return 0;
}

int Call(const char* svc, char* idata, long ilen, char** odata, long* olen, long flags) {
  if (!ValidServiceName(svc) || odata == nullptr || olen == nullptr || !IsLiveBuffer(*odata)) {
    return Fail(TPEINVAL);
  }
  const char* request = nullptr;
  std::size_t request_length = 0;
  const int invalid = RequestBytes(idata, ilen, &request, &request_length);
  if (invalid != 0) return Fail(invalid);
  ClientContext* context = CurrentContext();
  if (context == nullptr) return -1;
  const int timeout = Timeout(flags);
  std::uint32_t id = 0;
  int result = context->Send(svc, request, request_length, flags, timeout, &id);
  if (result != 0) return FailCall(result);
  CallReply reply;
  std::uint32_t got = 0;
  result = context->Receive(id, timeout, &got, &reply);
  if (result == TPETIME) context->Abandon(id);
  if (result != 0) return FailCall(result);
  result = DeliverReply(reply, odata, olen);
  context->Recycle(&reply.payload);
  return result;
}

int AsyncCall(const char* svc, char* data, long len, long flags) {
  if (!ValidServiceName(svc)) return Fail(TPEINVAL);
  const char* request = nullptr;
  std::size_t request_length = 0;
  const int invalid = RequestBytes(data, len, &request, &request_length);
  if (invalid != 0) return Fail(invalid);
  ClientContext* context = CurrentContext();
  if (context == nullptr) return -1;
  std::uint32_t id = 0;
  const int result = context->Send(svc, request, request_length, flags, Timeout(flags), &id);
  if (result != 0) return FailCall(result);
  if ((flags & TPNOREPLY) != 0) {
    context->Abandon(id);
    return 0;
  }
  return static_cast<int>(id);
}

int GetReply(int* cd, char** data, long* len, long flags) {
  if (cd == nullptr || data == nullptr || len == nullptr || !IsLiveBuffer(*data)) {
    return Fail(TPEINVAL);
  }
  const bool any = (flags & TPGETANY) != 0;
  if (!any && *cd <= 0) return Fail(TPEBADDESC);
  ClientContext* context = CurrentContext();
  if (context == nullptr) return -1;
  CallReply reply;
  std::uint32_t got = 0;
  const std::uint32_t wanted = any ? 0 : static_cast<std::uint32_t>(*cd);
  const int result = context->Receive(wanted, Timeout(flags), &got, &reply);
  if (result != 0) return FailCall(result);
  *cd = static_cast<int>(got);
  const int delivered = DeliverReply(reply, data, len);
  context->Recycle(&reply.payload);
  return delivered;
}

}  // namespace

// No exception may leave the library: every entry point turns one into
// TPEOS.
#define WTUX_GUARD(body, failure) \
  try {                           \
    body;                         \
  } catch (...) {                 \
    State().error = TPEOS;        \
    return failure;               \
  }

extern "C" {

int ATMI_CALL tpinit(TPINIT* tpinfo) { WTUX_GUARD(return Init(tpinfo), -1) }

int ATMI_CALL tpterm(void) {
  WTUX_GUARD(State().context.reset(); return 0, -1)
}

int ATMI_CALL tpchkauth(void) { return TPAPPAUTH; }

void ATMI_CALL tpfree(char* ptr) { wtuxclient::FreeBuffer(ptr); }

char* ATMI_CALL tpalloc(const char* type, const char* subtype, long size) {
  WTUX_GUARD(
      int error = 0; char* buffer = wtuxclient::AllocateBuffer(type, subtype, size, &error);
      if (buffer == nullptr) State().error = error; return buffer, nullptr)
}

int ATMI_CALL tpcall(const char* svc, char* idata, long ilen, char** odata, long* olen,
                     long flags) {
  WTUX_GUARD(return Call(svc, idata, ilen, odata, olen, flags), -1)
}

int ATMI_CALL tpacall(const char* svc, char* data, long len, long flags) {
  WTUX_GUARD(return AsyncCall(svc, data, len, flags), -1)
}

int ATMI_CALL tpgetrply(int* cd, char** data, long* len, long flags) {
  WTUX_GUARD(return GetReply(cd, data, len, flags), -1)
}

int ATMI_CALL gettperrno(void) { return State().error; }

char* ATMI_CALL tpstrerror(int err) { return const_cast<char*>(wtuxclient::ErrorText(err)); }

long ATMI_CALL gettpurcode(void) { return State().urcode; }

int ATMI_CALL tuxputenv(const char* string) {
  WTUX_GUARD(return wtuxclient::PutTuxedoEnvironment(string), -1)
}

}  // extern "C"
