/* The build's version text, put together by the build from the project's
   version and the source revision at configure time. */
#include "version.h"

#ifndef VELMORA_VERSION_NUMBER
#define VELMORA_VERSION_NUMBER "0.0.0"
#endif
#ifndef VELMORA_REVISION
#define VELMORA_REVISION "unknown"
#endif
#define VELMORA_VERSION_TEXT "zud_orov10-v" VELMORA_VERSION_NUMBER "-" VELMORA_REVISION

static_assert(sizeof VELMORA_VERSION_TEXT - 1 <= 32, "the version text has at most 32 characters");

const char VelmoraVersion[] = VELMORA_VERSION_TEXT;
