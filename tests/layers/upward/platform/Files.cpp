// The platform layer includes only itself.
#include "platform/Files.h"
