// Linux: getifaddrs for the address, SIOCGIFHWADDR for the interface's MAC,
// /etc/machine-id for the serial.
#include "identity/MachineIdentity.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace host {
namespace {

constexpr int kMacBytes = 6;
constexpr std::size_t kSerialDigits = 8;

// The MAC of `interface_name`, or "" when it has none (or all zeros).
std::string ReadMac(const char* interface_name) {
  // The socket only gives ioctl something to work on; nothing is sent through it.
  int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return "";
  struct ifreq request;
  std::memset(&request, 0, sizeof request);
  // Copying at most IFNAMSIZ - 1 bytes leaves the last zeroed byte as the terminator.
  std::strncpy(request.ifr_name, interface_name, IFNAMSIZ - 1);
  int rc = ::ioctl(fd, SIOCGIFHWADDR, &request);
  ::close(fd);
  if (rc != 0) return "";
  const auto* bytes = reinterpret_cast<const unsigned char*>(request.ifr_hwaddr.sa_data);
  bool all_zero = true;
  std::string mac;
  for (int i = 0; i < kMacBytes; ++i) {
    char pair[4];
    std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
    if (i > 0) mac += '-';
    mac += pair;
    if (bytes[i] != 0) all_zero = false;
  }
  return all_zero ? "" : mac;
}

// Returns the first eight hex digits, in capitals, of the first file that has that many:
// "3f9a-12c47b" gives "3F9A12C4". The serial starts afresh for each path, so digits of two files
// are not mixed.
std::string ReadSerial() {
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::ifstream in(path);
    std::string id;
    // A missing or empty file fails the extraction and the next path is tried.
    if (!(in >> id)) continue;
    std::string serial;
    for (char c : id) {
      if (!std::isxdigit(static_cast<unsigned char>(c))) continue;
      serial += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (serial.size() == kSerialDigits) return serial;
    }
  }
  return "";
}

}  // namespace

MachineIdentity ReadMachineIdentity() {
  MachineIdentity identity;
  struct ifaddrs* addresses = nullptr;
  if (::getifaddrs(&addresses) == 0) {
    for (struct ifaddrs* a = addresses; a != nullptr; a = a->ifa_next) {
      // getifaddrs lists interfaces without an address with a null ifa_addr, so that is tested
      // before the family.
      if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET) continue;
      if ((a->ifa_flags & IFF_LOOPBACK) != 0) continue;
      const auto* in = reinterpret_cast<const struct sockaddr_in*>(a->ifa_addr);
      char text[INET_ADDRSTRLEN] = {0};
      if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) == nullptr) continue;
      identity.ip = text;
      // The name belongs to the entry that gave the address, so both values describe one
      // interface. An empty MAC does not move the search on. The name lives in the list, hence the
      // read before freeifaddrs.
      identity.mac = ReadMac(a->ifa_name);
      break;
    }
    ::freeifaddrs(addresses);
  }
  identity.harddisk = ReadSerial();
  return identity;
}

}  // namespace host
