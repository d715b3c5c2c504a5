// A Standard MIDI File (format 0 or 1) read whole and rewritten as one
// format-0 track in memory.
//
// The reader is bounded: it walks the chunks by their lengths (a chunk that
// is not a track is skipped), ends a track at its chunk's end when the
// end-of-track event is missing, never reads past the file, and refuses a file
// whose chunk lengths cannot be right. The tracks' events are merged in time
// order (equal times in track order); the image's events always carry their
// status byte and end with one end-of-track event at the longest track's end.
// Failures are written to the report and error-check logs; the object then
// has no image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class cMidi {
public:
    // fileName: a stored path (relative to the project folder, CP932).
    explicit cMidi(const std::string& fileName);
    virtual ~cMidi() = default;

    bool Create(const std::string& fileName);
    bool Init(const uint8_t* bytes, size_t size);
    bool Convert(const uint8_t* bytes, size_t size);

    // Reads a variable-length number of at most four bytes from at most
    // `avail` bytes; returns the bytes used, 0 when four bytes all carry the
    // continuation bit or the input ends first.
    static int DecodeVarLen(const uint8_t* bytes, size_t avail, uint32_t& value);
    // Writes value (at most 0x0FFFFFFF) and returns the bytes written: 1
    // below 0x80, 2 below 0x4000, 3 below 0x200000, 4 up to 0x0FFFFFFF, 0 above.
    static int EncodeVarLen(uint8_t* out, uint32_t value);

    bool HasImage() const { return !m_vImage.empty(); }
    const std::vector<uint8_t>& Image() const { return m_vImage; }
    const std::string& FileName() const { return m_strFileName; }

protected:
    struct cEvent {
        uint32_t nTime;   // absolute, in ticks
        uint8_t nStatus;
        uint32_t nData;   // offset of the data bytes in the file
        uint32_t nLength; // data bytes after the status byte
    };
    using cTrack = std::vector<cEvent>;

    bool ParseTracks(const uint8_t* bytes, size_t size, std::vector<cTrack>& tracks,
                     uint32_t& longest);
    void ParseTrack(const uint8_t* bytes, size_t begin, size_t end, cTrack& track,
                    uint32_t& endTime);
    static long long EventLength(const uint8_t* bytes, size_t p, size_t end, uint8_t status);
    static std::vector<const cEvent*> MergeTracks(const std::vector<cTrack>& tracks);
    void BuildSmf(const uint8_t* bytes, uint16_t division, const std::vector<const cEvent*>& events,
                  uint32_t endTime);
    void LogInit(const char* what) const;

    std::string m_strFileName;
    std::vector<uint8_t> m_vImage; // empty = no image
};

// Largest tick time kept: every delta of the image stays encodable.
constexpr uint32_t kMidiMaxTime = 0x0FFFFFFF;
