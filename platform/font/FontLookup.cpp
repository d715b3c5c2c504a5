// Face names to font files through fontconfig.
#include "platform/font/GlyphFont.h"

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <strings.h>

namespace {

struct sFaceMap {
    const char* face;
    const char* family;
};

// The Japanese system faces the game's projects name, and the installed
// faces of the same design (fixed or proportional pitch).
constexpr sFaceMap kFaceMap[] = {
    {"ＭＳ ゴシック", "IPAGothic"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"ＭＳ 明朝", "IPAMincho"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},
};

constexpr const char* kFallbackFamily = "IPAGothic";

// fontconfig's configuration is built once; its calls are serialised.
std::mutex& FcLock()
{
    static std::mutex s_Lock;
    return s_Lock;
}

FcConfig* Config()
{
    static FcConfig* s_pConfig = FcInitLoadConfigAndFonts();
    return s_pConfig;
}

std::string PatternFile(FcPattern* p)
{
    FcChar8* file = nullptr;
    if (p && FcPatternGetString(p, FC_FILE, 0, &file) == FcResultMatch && file)
        return reinterpret_cast<const char*>(file);
    return "";
}

bool HasFamily(FcPattern* p, const std::string& family)
{
    FcChar8* name = nullptr;
    for (int i = 0; p && FcPatternGetString(p, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (name && strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0)
            return true;
    return false;
}

// The best match for a family name; with `exact` only a face of that very
// family counts.
std::string Match(const std::string& family, bool exact)
{
    std::lock_guard<std::mutex> guard(FcLock());
    FcConfig* config = Config();
    if (!config || family.empty())
        return "";
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string file;
    if (match && result == FcResultMatch && (!exact || HasFamily(match, family)))
        file = PatternFile(match);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

} // namespace

std::string FindFamilyFile(const std::string& familyUtf8) { return Match(familyUtf8, true); }

std::string FindFontFile(const std::string& faceUtf8)
{
    for (const sFaceMap& m : kFaceMap) {
        if (faceUtf8 == m.face) {
            std::string file = FindFamilyFile(m.family);
            if (!file.empty())
                return file;
            break;
        }
    }
    std::string file = Match(faceUtf8, false);
    if (!file.empty())
        return file;
    return FindFamilyFile(kFallbackFamily);
}
