/*
 * Walks the headers of an ELF file and collects the notes that carry the owner name kExeNoteOwner.
 * LoadExeModule and ParseExeModule differ only in the read callback they supply, pread or memcpy;
 * both hand it to ParseWith, which runs ReadHeader, NoteRanges and then ReadNotes for each range.
 * ReadHeader has to come first, since it sets the class and byte order by which the later steps
 * decode their fields.
 */
#include "platform/system/ExeStrings.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

const char* const kExeNoteOwner = "Zembrintokal";

namespace {

// Sizes past these are not what a program of this system carries: the
// table or segment is skipped instead of being read.
constexpr uint64_t kMaxHeaderTable = 256 * 1024;
constexpr uint64_t kMaxNoteSegment = 1024 * 1024;
// A note of the right owner with a larger descriptor is left out, but the walk goes on to the next
// note.
constexpr uint32_t kMaxNoteDesc = 64 * 1024;

constexpr uint32_t kPtNote = 4;
constexpr uint32_t kShtNote = 7;

// Reads n bytes at off; false when they are not all inside the file.
using ReadAt = std::function<bool(uint64_t off, void* buf, size_t n)>;

// The fields of an ELF file in its own class and byte order.
class cElfReader {
public:
    cElfReader(ReadAt read, uint64_t size) : m_Read(std::move(read)), m_nSize(size) {}

    // Reads the 52 bytes of a 32-bit header first, so that a small 32-bit file is not refused, and
    // reads again for 64 bytes once the class byte says 64-bit. Byte 4 is the class (1: 32-bit, 2:
    // 64-bit), byte 5 the order (1: little-endian, 2: big-endian); other values are refused.
    bool ReadHeader()
    {
        uint8_t h[64];
        if (m_nSize < 52 || !m_Read(0, h, 52))
            return false;
        if (std::memcmp(h, "\x7f" "ELF", 4) != 0 || (h[4] != 1 && h[4] != 2) || (h[5] != 1 && h[5] != 2))
            return false;
        // Both flags must be set before the first U16, U32 or U64 call, as m_bBig steers the
        // decoding.
        m_b64 = h[4] == 2;
        m_bBig = h[5] == 2;
        if (m_b64 && (m_nSize < 64 || !m_Read(0, h, 64)))
            return false;
        if (m_b64) {
            m_nPhOff = U64(h + 32);
            m_nShOff = U64(h + 40);
            m_nPhEnt = U16(h + 54);
            m_nPhNum = U16(h + 56);
            m_nShEnt = U16(h + 58);
            m_nShNum = U16(h + 60);
        } else {
            m_nPhOff = U32(h + 28);
            m_nShOff = U32(h + 32);
            m_nPhEnt = U16(h + 42);
            m_nPhNum = U16(h + 44);
            m_nShEnt = U16(h + 46);
            m_nShNum = U16(h + 48);
        }
        return true;
    }

    // The note segments (or sections) as {offset, size, alignment}.
    struct sRange {
        uint64_t nOff;
        uint64_t nSize;
        uint64_t nAlign;
    };
    // Sections are consulted only when the program headers were readable and held no note segment.
    // A malformed program header table fails at once, without trying the sections.
    bool NoteRanges(std::vector<sRange>& out)
    {
        if (!ProgramNotes(out))
            return false;
        return !out.empty() || SectionNotes(out);
    }

    // The notes of kExeNoteOwner in one range; a range outside the file or
    // too large is skipped.
    void ReadNotes(const sRange& r, sExeModule& out)
    {
        // The offset is checked before the subtraction, so m_nSize - r.nOff cannot wrap, and no
        // sum of two values from the file is formed that could overflow.
        if (r.nSize > kMaxNoteSegment || r.nOff > m_nSize || r.nSize > m_nSize - r.nOff)
            return;
        std::vector<uint8_t> seg(size_t(r.nSize));
        if (!seg.empty() && !m_Read(r.nOff, seg.data(), seg.size()))
            return;
        // Only an alignment of 8 changes the padding; 0, 1 and other values are treated as 4.
        const uint64_t align = r.nAlign == 8 ? 8 : 4;
        // The name size stored in a note counts the terminating zero, so it is part of the
        // comparison.
        const size_t owner = std::strlen(kExeNoteOwner) + 1;
        uint64_t at = 0;
        // 12 bytes are the three size and type words of a note. The subtraction cannot wrap
        // because at is clamped to the segment's size below.
        while (seg.size() - at >= 12) {
            const uint32_t nameSize = U32(&seg[at]);
            const uint32_t descSize = U32(&seg[at + 4]);
            const uint32_t type = U32(&seg[at + 8]);
            // With at = 0, nameSize = 13 and descSize = 6, the name starts at 12, the descriptor
            // at Align(25, 4) = 28 and ends at 34; the next note starts at 36, or at 40 with an
            // alignment of 8.
            const uint64_t name = at + 12;
            const uint64_t desc = Align(name + nameSize, 4);
            const uint64_t end = Align(desc + descSize, align);
            // Also keeps the name comparison below in bounds, since the name ends before desc. The
            // sums are 64-bit, so two 32-bit sizes cannot overflow them.
            if (desc + descSize > seg.size())
                return;
            if (nameSize == owner && std::memcmp(&seg[name], kExeNoteOwner, owner) == 0 && descSize <= kMaxNoteDesc)
                out.vNotes.push_back(sExeNote{type, std::vector<uint8_t>(seg.begin() + long(desc),
                                                                         seg.begin() + long(desc + descSize))});
            // The last note may lack its trailing padding; the clamp then ends the loop cleanly.
            at = std::min<uint64_t>(end, seg.size());
        }
    }

private:
    // A file without program headers is no error: out stays empty, which sends NoteRanges on to
    // the sections.
    bool ProgramNotes(std::vector<sRange>& out)
    {
        if (m_nPhNum == 0 || m_nPhOff == 0)
            return true;
        const size_t need = m_b64 ? 56 : 32;
        std::vector<uint8_t> table;
        if (!ReadTable(m_nPhOff, m_nPhEnt, m_nPhNum, need, table))
            return false;
        for (size_t i = 0; i < m_nPhNum; ++i) {
            // Steps by the entry size the file states, which may exceed the fields read here;
            // ReadTable has refused smaller ones.
            const uint8_t* p = &table[i * m_nPhEnt];
            if (U32(p) != kPtNote)
                continue;
            // Offset, size in the file and alignment sit at different places in the two classes.
            if (m_b64)
                out.push_back({U64(p + 8), U64(p + 32), U64(p + 48)});
            else
                out.push_back({U32(p + 4), U32(p + 16), U32(p + 28)});
        }
        return true;
    }

    bool SectionNotes(std::vector<sRange>& out)
    {
        if (m_nShNum == 0 || m_nShOff == 0)
            return true;
        const size_t need = m_b64 ? 64 : 40;
        std::vector<uint8_t> table;
        if (!ReadTable(m_nShOff, m_nShEnt, m_nShNum, need, table))
            return false;
        for (size_t i = 0; i < m_nShNum; ++i) {
            const uint8_t* s = &table[i * m_nShEnt];
            if (U32(s + 4) != kShtNote)
                continue;
            if (m_b64)
                out.push_back({U64(s + 24), U64(s + 32), U64(s + 48)});
            else
                out.push_back({U32(s + 16), U32(s + 20), U32(s + 32)});
        }
        return true;
    }

    // A header table of num entries of ent bytes (at least need each).
    bool ReadTable(uint64_t off, uint64_t ent, uint64_t num, size_t need, std::vector<uint8_t>& out)
    {
        // Both factors come from 16-bit fields, so the 64-bit product cannot overflow.
        const uint64_t bytes = ent * num;
        if (ent < need || bytes > kMaxHeaderTable || off > m_nSize || bytes > m_nSize - off)
            return false;
        out.resize(size_t(bytes));
        return m_Read(off, out.data(), out.size());
    }

    // Rounds v up to a multiple of a, which must not be 0: Align(25, 4) = 28, Align(28, 4) = 28.
    static uint64_t Align(uint64_t v, uint64_t a) { return (v + a - 1) / a * a; }

    uint16_t U16(const uint8_t* p) const { return uint16_t(m_bBig ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0])); }
    // Builds the value byte by byte, so the result does not depend on the host's own order or on
    // p's alignment: 00 00 00 04 read as big-endian gives 4.
    uint32_t U32(const uint8_t* p) const
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(p[m_bBig ? 3 - i : i]) << (8 * i);
        return v;
    }
    uint64_t U64(const uint8_t* p) const
    {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= uint64_t(p[m_bBig ? 7 - i : i]) << (8 * i);
        return v;
    }

    ReadAt m_Read;
    uint64_t m_nSize;
    bool m_b64 = false;
    bool m_bBig = false;
    uint64_t m_nPhOff = 0, m_nShOff = 0;
    uint64_t m_nPhEnt = 0, m_nPhNum = 0, m_nShEnt = 0, m_nShNum = 0;
};

// False leaves out empty, because notes are read only after the headers and tables passed. A range
// that ReadNotes skips or breaks off does not make the result false.
bool ParseWith(ReadAt read, uint64_t size, sExeModule& out)
{
    out.vNotes.clear();
    cElfReader elf(std::move(read), size);
    std::vector<cElfReader::sRange> ranges;
    if (!elf.ReadHeader() || !elf.NoteRanges(ranges))
        return false;
    for (const auto& r : ranges)
        elf.ReadNotes(r, out);
    return true;
}

} // namespace

// The pointer leads into vNotes and is valid only until that vector changes or the module is
// destroyed.
const std::vector<uint8_t>* sExeModule::FindNote(uint32_t type) const
{
    for (const sExeNote& n : vNotes)
        if (n.nType == type)
            return &n.vDesc;
    return nullptr;
}

bool LoadExeModule(const std::string& hostPath, sExeModule& out)
{
    out.vNotes.clear();
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const uint64_t size = uint64_t(st.st_size);
        ok = ParseWith(
            [fd, size](uint64_t off, void* buf, size_t n) {
                if (off > size || n > size - off)
                    return false;
                auto* p = static_cast<uint8_t*>(buf);
                while (n > 0) {
                    // pread may deliver less than asked, so the loop continues from there. A
                    // result of 0, as when the file shrank after fstat, fails instead of looping
                    // forever.
                    ssize_t got = ::pread(fd, p, n, off_t(off));
                    if (got <= 0)
                        return false;
                    p += got;
                    off += uint64_t(got);
                    n -= size_t(got);
                }
                return true;
            },
            size, out);
    }
    ::close(fd);
    return ok;
}

bool ParseExeModule(const uint8_t* data, size_t size, sExeModule& out)
{
    // The data is needed only during this call, since the notes hold copies of their bytes.
    return ParseWith(
        [data, size](uint64_t off, void* buf, size_t n) {
            if (off > size || n > size - off)
                return false;
            std::memcpy(buf, data + off, n);
            return true;
        },
        size, out);
}
