// The source tree the tests were built from: its sample project and
// scripts. Kept out of the test programs' compile flags, so their objects do
// not depend on where the tree was checked out and a second checkout reuses
// the compiler cache.
#pragma once

#include <string>

const std::string& TestSourceDir();
