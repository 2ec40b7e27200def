#include "marketdata/TuxedoBinding.h"

#include <string>

const char kTuxedoLibraryBaseName[] = "wtuxws32";

namespace {

// Reads the symbol `name` into the function pointer `*slot`.  Returns
// whether it was found.
template <typename Function>
bool Resolve(platform::LibraryHandle library, const char* name, Function* slot) {
  *slot = reinterpret_cast<Function>(platform::FindLibrarySymbol(library, name));
  return *slot != nullptr;
}

// Binds the client library once; null when it cannot be bound.  The
// library stays loaded for the rest of the process, as do the pointers.
const TuxedoFunctions* MakeBinding() {
  static TuxedoFunctions functions;
  const std::string file_name = platform::SharedLibraryFileName(kTuxedoLibraryBaseName);
  platform::LibraryHandle library = platform::FindLoadedLibrary(file_name);
  if (library == nullptr) library = platform::LoadLibraryFile(file_name);
  if (library == nullptr) return nullptr;
  if (!BindTuxedoFunctions(library, &functions)) {
    platform::UnloadLibrary(library);
    return nullptr;
  }
  return &functions;
}

}  // namespace

bool BindTuxedoFunctions(platform::LibraryHandle library, TuxedoFunctions* out) {
  if (library == nullptr || out == nullptr) return false;
  bool complete = true;
  // Every name is looked up, in the documented order, even after a miss.
  complete &= Resolve(library, "tpinit", &out->tpinit);
  complete &= Resolve(library, "tpterm", &out->tpterm);
  complete &= Resolve(library, "tpchkauth", &out->tpchkauth);
  complete &= Resolve(library, "tpfree", &out->tpfree);
  complete &= Resolve(library, "tpalloc", &out->tpalloc);
  complete &= Resolve(library, "tpcall", &out->tpcall);
  Resolve(library, "tpacall", &out->tpacall);  // optional
  complete &= Resolve(library, "tpgetrply", &out->tpgetrply);
  complete &= Resolve(library, "gettperrno", &out->gettperrno);
  complete &= Resolve(library, "tpstrerror", &out->tpstrerror);
  complete &= Resolve(library, "gettpurcode", &out->gettpurcode);
  complete &= Resolve(library, "tuxputenv", &out->tuxputenv);
  return complete;
}

const TuxedoFunctions* BindTuxedo() {
  // A function-local static: made once, safely, whichever task comes first.
  static const TuxedoFunctions* const binding = MakeBinding();
  return binding;
}
