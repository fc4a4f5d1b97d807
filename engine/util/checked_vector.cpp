/*
 * Puts one index error into both logs as the same text, then asks for the close and returns, so
 * the caller must still supply an element.
 */
#include "engine/util/checked_vector.h"

#include "engine/util/format.h"
#include "engine/util/log.h"
#include "platform/close_request.h"
#include "platform/sjis.h"

void ReportIndexError(long long index, long long size) {
    std::string text = FormatBoundedF(1024, sjis::SJ("err Vector外参照 [%d] ( %d , %d )").c_str(),
                                      static_cast<int>(index), static_cast<int>(size), 16);
    TraceLog(text.c_str());
    ReportLog("%s", text.c_str());
    platform::PostCloseRequest();
}
