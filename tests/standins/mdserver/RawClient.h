// A client of the stand-in frames written by hand, for tests that speak to
// the server below the ATMI functions: garbage, half frames, wrong proofs.
#ifndef TESTS_STANDINS_MDSERVER_RAWCLIENT_H_
#define TESTS_STANDINS_MDSERVER_RAWCLIENT_H_

#include <cstdint>
#include <string>

#include "net/Socket.h"
#include "wire/Frame.h"

class RawClient {
 public:
  // Every wait of the client is bounded by this.
  static const int kWaitMs = 5000;

  // Connects to 127.0.0.1:`port` and reads the challenge.
  bool Connect(int port);
  // Answers the challenge with `password`.  Returns the server's status (0
  // or TPEPERM), or -1 when the conversation broke.
  int Authenticate(const std::string& password);
  // Sends a call and reads its reply.  Returns the reply status, or -1.
  int Call(const std::string& service, const std::string& data, std::string* reply);
  // Sends raw bytes.
  bool SendRaw(const std::string& bytes);
  // Reads the next frame.
  wtuxwire::ReadStatus Read(wtuxwire::FrameHeader* header, std::string* payload);
  // Reads until the server closes; true when a kError frame came first or
  // the connection simply ended within the wait.
  bool ExpectErrorThenClose(std::string* message);

  wtuxnet::Socket& socket() { return socket_; }

 private:
  wtuxnet::Socket socket_;
  std::string nonce_;
  std::uint32_t next_id_ = 1;
};

#endif  // TESTS_STANDINS_MDSERVER_RAWCLIENT_H_
