// A stand-in for the game program in the editor's test-play tests. It
// carries the game program's string table, so the editor's search takes
// it; it records what it was started with and sends the test-play notices
// as its plan says.
//
// Each run appends to standin-log.txt in the working folder: "run <pid>",
// one "arg <text>" per argument, "cwd <folder>", "testplay <value>" (the
// ZMB_TESTPLAY variable, "-" when unset), "palette <seconds>" (the last
// change of data/CommonPalette.cplt4, -1 when missing), then "done". The
// file its first argument names is copied to standin-stage-<pid>.bin.
//
// ZMB_STANDIN_PLAN: steps separated by commas, run in order (default
// "start,end"): start / end / end0 (the start notice, the end notice with
// 1, the end notice with 0), sleep:MS, waitlog:TEXT (until Report_Editor.txt
// holds TEXT, at most 30 s), hang (until killed, at most 60 s), exit:N.
#include "platform/system/NoticeChannel.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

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

namespace {

namespace fs = std::filesystem;

void Notice(uint32_t kind, int32_t value)
{
    SysSendNotice("Zembrintokal4", kind, &value, sizeof value);
}

bool LogHolds(const std::string& text)
{
    std::ifstream in("Report_Editor.txt", std::ios::binary);
    std::string log(std::istreambuf_iterator<char>(in), {});
    return log.find(text) != std::string::npos;
}

void Record(int argc, char** argv)
{
    std::ofstream out("standin-log.txt", std::ios::app);
    out << "run " << getpid() << "\n";
    for (int i = 1; i < argc; ++i)
        out << "arg " << argv[i] << "\n";
    out << "cwd " << fs::current_path().string() << "\n";
    const char* marker = std::getenv("ZMB_TESTPLAY");
    out << "testplay " << (marker ? marker : "-") << "\n";
    std::error_code ec;
    auto when = fs::last_write_time("data/CommonPalette.cplt4", ec);
    long long seconds = -1;
    if (!ec)
        seconds = std::chrono::duration_cast<std::chrono::seconds>(
                      std::chrono::file_clock::to_sys(when).time_since_epoch())
                      .count();
    out << "palette " << seconds << "\n";
    if (argc > 1) {
        std::string stage = argv[1];
        for (char& c : stage)
            if (c == '\\')
                c = '/';
        fs::copy_file(stage, "standin-stage-" + std::to_string(getpid()) + ".bin", fs::copy_options::overwrite_existing, ec);
    }
    out << "done\n";
}

} // namespace

int main(int argc, char** argv)
{
    Record(argc, argv);
    const char* plan = std::getenv("ZMB_STANDIN_PLAN");
    std::stringstream steps(plan ? plan : "start,end");
    std::string step;
    while (std::getline(steps, step, ',')) {
        const std::string arg = step.find(':') == std::string::npos ? "" : step.substr(step.find(':') + 1);
        const std::string verb = step.substr(0, step.find(':'));
        if (verb == "start") {
            Notice(COPYDATA_TESTPLAY_START, 1);
        } else if (verb == "end") {
            Notice(COPYDATA_TESTPLAY_END, 1);
        } else if (verb == "end0") {
            Notice(COPYDATA_TESTPLAY_END, 0);
        } else if (verb == "sleep") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(arg.c_str())));
        } else if (verb == "waitlog") {
            for (int i = 0; i < 3000 && !LogHolds(arg); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else if (verb == "hang") {
            std::this_thread::sleep_for(std::chrono::seconds(60));
        } else if (verb == "exit") {
            return std::atoi(arg.c_str());
        }
    }
    return 0;
}
