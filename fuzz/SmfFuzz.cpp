// Fuzzes the Standard MIDI File reader and checks that every image it builds
// is a well-formed format-0 track: events with their status bytes, lengths
// inside the image, one end-of-track event last.
#include "common/Midi.h"
#include "tests/support/AudioTestSupport.h"
#include "tests/support/FuzzSupport.h"

#include <cstdlib>

namespace {

struct cFuzzMidi : cMidi {
    cFuzzMidi() : cMidi("") {}
};

RecBytes Smf(int format, const std::vector<RecBytes>& tracks, bool foreign)
{
    RecBytes v = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, uint8_t(format), 0, uint8_t(tracks.size()), 1, 0xE0};
    if (foreign) {
        // A chunk that is neither header nor track, which a reader has to skip by its length.
        v.insert(v.end(), {'X', 'F', 'I', 'H', 0, 0, 0, 2, 7, 7});
    }
    for (const RecBytes& t : tracks) {
        v.insert(v.end(), {'M', 'T', 'r', 'k'});
        audiotest::Be32(v, uint32_t(t.size()));
        v.insert(v.end(), t.begin(), t.end());
    }
    return v;
}

void Check(const std::vector<uint8_t>& img)
{
    if (img.size() < 25)
        std::abort();
    // Events start after the 14-byte header chunk and the 8-byte track chunk header.
    size_t p = 22;
    bool sawEnd = false;
    while (p < img.size()) {
        if (sawEnd)
            std::abort(); // end-of-track must be last
        uint32_t d;
        int n = cMidi::DecodeVarLen(img.data() + p, img.size() - p, d);
        if (n == 0 || p + n >= img.size())
            std::abort();
        p += n;
        uint8_t st = img[p];
        // Running status is not accepted in the image: each event has to carry its own status
        // byte.
        if (!(st & 0x80))
            std::abort();
        size_t len = 3;
        // Program change and channel pressure have one data byte, other channel messages two.
        if (st >= 0xC0 && st <= 0xDF) {
            len = 2;
        } else if (st == 0xF0 || st == 0xF7 || st == 0xFF) {
            // A meta event has a type byte before its length, a sysex has not. For FF 2F 00, at is
            // p + 2, m is 1 and l is 0, so len is 3.
            size_t at = p + (st == 0xFF ? 2 : 1);
            uint32_t l;
            int m = at < img.size() ? cMidi::DecodeVarLen(img.data() + at, img.size() - at, l) : 0;
            if (m == 0)
                std::abort();
            len = (at - p) + m + l;
            sawEnd = st == 0xFF && img[p + 1] == 0x2F;
        }
        // Subtracting p, which is below the size here, cannot wrap.
        if (len > img.size() - p)
            std::abort();
        p += len;
    }
    if (!sawEnd)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The note is released 480 ticks later (0x83 0x60) by running status: 0x3C 0x00 has no status
    // byte of its own.
    RecBytes t0 = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xC0, 0x05, 0x00, 0x90, 0x3C, 0x64,
                    0x83, 0x60, 0x3C, 0x00, 0x00, 0xF0, 0x03, 0x7E, 0x09, 0xF7, 0x00, 0xFF, 0x2F, 0x00};
    RecBytes t1 = {0x10, 0x91, 0x40, 0x50, 0x00, 0xFF, 0x01, 0x02, 'h', 'i', 0x20, 0x40, 0x00,
                    0x00, 0xE1, 0x00, 0x40, 0x00, 0xFF, 0x2F, 0x00};
    FuzzInit(argc, argv, {Smf(0, {t0}, false), Smf(1, {t0, t1}, true), Smf(1, {t1, t0, t1}, false)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cFuzzMidi midi;
    // Init may refuse an input; only an accepted one has its image checked.
    if (midi.Init(data, size))
        Check(midi.Image());
    return 0;
}
