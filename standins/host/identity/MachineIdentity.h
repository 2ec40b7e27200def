// The identity of this computer as the host reports it to a plug-in: the
// first non-loopback IPv4 address, the MAC address of that interface and a
// stable serial of the machine.
#ifndef STANDINS_HOST_IDENTITY_MACHINEIDENTITY_H_
#define STANDINS_HOST_IDENTITY_MACHINEIDENTITY_H_

#include <string>

namespace host {

struct MachineIdentity {
  std::string ip;        // dotted IPv4, e.g. "10.1.2.3"
  std::string mac;       // six hex pairs in capitals joined by '-'
  std::string harddisk;  // eight hex digits in capitals
};

// Reads the identity from the operating system.  A value that cannot be
// found is left empty (e.g. no network interface but loopback).
MachineIdentity ReadMachineIdentity();

}  // namespace host

#endif  // STANDINS_HOST_IDENTITY_MACHINEIDENTITY_H_
