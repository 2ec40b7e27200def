// Counts the plug-in's PvFree calls.  This definition is linked into the
// test program, so the packet's calls land here first; each is passed on
// to the PvFree of the real openapi library (the next definition in the
// lookup order), which releases the host's text.
#include <dlfcn.h>

#include "CommParamTestSupport.h"
#include "hostapi/openapi.h"

namespace {

int g_pvFreeCalls = 0;

using PvFreeFunc = void (*)(char**);

PvFreeFunc LibraryFree() {
  static const PvFreeFunc library_free =
      reinterpret_cast<PvFreeFunc>(dlsym(RTLD_NEXT, "PvFree"));
  return library_free;
}

}  // namespace

namespace commparamtest {

int PvFreeCalls() { return g_pvFreeCalls; }

bool PvFreeReachesLibrary() { return LibraryFree() != nullptr; }

}  // namespace commparamtest

extern "C" void VEXA_HOST_CALL PvFree(char** text) {
  ++g_pvFreeCalls;
  if (LibraryFree() != nullptr) LibraryFree()(text);
}
