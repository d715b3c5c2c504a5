/*
 * Turns container and exception failures into log lines; a failed access also requests a close,
 * then returns, so its caller must still supply an element or throw.
 */
#include "common/Vector.h"

#include "common/Log.h"
#include "platform/system/ThreadQueue.h"

void ReportAccessFailure(char kind, long long index, long long size, long long elementSize)
{
    std::string text = FormatText("err %c[%lld] ( %lld , %lld )", kind, index, size, elementSize);
    ECLog(text.c_str());
    ReportLogText(text);
    SysRequestClose();
}

void LogCaughtException(const char* where, const char* what)
{
    ReportLog("%s : %s", where ? where : "?", what ? what : "");
}
