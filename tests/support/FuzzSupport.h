// Shared set-up of the libFuzzer harnesses: a report log of the harness's
// own in the temporary folder, and seed inputs written into the corpus folder
// named on the command line when it is empty, so short runs start from valid
// files. A file named on the command line (an input to replay) is left alone. Seeds are built in memory (tests/support/RecordBytes.h).
#pragma once

#include "tests/support/RecordBytes.h"

#include <cstdint>
#include <vector>

void FuzzInit(int* argc, char*** argv, const std::vector<RecBytes>& seeds);
