// The game program of the in-process test-play tests: it carries the game
// program's string table, so the editor starts it, and records how it was
// started in started.txt of its working folder: the argument count, each
// argument, then the ZMB_TESTPLAY variable, one to a line. While a file
// "hold" is there it stays 0.3 s before it ends; it ends with code 3.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

asm(R"(
    .pushsection .note.zembrintokal, "a", %note
    .balign 4
    .long 13, 40, 1
    .asciz "Zembrintokal"
    .balign 4
    .short 0
    .short 4, 'G', 'A', 'M', 'E'
    .fill 14, 2, 0
    .balign 4
    .popsection
)");

int main(int argc, char** argv)
{
    {
        std::ofstream out("started.txt");
        out << argc - 1 << "\n";
        for (int i = 1; i < argc; ++i)
            out << argv[i] << "\n";
        const char* marker = std::getenv("ZMB_TESTPLAY");
        out << (marker ? marker : "") << "\n";
    }
    if (std::filesystem::exists("hold"))
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return 3;
}
