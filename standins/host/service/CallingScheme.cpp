#include "service/CallingScheme.h"

namespace host {
namespace {

thread_local int calling_scheme = 0;

}  // namespace

void SetCallingScheme(int scheme_id) { calling_scheme = scheme_id; }

int CallingScheme() { return calling_scheme; }

}  // namespace host
