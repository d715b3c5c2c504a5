/*
 * Turns each dialog call into a FILEDIALOGREQUEST, passes it through Run to the one installed
 * handler and hands back the first chosen path. Having no handler, a cancelled dialog and an empty
 * choice look alike to callers: 0 or false. Text arguments are copied into the request, null
 * pointers becoming empty strings.
 */
#include "common/FileDialogs.h"

#include "common/MessageBox.h"
#include "common/NativeWnd.h"
#include "common/Path.h"
#include "platform/system/Text.h"

#include <cstring>

namespace {

FileDialogHandler g_Handler;

bool Run(const FILEDIALOGREQUEST& req, std::vector<std::string>& out)
{
    // An empty list counts as cancelled even when the handler reports success, because the callers
    // take chosen.front() unchecked.
    return g_Handler && g_Handler(req, out) && !out.empty();
}

} // namespace

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler)
{
    FileDialogHandler prev = std::move(g_Handler);
    g_Handler = std::move(handler);
    return prev;
}

std::vector<std::pair<std::string, std::string>> ParseFilter(const char* filter, size_t size)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!filter)
        return pairs;
    size_t i = 0;
    // Reads up to the next zero byte or the end of the buffer and steps over that zero. False
    // means an empty string, which is how the list's closing zero is recognised.
    auto next = [&](std::string& s) {
        size_t start = i;
        while (i < size && filter[i])
            ++i;
        s.assign(filter + start, i - start);
        if (i < size)
            ++i;
        return !s.empty();
    };
    while (i < size) {
        std::string desc, pattern;
        // A description without a pattern is dropped. With "A\0*.a\0\0" the first pass yields one
        // pair, the second reads an empty description and stops.
        if (!next(desc) || !next(pattern))
            break;
        pairs.emplace_back(desc, pattern);
    }
    return pairs;
}

int OpenFileDialog(HWND owner, std::string& file, const char* initialDir, const char* title, const char* filter,
                   size_t filterSize, const char* defExt, int multi, std::vector<std::string>* out)
{
    file.clear();
    FILEDIALOGREQUEST req;
    req.eKind = eFileDialog::Open;
    req.hOwner = owner;
    req.strInitialDir = initialDir ? initialDir : "";
    req.strTitle = title ? title : "";
    req.vFilters = ParseFilter(filter, filterSize);
    req.strDefExt = defExt ? defExt : "";
    req.bMulti = multi != 0;
    req.bMustExist = true;
    std::vector<std::string> chosen;
    if (!Run(req, chosen))
        return 0;
    file = chosen.front();
    // Only what this call appends is touched: entries the caller already had
    // keep their text.
    if (out)
        out->insert(out->end(), chosen.begin(), chosen.end());
    return 1;
}

bool ChooseProjectFile(HWND owner, std::string& file, const char* folder, const char* titleUtf8,
                       const char* filterText, const char* pattern, const char* defExt)
{
    const std::string title = SJ(titleUtf8);
    // The zeros are added as single characters; appended as a string literal, "\0" would add
    // nothing.
    const std::string filter = std::string(filterText) + '\0' + pattern + '\0';
    std::string chosen;
    // The + 1 takes in the terminating zero of c_str(), which serves as the second zero that
    // closes the list.
    if (!OpenFileDialog(owner, chosen, folder, title.c_str(), filter.c_str(), filter.size() + 1, defExt, 0, nullptr))
        return false;
    // The conversion works on a local copy, so file keeps its old value when it fails.
    if (!MakeRelativePath(chosen))
        return false;
    file = chosen;
    return true;
}

int SaveFileDialog(HWND owner, std::string& file, const char* initialDir, const char* title, const char* filter,
                   size_t filterSize, const char* defExt, int keepName)
{
    FILEDIALOGREQUEST req;
    req.eKind = eFileDialog::Save;
    req.hOwner = owner;
    req.strInitialDir = initialDir ? initialDir : "";
    req.strTitle = title ? title : "";
    req.vFilters = ParseFilter(filter, filterSize);
    req.strDefExt = defExt ? defExt : "";
    req.bOverwritePrompt = true;
    // After a cancel, file still holds the proposed name with keepName and is empty without it.
    if (keepName)
        req.strProposed = file;
    else
        file.clear();
    std::vector<std::string> chosen;
    if (!Run(req, chosen))
        return 0;
    file = chosen.front();
    return 1;
}

int SelectFolderDialog(HWND owner, std::string& folder, const char* startFolder, const char* title)
{
    folder.clear();
    FILEDIALOGREQUEST req;
    req.eKind = eFileDialog::Folder;
    req.hOwner = owner;
    std::string start = startFolder ? startFolder : "";
    // An empty start folder is passed on as empty instead of being expanded to a full path.
    if (!start.empty())
        MakeFullPath(start);
    req.strInitialDir = start;
    req.strTitle = title ? title : "";
    std::vector<std::string> chosen;
    if (!Run(req, chosen))
        return 0;
    folder = chosen.front();
    return 1;
}

bool PathFitsLimit(const std::string& path, size_t maxBytes)
{
    // The limit counts bytes, not characters: a CP932 kanji takes two. A path of exactly maxBytes
    // passes.
    if (path.size() <= maxBytes)
        return true;
    ErrorBoxF("パスが長すぎます（%zu バイトまで）：\n%s", maxBytes, U8(path).c_str());
    return false;
}

bool ConfirmExit(HWND)
{
    return SysMessageBox("終了しますか？\n", "終了確認", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void SetWaitCursor()
{
    SysWnd().SetCursorShape(eCursorShape::Wait);
}

void SetArrowCursor()
{
    SysWnd().SetCursorShape(eCursorShape::Arrow);
}
