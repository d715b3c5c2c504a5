/*
 * Reads key=value text one character at a time into a SYSTEMINI and works out a display mode from
 * the result. The position in the key list ties the steps together: entries 0..4 select an integer
 * field and entry 5 the stage path, for defaults and parsed values alike. Defaults go in first,
 * because parsing changes just the fields whose keys it finds. ResolveDisplayMode then writes an
 * automatically chosen depth back into the settings. The volume table and the folder creation
 * stand apart from this flow.
 */
#include "game/core/SystemIni.h"

#include "data/EdSystem.h"
#include "platform/system/HostPath.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

SYSTEMINI g_SystemIni;

namespace {

// Reaching this many newlines ends the parse with 1, as an end marker would.
constexpr int kMaxIniLines = 10000;

// Maps a key position to its integer field. Null stands for the text entry, so a caller must
// either stay below 5 or test the result.
int32_t* IntField(SYSTEMINI& s, size_t k)
{
    switch (k) {
    case 0: return &s.bDirect3D;
    case 1: return &s.bWindowMode;
    case 2: return &s.nBpp;
    case 3: return &s.nVSync;
    case 4: return &s.bShowFps;
    default: return nullptr;
    }
}

// Applies one "key=value" pair: the first entry whose key is exactly equal
// decides; unknown keys are ignored.
void ApplySetting(const std::string& key, std::string value, SYSTEMINI& s, const std::vector<cEdSysTextPair>& keys)
{
    for (size_t k = 0; k < keys.size() && k < 6; ++k) {
        if (keys[k].m_strKey != key)
            continue;
        // atoi stops at the first character that is no digit, so "1\r" gives 1 without trimming,
        // and text without a number gives 0.
        if (int32_t* field = IntField(s, k)) {
            *field = int32_t(std::atoi(value.c_str()));
        } else {
            // A CRLF file leaves its CR on the last value of a line; a path
            // never ends in one.
            if (!value.empty() && value.back() == '\r')
                value.pop_back();
            // A path shorter than 2 or longer than 259 bytes is dropped and the earlier value
            // stays.
            if (value.size() >= 2 && value.size() <= 259)
                s.szFreeStage = value;
        }
        return;
    }
}

} // namespace

void SetSystemIniDefaults(SYSTEMINI& settings, const std::vector<cEdSysTextPair>& keys)
{
    // The bound of 5 keeps IntField from returning null here.
    for (size_t k = 0; k < keys.size() && k < 5; ++k)
        *IntField(settings, k) = keys[k].m_nDefault;
    if (keys.size() > 5)
        settings.szFreeStage = keys[5].m_strDefault;
}

// Two states share the loop: gathering a key, and after '=' gathering a value. Blanks, tabs and
// CRs are skipped within a key, so "Exit\r\n" still matches.
int ParseSystemIni(const std::string& text, SYSTEMINI& settings, const std::vector<cEdSysTextPair>& keys)
{
    std::string key, value;
    bool inValue = false;
    int lines = 0;
    for (char c : text) {
        if (inValue) {
            // A blank, tab or slash ends a value too, so a path containing one is cut there. In
            // "key=1 //note" the value is "1", and "//note" gathers as a key that the newline
            // discards.
            if (c == ' ' || c == '\t' || c == '/' || c == '\n' || c == '\0') {
                ApplySetting(key, value, settings, keys);
                key.clear();
                value.clear();
                inValue = false;
                if (c == '\0')
                    return 1;
                if (c == '\n' && ++lines >= kMaxIniLines)
                    return 1;
            } else {
                value += c;
            }
            continue;
        }
        switch (c) {
        case ' ': case '\t': case '\r': break;
        case '=': inValue = true; break;
        case '\0': return 1;
        case '\n':
            // The marker is recognised at its newline; "Exit" as the last bytes of the text, with
            // no newline after it, gives 0.
            if (key == "Exit")
                return 1;
            key.clear();
            if (++lines >= kMaxIniLines)
                return 1;
            break;
        default: key += c; break;
        }
    }
    // The end of the file came before the end marker (also inside a value,
    // whose end character never came).
    return 0;
}

int LoadSystemIni(const std::string& path, SYSTEMINI& settings, const std::vector<cEdSysTextPair>& keys)
{
    auto host = ResolveStoredPath(path);
    if (!host)
        return 0;
    // Binary mode hands CR and NUL bytes to the parser unchanged.
    std::ifstream in(*host, std::ios::binary);
    if (!in)
        return 0;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseSystemIni(text, settings, keys);
}

// Settles vertical sync, then depth, then acceptance. The defaults (Direct3D, full screen, nBpp 0,
// nVSync 2) give sync 1 and depth 32, which is accepted.
sDisplayChoice ResolveDisplayMode(SYSTEMINI& s, bool b8BitBitmaps, int desktopDepth, bool bVistaOrLater,
                                  int nCmdShow)
{
    sDisplayChoice c;
    const bool d3d = s.bDirect3D != 0, window = s.bWindowMode != 0;
    int v = s.nVSync;
    if (d3d) {
        c.bWindowed = window;
        if (v >= 2) v = 1;
    } else if (window) {
        c.bWindowed = 1;
        // A DirectDraw window runs without vertical sync whatever the setting says.
        v = 0;
    } else {
        c.bWindowed = 0;
        if (v >= 2) v = bVistaOrLater ? 0 : 1;
    }
    c.nVSync = v;

    int depth = s.nBpp;
    // Automatic depth follows the desktop in a window. Full screen takes 8 for DirectDraw with
    // 256-colour bitmaps, otherwise 32.
    if (depth == 0) {
        if (window)
            depth = desktopDepth;
        else
            depth = (!d3d && b8BitBitmaps) ? 8 : 32;
        s.nBpp = depth;
    }
    c.nDepth = depth;

    const int desk = desktopDepth;
    // A window needs the desktop at the same depth, and depth 8 is refused in a window. A depth no
    // branch handles, such as 24, leaves bAccepted false and ends at the general message.
    if (d3d) {
        c.bAccepted = depth == 32 && (!window || desk == 32);
        c.nShowCmd = nCmdShow;
    } else if (!b8BitBitmaps) {
        c.bAccepted = depth == 32 && (!window || desk == 32);
        c.nShowCmd = window ? nCmdShow : SW_SHOWMAXIMIZED;
    } else if (depth == 8) {
        c.bAccepted = !window;
        c.nShowCmd = SW_SHOWMAXIMIZED;
    } else if (depth == 16 || depth == 32) {
        c.bAccepted = !window || desk == depth;
        c.nShowCmd = window ? nCmdShow : SW_SHOWMAXIMIZED;
    }
    if (c.bAccepted)
        return c;
    // Picks the most specific text: Direct3D in a window with nBpp 32 on a 16-bit desktop gets the
    // first one.
    if (d3d && window && depth == 32 && desk != 32)
        c.strError = "画面モードが不正です！\nウインドウモードでは画面の色を32ビットにして下さい！";
    else if (!d3d && window && (depth == 16 || depth == 32))
        c.strError = "画面モードが不正です！\nウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！";
    else
        c.strError = "画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！";
    return c;
}

int32_t SeVolumeOfLevel(int level)
{
    // The steps are uneven: level 5 is -500, or -5 dB, while level 1 is already -30 dB. Level 12
    // clamps to 10 and gives 0, no attenuation.
    static const int32_t kVolume[11] = {-10000, -3000, -2000, -1300, -800, -500, -300, -150, -80, -30, 0};
    return kVolume[std::clamp(level, 0, 10)];
}

// Parents stand before their subfolders, since create_directory makes a single level and fails
// when the parent is missing.
const char* const g_szGameFolders[22] = {
    "user_data",   "user_data\\story", "user_data\\challenge", "user_data\\free", "user_data\\rpl4",
    "data",        "data\\database",   "data\\stg4",           "data\\stg4\\old_ver", "data\\work",
    "data\\plt4",  "bmp",              "bmp\\back",            "bmp\\chara_sp",   "bmp\\effect",
    "bmp\\picture", "bmp\\sword",      "bmp\\convert",         "bmp\\plt",        "bmp\\hbt",
    "wave",        "bgm",
};

bool CreateGameFolders()
{
    bool ok = true;
    for (const char* folder : g_szGameFolders) {
        auto host = ResolveStoredPath(folder);
        std::error_code ec;
        // The directory test comes first because create_directory returns false for a folder that
        // exists. The error_code forms report failure without throwing, and the loop goes on to
        // the remaining folders.
        if (!host || (!std::filesystem::is_directory(*host, ec) && !std::filesystem::create_directory(*host, ec)))
            ok = false;
    }
    return ok;
}
