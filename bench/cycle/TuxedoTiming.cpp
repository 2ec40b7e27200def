// A timing stand-in with the file name and soname of the Tuxedo client
// (libwtuxws32.so), loaded by path before the plug-in binds the client.
// Each ATMI function forwards to the real library (REAL_WTUXWS32_PATH) and
// adds its duration to the tallies of CallTimes.h.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "CallTimes.h"
#include "client/atmi.h"

namespace {

cycle::TuxedoTimes g_times;

void* RealSymbol(const char* name) {
  static void* const library = ::dlopen(REAL_WTUXWS32_PATH, RTLD_NOW | RTLD_LOCAL);
  void* symbol = library != nullptr ? ::dlsym(library, name) : nullptr;
  if (symbol == nullptr) {
    std::fprintf(stderr, "Tuxedo timing: %s of %s not found\n", name, REAL_WTUXWS32_PATH);
    std::abort();
  }
  return symbol;
}

template <typename Proc>
Proc Real(const char* name) {
  return reinterpret_cast<Proc>(RealSymbol(name));
}

}  // namespace

#define FORWARD(tally, name, ...)                                          \
  static const auto real = Real<decltype(&name)>(#name);                   \
  cycle::ScopedTally timed(&g_times.tally);                                \
  return real(__VA_ARGS__)

extern "C" {

WTUX_EXPORT const cycle::TuxedoTimes* vexaCycleTuxedoTimes() { return &g_times; }

int tpinit(TPINIT* tpinfo) { FORWARD(other, tpinit, tpinfo); }
int tpterm(void) { FORWARD(other, tpterm); }
int tpchkauth(void) { FORWARD(other, tpchkauth); }
void tpfree(char* ptr) { FORWARD(other, tpfree, ptr); }
char* tpalloc(const char* type, const char* subtype, long size) {
  FORWARD(other, tpalloc, type, subtype, size);
}
int tpcall(const char* svc, char* idata, long ilen, char** odata, long* olen, long flags) {
  FORWARD(call, tpcall, svc, idata, ilen, odata, olen, flags);
}
int tpacall(const char* svc, char* data, long len, long flags) {
  FORWARD(call, tpacall, svc, data, len, flags);
}
int tpgetrply(int* cd, char** data, long* len, long flags) {
  FORWARD(call, tpgetrply, cd, data, len, flags);
}
int gettperrno(void) { FORWARD(other, gettperrno); }
char* tpstrerror(int err) { FORWARD(other, tpstrerror, err); }
long gettpurcode(void) { FORWARD(other, gettpurcode); }
int tuxputenv(const char* string) { FORWARD(other, tuxputenv, string); }

}  // extern "C"
