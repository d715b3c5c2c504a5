// Open, save and folder dialogs, the exit confirmation and the wait cursor.
//
// Paths are CP932. A filter is the classic list of pairs "description\0
// pattern;pattern\0...\0" (two zero bytes at the end). The back end installs
// the dialog implementation (SetFileDialogHandler); the result paths it
// returns are absolute host paths in CP932, which the wrappers hand back as
// the chooser gave them (callers make them relative with MakeRelativePath).
// Without a handler every dialog is cancelled.
#pragma once

#include <functional>
#include <string>
#include <vector>

class cNativeWnd;
using HWND = cNativeWnd*;

enum class eFileDialog { Open, Save, Folder };

struct FILEDIALOGREQUEST {
    eFileDialog eKind = eFileDialog::Open;
    HWND hOwner = nullptr;
    std::string strInitialDir; // CP932
    std::string strTitle;      // CP932
    std::vector<std::pair<std::string, std::string>> vFilters; // description, patterns (CP932)
    std::string strDefExt;
    std::string strProposed;   // save: the proposed name
    bool bMulti = false;       // open only
    bool bMustExist = false;   // open only
    bool bOverwritePrompt = false; // save only
};

// Fills `out` with the chosen paths; false when cancelled.
using FileDialogHandler = std::function<bool(const FILEDIALOGREQUEST& req, std::vector<std::string>& out)>;
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

// Splits a classic filter list into its pairs; stops at the double zero or
// the end of `size` bytes.
std::vector<std::pair<std::string, std::string>> ParseFilter(const char* filter, size_t size);

// The chosen paths are handed back whole. `file` receives the first chosen
// path ("" when cancelled). With out, every chosen path is appended to it
// (only the entries this call appended).
int OpenFileDialog(HWND owner, std::string& file, const char* initialDir, const char* title, const char* filter,
                   size_t filterSize, const char* defExt, int multi, std::vector<std::string>* out);
// The chooser for one file of the project: a title in UTF-8, one filter of
// filterText and pattern, starting in folder. `file` receives the chosen
// path relative to the project; false when cancelled or when the file lies
// outside the project (nothing is changed then).
bool ChooseProjectFile(HWND owner, std::string& file, const char* folder, const char* titleUtf8,
                       const char* filterText, const char* pattern, const char* defExt);
// keepName proposes the content of `file`, which receives the chosen path.
int SaveFileDialog(HWND owner, std::string& file, const char* initialDir, const char* title, const char* filter,
                   size_t filterSize, const char* defExt, int keepName);
// folder is emptied first; the start folder is made absolute before the
// chooser opens on it.
int SelectFolderDialog(HWND owner, std::string& folder, const char* startFolder, const char* title);

// For a caller that keeps paths in a fixed number of bytes: false, after an
// error box naming the path, when it is longer than maxBytes.
bool PathFitsLimit(const std::string& path, size_t maxBytes);

bool ConfirmExit(HWND owner);
void SetWaitCursor();
void SetArrowCursor();
