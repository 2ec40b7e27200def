// The service client: joins the Tuxedo application through the bound
// workstation client and calls the market-data service "HQTRAN_BATCH".
// Everything it reports goes to the legacy logger (pvlog); the application
// password is kept in memory only and never logged.
//
// Associations are per thread in the workstation client (TPMULTICONTEXTS):
// each task joins on its own calling thread, and a call rejoins on the
// thread that met the broken association.
#ifndef STRATEGYPLUGINS_PUBLIC_MARKETDATA_TUXEDOCLIENT_H_
#define STRATEGYPLUGINS_PUBLIC_MARKETDATA_TUXEDOCLIENT_H_

#include <cstddef>
#include <string>

#include "marketdata/TuxedoBinding.h"
#include "platform/mutex.h"

class CTuxedoClient;

// A reply of CallService left where the client library put it, in its
// reply buffer, which this frees: for a large reply that is decoded where
// it lies instead of being copied out first.
class CTuxedoReply {
 public:
  CTuxedoReply() = default;
  ~CTuxedoReply() { Reset(nullptr, nullptr, 0); }
  CTuxedoReply(const CTuxedoReply&) = delete;
  CTuxedoReply& operator=(const CTuxedoReply&) = delete;

  // The reply text up to its first NUL, and its length; empty while there
  // is no reply.  The text may be changed where it lies.
  char* text() const { return buffer_ != nullptr ? buffer_ : empty_; }
  std::size_t length() const { return length_; }

 private:
  friend class CTuxedoClient;
  // Frees the buffer held and holds `buffer` of `client` instead.
  void Reset(const CTuxedoClient* client, char* buffer, std::size_t length);

  const CTuxedoClient* client_ = nullptr;
  char* buffer_ = nullptr;
  std::size_t length_ = 0;
  mutable char empty_[1] = {'\0'};
};

class CTuxedoClient {
 public:
  // The size of the reply buffer of every call.
  static constexpr long kReplyBufferSize = 409600;
  // tpinit is tried this many times, this long apart.
  static constexpr int kJoinAttempts = 10;
  static constexpr unsigned kJoinRetryDelayMs = 50;
  // The attempts of a join assume attempts that fail fast: once this many
  // milliseconds have passed since the first began, no further attempt is
  // made, so that a listener that accepts and never answers costs a join
  // this budget and one attempt more.
  static constexpr unsigned kJoinBudgetMs = 3000;
  // The same bound for CallService: once this many milliseconds have
  // passed since its first tpcall began, neither the rejoin nor the second
  // call is started, and the rejoin has only what is left of it.
  static constexpr unsigned kCallBudgetMs = 3000;
  // The organisation and department ids sent after every request (a
  // negative id would not be sent; this system always sends 0).
  static constexpr int kOrgId = 0;
  static constexpr int kDeptId = 0;

  // `functions` (not owned, may be null: an unbound client whose every
  // operation fails) must outlive the client.
  explicit CTuxedoClient(const TuxedoFunctions* functions);
  CTuxedoClient(const CTuxedoClient&) = delete;
  CTuxedoClient& operator=(const CTuxedoClient&) = delete;

  // Whether the client library was bound.
  bool bound() const { return functions_ != nullptr; }

  // Keeps `address` ("host:port", put after "WSNADDR=//") and `password`
  // (at most 31 characters; a longer one is cut) and joins the
  // application on the calling thread.  Returns 0 or -1 (reported); on -1
  // `*failure` (may be null) receives the reported text.
  int TuxedoInit(const std::string& address, const std::string& password,
                 std::string* failure = nullptr);

  // Sends `request` with the organisation and department ids to
  // "HQTRAN_BATCH" and stores the reply text (up to its first NUL) in
  // `*reply`.  Returns 0, or -1 with the error text in `*reply` (reported).
  // A broken association (TPESYSTEM, TPEPROTO) is joined again once with
  // the kept settings; there are at most two calls.
  int CallService(const std::string& request, std::string* reply);
  // The same with the reply left in the reply buffer, in `*reply`; on
  // failure `*reply` holds nothing and `*error` receives the error text.
  // `*cause` (may be null) then receives what the operator is told: the
  // error text without its line feed, followed by the failure of the
  // rejoin when one was made and failed.
  int CallService(const std::string& request, CTuxedoReply* reply, std::string* error,
                  std::string* cause = nullptr);

  // A STRING buffer of `size` bytes from the client library, or nullptr
  // (also when unbound).  Give it back with FreeBuffer.
  char* AllocateString(long size) const;
  // Gives back a buffer of AllocateString; null is ignored.
  void FreeBuffer(char* buffer) const;

 private:
  // tpterm, then tpinit with the kept settings, attempts started within
  // `budgetMs`.  Returns 0, or -1 with the reported text in `*failure`.
  int JoinApplication(unsigned budgetMs, std::string* failure);
  // The Tuxedo error number and its text, now.
  int LastErrorNumber() const;
  const char* ErrorText(int error) const;

  const TuxedoFunctions* const functions_;
  // Guards the kept settings, which tasks on other threads may replace.
  platform::Mutex mutex_;
  std::string address_;
  std::string password_;
};

// The process-wide client on the process-wide binding (BindTuxedo): made
// on first use, never destroyed.  Unbound when the binding failed.
CTuxedoClient* GetTuxedoClient();

// TuxedoInit and CallService of the process-wide client.
int TuxedoInit(const std::string& address, const std::string& password,
               std::string* failure = nullptr);
int CallService(const std::string& request, std::string* reply);

// Prepares the Tuxedo environment at a scheme start: binds the client
// library and joins the application with TuxedoIp and TuxedoPassword of
// GetConfigSettings() (read once per process).  Returns 0, or -1 when the
// library could not be bound (silently) or the join failed (reported).  On
// -1 `*failure` (may be null) receives the cause, for the operator.
int initTuxedoRuntimeEnviroment(std::string* failure = nullptr);

// The cause initTuxedoRuntimeEnviroment gives when the client library
// could not be bound.
extern const char kTuxedoUnboundCause[];

#endif  // STRATEGYPLUGINS_PUBLIC_MARKETDATA_TUXEDOCLIENT_H_
