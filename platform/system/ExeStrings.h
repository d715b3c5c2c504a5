// The string table of a program file, read without running the program.
//
// A program of this system carries its strings as ELF notes owned by
// "Zembrintokal": the note of type N holds block N, the strings
// (N - 1) * 16 .. N * 16 - 1, as 16 counted strings back to back, each a
// 16-bit little-endian length followed by that many UTF-16LE characters (a
// length of 0 is an empty string).
//
// A candidate is only read: its ELF header, its program headers (or, when
// none of them is a note segment, its section headers) and its notes, each
// read bounded by the file's size. A file that is not an ELF file, or whose
// headers are cut short or point past the end, does not open. A note whose
// sizes run past its segment, or whose header is cut short, ends the reading
// of that segment; the notes before it stay. Nothing large is allocated
// whatever the file says: header tables and note segments beyond a fixed
// size are skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The owner name of the notes that hold a program's strings.
extern const char* const kExeNoteOwner;

struct sExeNote {
    uint32_t nType = 0;
    std::vector<uint8_t> vDesc;
};

// A program file opened for its strings: the notes of kExeNoteOwner, in the
// order of the file.
struct sExeModule {
    std::vector<sExeNote> vNotes;
    // The descriptor of the first note of the type, or null.
    const std::vector<uint8_t>* FindNote(uint32_t type) const;
};

// Opens a program file (a host path) for its strings; false when it cannot
// be read or is not a sound ELF file.
bool LoadExeModule(const std::string& hostPath, sExeModule& out);
// The same over the bytes of a file in memory.
bool ParseExeModule(const uint8_t* data, size_t size, sExeModule& out);
