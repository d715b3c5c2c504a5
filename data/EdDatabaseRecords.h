// The records of the ten database tables and their nested step records.
//
// Each is a cSerializable value: constructing one declares its members and
// applies its defaults (Init); copying copies every field and deep-copies
// the nested lists; == compares the declared members and the nested lists.
// Texts are CP932. Members marked "from N" are stored only by files of data
// version N or later; reading an older file leaves them as they were before
// the read (the defaults, for a fresh record).
#pragma once

#include "common/Serializable.h"
#include "common/Vector.h"

#include <cstdint>
#include <string>

// One step of an animation.
class cEdAnimePattern : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    cEdAnimePattern() { Init(); }
    void RegisterMembers(int version) override;
    void Init();
    bool operator==(const cEdAnimePattern& o) const { return EqualMembers(o); }
    bool operator!=(const cEdAnimePattern& o) const { return !(*this == o); }

    int32_t m_nFrame = 0;   // cell of the graphic sheet
    int32_t m_nTime = 1;    // display time in 1/10 s
    int32_t m_bCommand = 0; // from this step on the animation counts as executing
};

// An animation (Anime.dat, and nested in animation sets).
class cEdAnime : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    cEdAnime() { Init(); }
    void RegisterMembers(int version) override;
    void DescribeTail(cTailVisitor& t) override { t.Records("m_Pattern", m_Pattern); }
    // Defaults; the pattern list becomes one default pattern.
    void Init();
    bool operator==(const cEdAnime& o) const { return EqualRecord(o); }
    bool operator!=(const cEdAnime& o) const { return !(*this == o); }

    std::string m_strName;
    cVector<cEdAnimePattern> m_Pattern;
    int16_t m_nSample = 0;       // from 55: graphic shown by the editor's preview
    int8_t m_nSampleSource = 1;  // from 55: graphic kind (g_strGraphicSource)
    int16_t m_nSampleStart = 0;  // from 55: first frame of the preview
};

// A basic animation set (AnimeSet.dat).
class cEdAnimeSet : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    static constexpr int kAnimeCount = 4;

    cEdAnimeSet() { Init(); }
    void RegisterMembers(int version) override;
    void DescribeTail(cTailVisitor& t) override { t.Records("m_Anime", m_Anime); }
    // The record, then the animations an older file lacks.
    void Load(FILE* fp) override;
    // Defaults; the animation list becomes exactly four, named "立ち",
    // "立ち移動", "飛行", "飛行移動" (animations present keep their patterns).
    void Init();
    bool operator==(const cEdAnimeSet& o) const { return EqualRecord(o); }
    bool operator!=(const cEdAnimeSet& o) const { return !(*this == o); }

    std::string m_strName;
    int32_t m_nInvincibleOffset = 4; // frame offset while invincible
    int32_t m_nBlockOffset = 8;      // frame offset while blocking
    int32_t m_nFlyOffset = 0;        // from 119: frame offset while flying
    cVector<cEdAnime> m_Anime;
};

// A dedicated character bitmap (Bmp_CharaExc.dat).
class cEdBmpCharaExc : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    cEdBmpCharaExc() { Init(); }
    void RegisterMembers(int version) override;
    void Load(FILE* fp) override;
    void Init();
    bool operator==(const cEdBmpCharaExc& o) const { return EqualMembers(o); }
    bool operator!=(const cEdBmpCharaExc& o) const { return !(*this == o); }

    std::string m_strName;
    int32_t m_bNameFromFile = 0; // from 152: the name follows the file name
    std::string m_strPath;       // 8-bit bitmap, relative to the project folder
    int32_t m_bGiant = 0;        // from 172
    int32_t m_nGiantSize = 2;    // from 172: 2..10, drawn n x n cells
};

// One position of a sword.
class cEdSwordPos : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    cEdSwordPos() { Init(); }
    void RegisterMembers(int version) override;
    void Init();
    bool operator==(const cEdSwordPos& o) const { return EqualMembers(o); }
    bool operator!=(const cEdSwordPos& o) const { return !(*this == o); }

    int32_t m_nX = 0;       // offset in dots
    int32_t m_nY = 0;
    int32_t m_bMirrorX = 1; // from 138: mirrored when facing right
    int32_t m_bMirrorY = 0; // from 138
    int32_t m_nDirection = 0; // SwordDirectionNames
    int32_t m_nSrcX = 0;    // where the cell starts in the bitmap
    int32_t m_nSrcY = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nTime = 0;    // display time in 1/10 s
};

// A sword type (SwordType.dat).
class cEdSwordType : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    cEdSwordType() { Init(); }
    void RegisterMembers(int version) override;
    void DescribeTail(cTailVisitor& t) override { t.Records("m_SwordPos", m_SwordPos); }
    void Load(FILE* fp) override;
    // Defaults; the position list becomes one position whose time is 1.
    void Init();
    bool operator==(const cEdSwordType& o) const { return EqualRecord(o); }
    bool operator!=(const cEdSwordType& o) const { return !(*this == o); }

    std::string m_strName;
    int32_t m_bNameFromFile = 0; // from 151
    std::string m_strLeftPath;   // sheet used when facing left
    std::string m_strRightPath;  // sheet used when facing right
    cVector<cEdSwordPos> m_SwordPos;
};

// One frame of an effect animation.
class cEdEffectFrame : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    cEdEffectFrame() { Init(); }
    void RegisterMembers(int version) override;
    void Init();
    bool operator==(const cEdEffectFrame& o) const { return EqualMembers(o); }
    bool operator!=(const cEdEffectFrame& o) const { return !(*this == o); }

    int32_t m_nFrame = 0;
    int32_t m_nTime = 1; // 1/10 s
};

// An effect animation (Effect.dat).
class cEdEffect : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    cEdEffect() { Init(); }
    void RegisterMembers(int version) override;
    void DescribeTail(cTailVisitor& t) override { t.Records("m_Frame", m_Frame); }
    void Load(FILE* fp) override;
    // Defaults; the frame list is left as it is.
    void Init();
    bool operator==(const cEdEffect& o) const { return EqualRecord(o); }
    bool operator!=(const cEdEffect& o) const { return !(*this == o); }

    std::string m_strName;
    int32_t m_bNameFromFile = 0; // from 151
    std::string m_strPath;
    int32_t m_nWidth = 32;  // one frame, dots
    int32_t m_nHeight = 32;
    int32_t m_bGiant = 0;   // may be drawn enlarged
    cVector<cEdEffectFrame> m_Frame;
};

// Character and screen effects: a type of the effect catalog and five
// parameters whose meaning the type gives.
class cEdTypedEffect : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    static constexpr int kParamCount = 5;

    void RegisterMembers(int version) override;
    void Init();
    bool operator==(const cEdTypedEffect& o) const { return EqualMembers(o); }
    bool operator!=(const cEdTypedEffect& o) const { return !(*this == o); }

    std::string m_strName;
    int32_t m_nType = 1; // 1-based catalog type; 0 no effect
    int32_t m_nParam[kParamCount] = {};

protected:
    cEdTypedEffect() { Init(); }
};

class cEdCharaEffect : public cEdTypedEffect {}; // CharaEffect.dat
class cEdScrEffect : public cEdTypedEffect {};   // ScrEffect.dat

// Pictures, sound effects and music: a name and a file.
class cEdFileEntry : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    void RegisterMembers(int version) override;
    void Load(FILE* fp) override;
    void Init();
    bool operator==(const cEdFileEntry& o) const { return EqualMembers(o); }
    bool operator!=(const cEdFileEntry& o) const { return !(*this == o); }

    std::string m_strName;
    int32_t m_bNameFromFile = 0; // from 151
    std::string m_strPath;       // bitmap, WAV, or MIDI/Ogg file

protected:
    cEdFileEntry() { Init(); }
};

class cEdPicture : public cEdFileEntry {}; // Picture.dat
class cEdSound : public cEdFileEntry {};   // Sound.dat
class cEdBgm : public cEdFileEntry {};     // Bgm.dat; entry 0 stands for no music
