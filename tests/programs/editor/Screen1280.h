// The editor's screen in a program test: 1280 x 1024, the size the editor's
// windows are laid out for. The X11 run's virtual display has that size
// already, and so has the headless screen of the test runs (their platform
// names screen-1280x1024.json); a headless run without a configuration file
// gets one here (Qt's own screen is 800 x 800).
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
    if (platform && (std::string(platform).rfind("offscreen", 0) != 0 ||
                     std::string(platform).find("configfile=") != std::string::npos))
        return {};
    cTempProject::WriteText("screen.json", "{\"screens\": [{\"name\": \"s\", \"x\": 0, \"y\": 0, \"width\": 1280, "
                                           "\"height\": 1024, \"logicalDpi\": 96}]}\n");
    return {"QT_QPA_PLATFORM=offscreen:configfile=" + (std::filesystem::current_path() / "screen.json").string()};
}
