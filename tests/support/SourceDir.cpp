/*
 * Returns the source folder compiled in as ZMB_SOURCE_DIR, built on the first call.
 */
#include "tests/support/SourceDir.h"

const std::string& TestSourceDir()
{
    static const std::string dir = ZMB_SOURCE_DIR;
    return dir;
}
