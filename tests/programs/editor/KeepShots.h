// Pictures a program test took, copied to the folder ZMB_KEEP_SHOTS names.
// A relative name is taken from the folder the test program started in:
// each test works in a scratch project of its own, which goes with it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace keepshots {

// The folder the program started in, taken before any test changes it.
inline const std::filesystem::path g_StartFolder = std::filesystem::current_path();

} // namespace keepshots

// Copies the picture `shot` (in the current folder) as `kept`; nothing when
// ZMB_KEEP_SHOTS is unset or empty. The folder is made when it is missing.
inline void KeepShot(const std::filesystem::path& shot, const std::string& kept)
{
    const char* keep = std::getenv("ZMB_KEEP_SHOTS");
    if (!keep || !*keep)
        return;
    const std::filesystem::path folder = keepshots::g_StartFolder / keep;
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(shot, folder / kept, std::filesystem::copy_options::overwrite_existing);
}
