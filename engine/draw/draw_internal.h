#pragma once
// The layer's own texts in its logs and boxes (not for other modules).

#include "platform/sjis.h"

// A Japanese text of the layer's own, as the CP932 bytes the logs take.
inline const char* J(const char* utf8Literal) { return sjis::SJ(utf8Literal).c_str(); }
