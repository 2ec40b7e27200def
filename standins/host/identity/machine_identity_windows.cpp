// Windows: GetAdaptersAddresses (iphlpapi) for the address and the MAC of
// its adapter, the volume serial of the system drive for the serial.
#include "identity/MachineIdentity.h"

#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>

#include <cstdio>
#include <vector>

namespace host {
namespace {

constexpr ULONG kMacBytes = 6;
// Microsoft's advice: start with 15 KB, which holds the adapters of
// nearly every machine; a larger need is reported and retried.
constexpr ULONG kFirstBufferBytes = 15 * 1024;
constexpr int kBufferAttempts = 4;
constexpr unsigned char kLoopbackNet = 127;

// The six bytes as "AA-BB-CC-DD-EE-FF", or "" when the adapter has no MAC
// of that length (or all zeros).
std::string FormatMac(const IP_ADAPTER_ADDRESSES& adapter) {
  if (adapter.PhysicalAddressLength != kMacBytes) return "";
  bool all_zero = true;
  std::string mac;
  for (ULONG i = 0; i < kMacBytes; ++i) {
    char pair[4];
    std::snprintf(pair, sizeof pair, "%02X", adapter.PhysicalAddress[i]);
    if (i > 0) mac += '-';
    mac += pair;
    if (adapter.PhysicalAddress[i] != 0) all_zero = false;
  }
  return all_zero ? "" : mac;
}

// The adapter's first IPv4 address outside 127.0.0.0/8, or "".
std::string FirstAddress(const IP_ADAPTER_ADDRESSES& adapter) {
  for (const IP_ADAPTER_UNICAST_ADDRESS* a = adapter.FirstUnicastAddress; a != nullptr;
       a = a->Next) {
    const SOCKADDR* address = a->Address.lpSockaddr;
    if (address == nullptr || address->sa_family != AF_INET) continue;
    const auto* in = reinterpret_cast<const sockaddr_in*>(address);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&in->sin_addr);
    if (bytes[0] == kLoopbackNet) continue;
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
    return text;
  }
  return "";
}

// The adapters with their IPv4 addresses, in the system's order; empty
// when they cannot be read.
std::vector<unsigned char> ReadAdapters() {
  const ULONG flags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
  ULONG size = kFirstBufferBytes;
  std::vector<unsigned char> buffer;
  for (int attempt = 0; attempt < kBufferAttempts; ++attempt) {
    buffer.assign(size, 0);
    ULONG rc = ::GetAdaptersAddresses(AF_INET, flags, nullptr,
                                      reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()),
                                      &size);
    if (rc == ERROR_SUCCESS) return buffer;
    if (rc != ERROR_BUFFER_OVERFLOW) break;
  }
  return {};
}

// The volume serial of the drive Windows is installed on, "" when unknown.
std::string ReadSerial() {
  char system_dir[MAX_PATH + 1] = {0};
  const UINT length = ::GetSystemDirectoryA(system_dir, sizeof system_dir);
  if (length < 3 || length > MAX_PATH || system_dir[1] != ':') return "";
  const char root[] = {system_dir[0], ':', '\\', '\0'};
  DWORD serial = 0;
  if (!::GetVolumeInformationA(root, nullptr, 0, &serial, nullptr, nullptr, nullptr, 0)) {
    return "";
  }
  char text[16];
  std::snprintf(text, sizeof text, "%08lX", static_cast<unsigned long>(serial));
  return text;
}

}  // namespace

MachineIdentity ReadMachineIdentity() {
  MachineIdentity identity;
  std::vector<unsigned char> buffer = ReadAdapters();
  if (!buffer.empty()) {
    for (const auto* adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data());
         adapter != nullptr; adapter = adapter->Next) {
      if (adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK) continue;
      if (adapter->OperStatus != IfOperStatusUp) continue;
      std::string ip = FirstAddress(*adapter);
      if (ip.empty()) continue;
      identity.ip = ip;
      identity.mac = FormatMac(*adapter);
      break;
    }
  }
  identity.harddisk = ReadSerial();
  return identity;
}

}  // namespace host
