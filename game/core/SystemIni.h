// The game player's settings file System.ini, the display-mode choice made
// from it, and the fixed start-up tables.
//
// System.ini holds lines "key=value"; the six key names and their defaults
// come from the project's System.dat (m_IniItem), so an author can rename
// them. The file must end with an "Exit" line (or a NUL byte); a file without
// that end marker counts as unreadable and every setting keeps its default.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class cEdSysTextPair;

struct SYSTEMINI {
    int32_t bDirect3D = 1;
    int32_t bWindowMode = 0;
    int32_t nBpp = 0;       // colour depth in bits, 0 = chosen automatically
    int32_t nVSync = 2;     // 0 off, 1 on, 2 or more automatic
    int32_t bShowFps = 1;
    std::string szFreeStage; // stage file played at once (CP932, stored path)
};

extern SYSTEMINI g_SystemIni;

// Fields 0..4 take the integer defaults of entries 0..4, szFreeStage the text
// default of entry 5 (empty when that is empty). Missing entries leave the
// field as it is.
void SetSystemIniDefaults(SYSTEMINI& settings, const std::vector<cEdSysTextPair>& keys);

// 1 when the text was read to its end marker, 0 when it ends without one
// (the settings read so far stay; the caller applies the defaults again).
int ParseSystemIni(const std::string& text, SYSTEMINI& settings, const std::vector<cEdSysTextPair>& keys);
// The same from a file (a stored path); 0 when it cannot be opened.
int LoadSystemIni(const std::string& path, SYSTEMINI& settings, const std::vector<cEdSysTextPair>& keys);

// Show commands the display-mode choice hands to the window.
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;

struct sDisplayChoice {
    bool bAccepted = false;
    int32_t nDepth = 0;    // the depth handed to the graphics layer
    int32_t bWindowed = 0; // the windowed flag handed to the graphics layer
    int32_t nVSync = 0;
    int nShowCmd = SW_SHOWNORMAL;
    std::string strError;  // the refusal text (UTF-8) when not accepted
};

// Resolves the display mode from the settings. b8BitBitmaps: the project's
// bitmaps are 256-colour; desktopDepth: the desktop's colour depth (a
// true-colour desktop counts as 32); bVistaOrLater: the system version test
// of the DirectDraw vertical-sync rule. nBpp is written back when chosen.
sDisplayChoice ResolveDisplayMode(SYSTEMINI& settings, bool b8BitBitmaps, int desktopDepth, bool bVistaOrLater,
                                  int nCmdShow);

// Sound-effect attenuation (hundredths of a dB) of option volume level 0..10;
// levels outside are clamped.
int32_t SeVolumeOfLevel(int level);

// The folders made at start-up, in their order (stored paths).
extern const char* const g_szGameFolders[22];
// Makes each folder that is missing; false when one could not be made.
bool CreateGameFolders();
