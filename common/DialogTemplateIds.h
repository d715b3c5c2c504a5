// The ids of the registered dialog templates (common/NativeWnd.h registers
// them), for what goes through every window the program can make.
#pragma once

#include <vector>

// The ids that have a builder, in ascending order.
std::vector<int> DialogTemplateIds();
