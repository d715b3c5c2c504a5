// The editor's screen in a program test: 1280 x 1024, the size the editor's
// windows are laid out for. The X11 run's virtual display has that size
// already; Qt's headless screen is 800 x 600 unless its configuration file
// says otherwise, so there the environment entry names one.
#pragma once

#include "tests/support/TempProject.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// The environment entries for RunProgram (none on X11); the configuration
// file is written into the working folder.
inline std::vector<std::string> Screen1280Env()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && std::string(platform).rfind("offscreen", 0) != 0)
        return {};
    cTempProject::WriteText("screen.json", "{\"screens\": [{\"name\": \"s\", \"x\": 0, \"y\": 0, \"width\": 1280, "
                                           "\"height\": 1024, \"logicalDpi\": 96}]}\n");
    return {"QT_QPA_PLATFORM=offscreen:configfile=" + (std::filesystem::current_path() / "screen.json").string()};
}
