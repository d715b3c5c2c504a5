/*
 * Answers message boxes either through an installed handler or, without one, from a queue of
 * scripted answers that falls back to the default button. Scripted answers take precedence over
 * the handler. The queue, the handler and the last error text share one lock, which is released
 * before a handler runs or a line is logged.
 */
#include "common/MessageBox.h"

#include "common/Log.h"

#include <cstdarg>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <sstream>

namespace {

std::mutex g_BoxLock;
MessageBoxHandler g_Handler;
std::deque<std::string> g_Answers;
bool g_bAnswersRead = false;
std::string g_strLastError;

void ReadAnswersFromEnvironment()
{
    // The environment is read once. SysSetMessageBoxAnswers sets the same flag, so its answers are
    // not mixed with those of the environment.
    if (g_bAnswersRead)
        return;
    g_bAnswersRead = true;
    if (const char* env = std::getenv("ZMB_MSGBOX_ANSWERS")) {
        std::stringstream in(env);
        std::string item;
        // "yes,,no" queues three answers; the empty one matches no name and so becomes the default
        // answer of its box.
        while (std::getline(in, item, ','))
            g_Answers.push_back(item);
    }
}

int DefaultAnswer(unsigned type)
{
    // The low four bits select the button set; MB_DEFBUTTON2 is tested separately.
    unsigned buttons = type & 0xF;
    bool second = (type & MB_DEFBUTTON2) != 0;
    switch (buttons) {
    case MB_OKCANCEL: return second ? IDCANCEL : IDOK;
    case MB_YESNO:
    case MB_YESNOCANCEL: return second ? IDNO : IDYES;
    default: return IDOK;
    }
}

int ParseAnswer(const std::string& a, unsigned type)
{
    if (a == "ok") return IDOK;
    if (a == "cancel") return IDCANCEL;
    if (a == "yes") return IDYES;
    if (a == "no") return IDNO;
    return DefaultAnswer(type);
}

const char* AnswerName(int a)
{
    switch (a) {
    case IDOK: return "ok";
    case IDCANCEL: return "cancel";
    case IDYES: return "yes";
    case IDNO: return "no";
    default: return "?";
    }
}

} // namespace

int SysHeadlessMessageBox(const std::string& text, const std::string& caption, unsigned type)
{
    int answer;
    {
        std::lock_guard<std::mutex> guard(g_BoxLock);
        ReadAnswersFromEnvironment();
        // Each box uses up one answer, in order, whatever its buttons are.
        if (!g_Answers.empty()) {
            answer = ParseAnswer(g_Answers.front(), type);
            g_Answers.pop_front();
        } else {
            answer = DefaultAnswer(type);
        }
    }
    ReportLog("MessageBox [%s] %s -> %s", caption.c_str(), text.c_str(), AnswerName(answer));
    return answer;
}

void SysSetMessageBoxAnswers(const std::string& commaSeparated)
{
    std::lock_guard<std::mutex> guard(g_BoxLock);
    g_bAnswersRead = true;
    g_Answers.clear();
    std::stringstream in(commaSeparated);
    std::string item;
    while (std::getline(in, item, ','))
        g_Answers.push_back(item);
}

MessageBoxHandler SysSetMessageBoxHandler(MessageBoxHandler handler)
{
    std::lock_guard<std::mutex> guard(g_BoxLock);
    // The former handler is returned so that the caller can put it back.
    MessageBoxHandler prev = std::move(g_Handler);
    g_Handler = std::move(handler);
    return prev;
}

int SysMessageBox(const std::string& text, const std::string& caption, unsigned type)
{
    MessageBoxHandler handler;
    bool scripted;
    {
        std::lock_guard<std::mutex> guard(g_BoxLock);
        ReadAnswersFromEnvironment();
        handler = g_Handler;
        // With the variable set, boxes stay scripted even after the queue runs out. Answers set
        // only by SysSetMessageBoxAnswers give way to the handler once used up.
        scripted = !g_Answers.empty() || std::getenv("ZMB_MSGBOX_ANSWERS") != nullptr;
    }
    // Runs on a copy outside the lock, so the handler may open another box or replace itself
    // without a deadlock.
    if (handler && !scripted)
        return handler(text, caption, type);
    return SysHeadlessMessageBox(text, caption, type);
}

void ErrorBox(const std::string& text)
{
    {
        std::lock_guard<std::mutex> guard(g_BoxLock);
        // Stored before the box opens, so the text can be read while it is still showing.
        g_strLastError = text;
    }
    SysMessageBox(text, "エラー", MB_OK | MB_ICONERROR);
}

std::string LastErrorBoxText()
{
    std::lock_guard<std::mutex> guard(g_BoxLock);
    return g_strLastError;
}

void ErrorBoxF(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string s = FormatTextV(fmt, args);
    va_end(args);
    ErrorBox(s);
}

bool AskYesNo(const std::string& text, const std::string& caption)
{
    return SysMessageBox(text, caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}
