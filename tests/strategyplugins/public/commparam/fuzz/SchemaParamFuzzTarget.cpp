// Fuzz target of the scheme parameter document: the input is the text the
// host hands out for a task, read through LoadSchemaParam as at a scheme's
// start.  Any text gives a result without a crash, the host's text is
// handed back exactly once, and the packet is consistent with the result.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "common/ResultCodes.h"
#include "commparam/CommParamDef.h"
#include "hostapi/openapi.h"
#include "log/Logging.h"

namespace {

const int kHostHandle = 17;

// The host's side of the call: the current input, NUL-terminated in a block
// of its own, as the host's library allocates it.
const std::uint8_t* g_input = nullptr;
std::size_t g_inputSize = 0;
int g_handedOut = 0;
int g_handedBack = 0;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// Records are formed in full (the document goes into DEBUG and ERROR
// records) but go nowhere.
void DiscardRecord(const char*, int) {}

int Load(CschemaParamPacket* packet) {
  g_handedOut = 0;
  g_handedBack = 0;
  const int result = packet->LoadSchemaParam(kHostHandle);
  Check(g_handedOut == 1 && g_handedBack == 1);
  return result;
}

void CheckPacket(const CschemaParamPacket& packet, int result) {
  const int code = packet.GetResultCode();
  // A document whose ErrorMsg reads 0 can still lack a later element.
  Check(result == code || (result == kResultFailed && code == kResultOk));
  if (result != kResultOk) return;
  for (const auto& parameter : packet.GetStrategyParams()) {
    Check(packet.GetParam(parameter.first) == parameter.second);
  }
}

}  // namespace

extern "C" int VEXA_HOST_CALL PvGetSchemaParameter(int hostHandle, char** text) {
  Check(hostHandle == kHostHandle && text != nullptr);
  ++g_handedOut;
  char* block = static_cast<char*>(std::malloc(g_inputSize + 1));
  Check(block != nullptr);
  if (g_inputSize > 0) std::memcpy(block, g_input, g_inputSize);
  block[g_inputSize] = '\0';
  *text = block;
  return kResultOk;
}

extern "C" void VEXA_HOST_CALL PvFree(char** text) {
  if (text == nullptr || *text == nullptr) return;
  ++g_handedBack;
  std::free(*text);
  *text = nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (SetLogOutput(DiscardRecord), true);
  (void)quiet;
  g_input = data;
  g_inputSize = size;

  CschemaParamPacket packet;
  const int result = Load(&packet);
  CheckPacket(packet, result);

  // Loading the same document again into the used packet gives the same.
  const int code = packet.GetResultCode();
  const std::string message = packet.GetResultMsg();
  const std::map<std::string, std::string> parameters = packet.GetStrategyParams();
  Check(Load(&packet) == result);
  Check(packet.GetResultCode() == code && packet.GetResultMsg() == message);
  Check(packet.GetStrategyParams() == parameters);
  return 0;
}
