// Key scripts kept as files beside the program tests: one ZMB_KEY_SCRIPT
// event a line ("frame:key+" presses, "frame:key-" releases), lines starting
// with '#' are comments.
#pragma once

#include "tests/support/SourceDir.h"

#include <fstream>
#include <string>
#include <utility>
#include <vector>

// The script `name` of this folder as a ZMB_KEY_SCRIPT value, every frame
// moved by `shift` (a play that starts later, after the menus); "" when the
// file is missing.
inline std::string ReadKeyScript(const std::string& name, int shift = 0)
{
    std::ifstream in(TestSourceDir() + "/tests/programs/game/" + name);
    std::string out, line;
    while (std::getline(in, line)) {
        const size_t colon = line.find(':');
        if (line.empty() || line[0] == '#' || colon == std::string::npos)
            continue;
        if (!out.empty())
            out += ",";
        out += std::to_string(std::stoi(line.substr(0, colon)) + shift) + line.substr(colon);
    }
    return out;
}

// A ZMB_KEY_SCRIPT value of presses: each (frame, key) pressed on its frame
// and released on the next.
inline std::string Keys(const std::vector<std::pair<int, int>>& presses)
{
    std::string out;
    for (auto [frame, key] : presses) {
        if (!out.empty())
            out += ",";
        out += std::to_string(frame) + ":" + std::to_string(key) + "+," + std::to_string(frame + 1) + ":" +
               std::to_string(key) + "-";
    }
    return out;
}
