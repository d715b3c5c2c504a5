/*
 * Runs a private X display for tests: it starts Xvfb and openbox as child processes, then drives
 * and inspects the display by running command-line tools. Every process is launched through one
 * spawn helper. The tools' output comes back through a pipe, and the xdotool wrapper that the
 * input and search methods use is built on that. The constructor puts the new display number into
 * this process's DISPLAY variable, so it must finish before any tool, or a program under test, is
 * started. Waiting is done by polling with a time limit.
 */
#include "tests/programs/editor/XSession.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// Starts argv with the given file actions; the process id or -1.
pid_t Spawn(const std::vector<std::string>& argv, posix_spawn_file_actions_t* actions)
{
    // The pointers lead into argv's own strings, so argv must outlive the spawn call. The list has
    // to end in a null pointer, which is how the child finds its end.
    std::vector<char*> argp;
    for (const std::string& s : argv)
        argp.push_back(const_cast<char*>(s.c_str()));
    argp.push_back(nullptr);
    pid_t pid = -1;
    // The program is looked up in PATH and gets the environment as it stands now, including a
    // DISPLAY set earlier in this process.
    return posix_spawnp(&pid, argp[0], actions, nullptr, argp.data(), environ) == 0 ? pid : -1;
}

// Ends a process this session started: a SIGTERM, and a SIGKILL when it has
// not gone within five seconds.
void End(pid_t pid)
{
    // A failed spawn leaves -1 here, and kill with -1 would signal every process the user may
    // signal.
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the child still runs and its pid once it has ended,
    // which also reaps it.
    const bool gone = WaitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, std::chrono::seconds(5));
    if (!gone) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
}

} // namespace

// The check runs before the clock is read, so it is tried at least once even with a zero timeout.
// A slow check can overrun the limit, as the time is looked at only between tries.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Runs a program to its end and returns its standard output; its error output is dropped. The
// status, if asked for, is the exit code, 128 plus the signal number (137 for SIGKILL, 9), or -1
// if it could not be started or waited for.
std::string CaptureProgram(const std::vector<std::string>& argv, int* status)
{
    int fds[2];
    // Close-on-exec keeps the pipe's ends out of the child, except for the copy made as its
    // descriptor 1.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        if (status)
            *status = -1;
        return "";
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const pid_t pid = Spawn(argv, &actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string out;
    char buf[4096];
    // Reading ends at 0, when no writer is left, which is why the parent's write end is closed
    // first. The output is drained before waitpid because a child facing a full pipe would block
    // and never exit.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        out.append(buf, size_t(n));
    }
    ::close(fds[0]);
    int st = 0;
    const int code = pid < 0 || ::waitpid(pid, &st, 0) != pid ? -1 : WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    if (status)
        *status = code;
    return out;
}

// On failure the reason is left in m_strError and the constructor returns early; whatever was
// started is ended by the destructor.
cXSession::cXSession(const std::string& screen)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        m_strError = "no pipe for Xvfb's display number";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // With -displayfd, Xvfb picks a free display number itself and writes it to descriptor 3, the
    // pipe's write end.
    m_nXvfb = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Xvfb writes its number and a newline once it takes connections.
    while (m_nXvfb > 0 && number.find('\n') == std::string::npos && ::poll(&p, 1, 30000) > 0) {
        char c = 0;
        if (::read(fds[0], &c, 1) != 1)
            break;
        number += c;
    }
    ::close(fds[0]);
    // Without the newline the number may be cut short, so it is not used. A complete "99" and
    // newline becomes ":99".
    if (number.find('\n') == std::string::npos) {
        m_strError = "Xvfb did not start";
        return;
    }
    ::setenv("DISPLAY", (":" + number.substr(0, number.find('\n'))).c_str(), 1);
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    m_nWm = Spawn({"openbox"}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    // The window manager has taken the screen when the root window names
    // its check window.
    const bool managed = m_nWm > 0 && WaitUntil(
                                          [] {
                                              return CaptureProgram({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"})
                                                         .find("window id") != std::string::npos;
                                          },
                                          std::chrono::seconds(90));
    if (!managed)
        m_strError = "openbox did not take the screen";
}

// The window manager goes first, while its display still exists.
cXSession::~cXSession()
{
    End(m_nWm);
    End(m_nXvfb);
}

// A failed command gives an empty string, the same as one that printed nothing.
std::string cXSession::Xdotool(const std::vector<std::string>& args)
{
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    int status = 0;
    std::string out = CaptureProgram(argv, &status);
    return status == 0 ? out : "";
}

std::string cXSession::WaitWindow(const std::string& title, std::chrono::seconds timeout)
{
    std::string found;
    WaitUntil(
        [&] {
            std::istringstream ids(Xdotool({"search", "--onlyvisible", "--name", title}));
            // The window manager has framed it: a picture or a click before
            // that would meet a window not yet in its place.
            for (std::string id; ids >> id;)
                if (CaptureProgram({"xprop", "-id", id, "WM_STATE"}).find("Normal") != std::string::npos) {
                    found = id;
                    return true;
                }
            return false;
        },
        timeout);
    return found;
}

bool cXSession::WaitNoWindow(const std::string& title, std::chrono::seconds timeout)
{
    return WaitUntil([&] { return Xdotool({"search", "--onlyvisible", "--name", title}).empty(); }, timeout);
}

int cXSession::Popups()
{
    int n = 0;
    std::istringstream windows(Xdotool({"search", "--onlyvisible", "--class", "editor"}));
    for (std::string w; std::getline(windows, w);) {
        const std::string info = CaptureProgram({"xwininfo", "-id", w});
        if (info.find("Override Redirect State: yes") != std::string::npos &&
            info.find("IsViewable") != std::string::npos)
            ++n;
    }
    return n;
}

// Succeeds with count or more popups, so an extra open submenu does not make it fail.
bool cXSession::WaitPopup(std::chrono::seconds timeout, int count)
{
    return WaitUntil([&] { return Popups() >= count; }, timeout);
}

sXRect cXSession::Rect(const std::string& window)
{
    const std::string info = CaptureProgram({"xwininfo", "-id", window});
    // Takes the number after the label and its colon, minus sign included, or 0 when the label is
    // absent.
    auto value = [&](const char* name) {
        std::smatch m;
        const std::regex re(std::string(name) + R"(:\s*(-?\d+))");
        return std::regex_search(info, m, re) ? std::atoi(m[1].str().c_str()) : 0;
    };
    return {value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height")};
}

void cXSession::Click(const std::string& window, int x, int y, int button)
{
    Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", std::to_string(button)});
}

void cXSession::DoubleClick(const std::string& window, int x, int y, int button)
{
    Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "--repeat", "2",
             "--delay", "80", std::to_string(button)});
}

// The button stays down until Release, so Press, Move and Release together make a drag.
void cXSession::Press(const std::string& window, int x, int y, int button)
{
    Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "mousedown", std::to_string(button)});
}

void cXSession::Move(const std::string& window, int x, int y)
{
    Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y)});
}

void cXSession::Release(int button)
{
    Xdotool({"mouseup", std::to_string(button)});
}

void cXSession::ClickScreen(int x, int y)
{
    Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

// Keys are separated by blanks and pressed in turn: "ctrl+s Return" is two presses, the first a
// combination.
void cXSession::Key(const std::string& keys)
{
    std::vector<std::string> args = {"key", "--delay", "40"};
    std::istringstream in(keys);
    for (std::string k; in >> k;)
        args.push_back(k);
    Xdotool(args);
}

void cXSession::KeyDown(const std::string& key)
{
    Xdotool({"keydown", key});
}

void cXSession::KeyUp(const std::string& key)
{
    Xdotool({"keyup", key});
}

void cXSession::Type(const std::string& text)
{
    Xdotool({"type", "--delay", "40", text});
}

bool cXSession::Shot(const std::string& window, const std::string& png)
{
    int status = 0;
    CaptureProgram({"import", "-window", window, png}, &status);
    return status == 0;
}
