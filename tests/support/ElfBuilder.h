// Small ELF files for the tests of the program-file string reader: a
// 64-bit little-endian header, one note segment (or only a note section),
// and the notes asked for, padded as a linker lays them out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sElfNoteSpec {
    std::string strOwner = "Zembrintokal";
    uint32_t nType = 1;
    std::vector<uint8_t> vDesc;
};

// A string block: the 16 counted UTF-16LE strings, the given ASCII texts at
// their positions and the rest empty.
inline std::vector<uint8_t> ElfStringBlock(const std::vector<std::pair<int, std::string>>& texts)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < 16; ++i) {
        std::string text;
        for (const auto& [at, t] : texts)
            if (at == i)
                text = t;
        out.push_back(uint8_t(text.size()));
        out.push_back(uint8_t(text.size() >> 8));
        for (char c : text) {
            out.push_back(uint8_t(c));
            out.push_back(0);
        }
    }
    return out;
}

struct sElfSpec {
    std::vector<sElfNoteSpec> vNotes;
    bool bSectionOnly = false; // the notes only in a section, no program headers
};

inline std::vector<uint8_t> BuildElf(const sElfSpec& spec)
{
    auto put = [](std::vector<uint8_t>& v, size_t at, uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            v[at + size_t(i)] = uint8_t(value >> (8 * i));
    };
    std::vector<uint8_t> notes;
    for (const sElfNoteSpec& n : spec.vNotes) {
        const size_t at = notes.size();
        notes.resize(at + 12);
        put(notes, at, n.strOwner.size() + 1, 4);
        put(notes, at + 4, n.vDesc.size(), 4);
        put(notes, at + 8, n.nType, 4);
        notes.insert(notes.end(), n.strOwner.begin(), n.strOwner.end());
        notes.push_back(0);
        notes.resize((notes.size() + 3) / 4 * 4);
        notes.insert(notes.end(), n.vDesc.begin(), n.vDesc.end());
        notes.resize((notes.size() + 3) / 4 * 4);
    }
    const size_t phOff = 64, noteOff = 64 + 56, shOff = noteOff + notes.size();
    std::vector<uint8_t> f(shOff + (spec.bSectionOnly ? 2 * 64 : 0));
    f[0] = 0x7f;
    f[1] = 'E';
    f[2] = 'L';
    f[3] = 'F';
    f[4] = 2; // 64-bit
    f[5] = 1; // little-endian
    f[6] = 1;
    put(f, 16, 3, 2);  // a position-independent executable
    put(f, 18, 62, 2); // x86-64
    put(f, 20, 1, 4);
    put(f, 52, 64, 2);
    if (!spec.bSectionOnly) {
        put(f, 32, phOff, 8);
        put(f, 54, 56, 2);
        put(f, 56, 1, 2);
        put(f, phOff, 4, 4); // PT_NOTE
        put(f, phOff + 4, 4, 4);
        put(f, phOff + 8, noteOff, 8);
        put(f, phOff + 32, notes.size(), 8);
        put(f, phOff + 40, notes.size(), 8);
        put(f, phOff + 48, 4, 8);
    } else {
        put(f, 40, shOff, 8);
        put(f, 58, 64, 2);
        put(f, 60, 2, 2);
        const size_t s = shOff + 64; // section 1; section 0 stays null
        put(f, s + 4, 7, 4);         // SHT_NOTE
        put(f, s + 24, noteOff, 8);
        put(f, s + 32, notes.size(), 8);
        put(f, s + 48, 4, 8);
    }
    std::copy(notes.begin(), notes.end(), f.begin() + long(noteOff));
    return f;
}

// A program file whose string 1 is text.
inline std::vector<uint8_t> BuildElfWithString1(const std::string& text)
{
    return BuildElf({.vNotes = {{.vDesc = ElfStringBlock({{1, text}})}}});
}
