#include "common/Midi.h"

#include "common/Log.h"
#include "platform/system/HostPath.h"
#include "platform/system/Text.h"

#include <cstdio>
#include <cstring>
#include <queue>
#include <tuple>

namespace {

uint32_t Be32(const uint8_t* p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

uint16_t Be16(const uint8_t* p)
{
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

void PutBe32(std::vector<uint8_t>& v, size_t at, uint32_t x)
{
    v[at] = static_cast<uint8_t>(x >> 24);
    v[at + 1] = static_cast<uint8_t>(x >> 16);
    v[at + 2] = static_cast<uint8_t>(x >> 8);
    v[at + 3] = static_cast<uint8_t>(x);
}

// Files larger than this are not music a game ships; refusing them keeps a
// damaged length from asking for gigabytes.
constexpr size_t kMaxMidiFile = 64u << 20;

// The refusal of a file that ends before what its header or a chunk promised.
constexpr const char* kCutShort = "ファイルが途中で切れています";

} // namespace

cMidi::cMidi(const std::string& fileName)
{
    Create(fileName);
}

void cMidi::LogInit(const char* what) const
{
    ReportLogEC("Midi %s Init %s", U8(m_strFileName).c_str(), what);
}

bool cMidi::Create(const std::string& fileName)
{
    m_strFileName = fileName;
    m_vImage.clear();
    std::optional<std::string> host = ResolveProjectPath(fileName);
    FILE* fp = host ? std::fopen(host->c_str(), "rb") : nullptr;
    if (!fp) {
        ReportLogEC("Midi %s Create ファイルが開けません", U8(fileName).c_str());
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t n;
    bool tooLarge = false;
    while ((n = std::fread(chunk, 1, sizeof(chunk), fp)) > 0) {
        if (bytes.size() + n > kMaxMidiFile) {
            tooLarge = true;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    std::fclose(fp);
    if (tooLarge) {
        LogInit("標準MIDIでない(4)");
        return false;
    }
    return Init(bytes.data(), bytes.size());
}

bool cMidi::Init(const uint8_t* bytes, size_t size)
{
    m_vImage.clear();
    if (size < 4 || std::memcmp(bytes, "MThd", 4) != 0) {
        LogInit("標準MIDIでない(4)");
        return false;
    }
    if (size < 14) {
        LogInit(kCutShort);
        return false;
    }
    if (Be32(bytes + 4) != 6) {
        LogInit("標準MIDIでない(6)");
        return false;
    }
    uint16_t format = Be16(bytes + 8);
    if (format == 2) {
        LogInit("対応フォーマットが2でない");
        return false;
    }
    if (format > 2) {
        LogInit("対応フォーマットが0または1でない");
        return false;
    }
    // No ticks per quarter note: no event could be given a time.
    if (Be16(bytes + 12) == 0) {
        LogInit("時間単位(division)が0です");
        return false;
    }
    return Convert(bytes, size);
}

bool cMidi::Convert(const uint8_t* bytes, size_t size)
{
    std::vector<cTrack> tracks;
    uint32_t longest = 0;
    if (!ParseTracks(bytes, size, tracks, longest))
        return false;
    BuildSmf(bytes, Be16(bytes + 12), MergeTracks(tracks), longest);
    return true;
}

int cMidi::DecodeVarLen(const uint8_t* bytes, size_t avail, uint32_t& value)
{
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (static_cast<size_t>(i) >= avail)
            return 0;
        value = (value << 7) | (bytes[i] & 0x7F);
        if (!(bytes[i] & 0x80))
            return i + 1;
    }
    return 0;
}

int cMidi::EncodeVarLen(uint8_t* out, uint32_t value)
{
    int n;
    if (value < 0x80)
        n = 1;
    else if (value < 0x4000)
        n = 2;
    else if (value < 0x200000)
        n = 3;
    else if (value <= 0x0FFFFFFF)
        n = 4;
    else
        return 0;
    for (int i = n - 1; i >= 0; --i) {
        out[i] = static_cast<uint8_t>((value & 0x7F) | (i == n - 1 ? 0 : 0x80));
        value >>= 7;
    }
    return n;
}

// Walks the chunks after the header by their lengths; tracks are the "MTrk"
// chunks, anything else is skipped. A chunk that claims more bytes than the
// file holds is refused.
bool cMidi::ParseTracks(const uint8_t* bytes, size_t size, std::vector<cTrack>& tracks,
                        uint32_t& longest)
{
    const unsigned count = Be16(bytes + 10);
    size_t pos = 14;
    longest = 0;
    while (tracks.size() < count && pos + 8 <= size) {
        uint32_t len = Be32(bytes + pos + 4);
        size_t body = pos + 8;
        if (len > size - body) {
            ReportLogEC("Midi %s Init %s offset %zu", U8(m_strFileName).c_str(), kCutShort, pos);
            return false;
        }
        if (std::memcmp(bytes + pos, "MTrk", 4) == 0) {
            tracks.emplace_back();
            uint32_t endTime = 0;
            ParseTrack(bytes, body, body + len, tracks.back(), endTime);
            longest = std::max(longest, endTime);
        }
        pos = body + len;
    }
    if (tracks.empty()) {
        // The header promised tracks and the file ends after it or inside a
        // chunk header; chunks that are all something else: no standard file.
        bool cut = count > 0 && pos + 8 > size && (pos < size || pos == 14);
        LogInit(cut ? kCutShort : "標準MIDIでない(4)");
        return false;
    }
    return true;
}

// Data bytes after the status byte at p (for running status p is the first
// data byte): 0 when the event does not fit before end, -1 for an
// end-of-track event.
long long cMidi::EventLength(const uint8_t* bytes, size_t p, size_t end, uint8_t status)
{
    uint32_t l = 0;
    if (status >= 0xC0 && status <= 0xDF)
        return p + 1 <= end ? 1 : 0;
    if (status == 0xF0 || status == 0xF7) {
        int m = DecodeVarLen(bytes + p, end - p, l);
        return m && static_cast<uint64_t>(m) + l <= end - p ? m + static_cast<long long>(l) : 0;
    }
    if (status == 0xFF) {
        // Any end-of-track ends the track, even one with a (wrong) non-zero
        // length: the image keeps exactly one, last.
        if (p < end && bytes[p] == 0x2F)
            return -1;
        int m = p + 1 < end ? DecodeVarLen(bytes + p + 1, end - p - 1, l) : 0;
        return m && 1 + static_cast<uint64_t>(m) + l <= end - p ? 1 + m + static_cast<long long>(l) : 0;
    }
    return p + 2 <= end ? 2 : 0;
}

// One track's events, from begin up to its end-of-track event or the chunk's
// end. Only channel messages set the running status. A damaged event ends the
// track where it starts, with a log line.
void cMidi::ParseTrack(const uint8_t* bytes, size_t begin, size_t end, cTrack& track,
                       uint32_t& endTime)
{
    uint8_t running = 0;
    uint64_t time = 0;
    size_t p = begin;
    const char* broken = nullptr;
    while (p < end) {
        uint32_t delta;
        int n = DecodeVarLen(bytes + p, end - p, delta);
        if (n == 0) {
            broken = "デルタタイムが壊れています";
            break;
        }
        const size_t eventAt = p;
        p += n;
        time = std::min<uint64_t>(time + delta, kMidiMaxTime);
        if (p >= end)
            break;
        uint8_t status = running;
        if (bytes[p] & 0x80)
            status = bytes[p++];
        if (status == 0) {
            broken = "ランニングステータスがありません";
            p = eventAt;
            break;
        }
        if (status < 0xF0)
            running = status;
        long long len = EventLength(bytes, p, end, status);
        if (len < 0)
            break; // end of track
        if (len == 0) {
            broken = "イベントが途中で切れています";
            p = eventAt;
            break;
        }
        track.push_back(cEvent{static_cast<uint32_t>(time), status, static_cast<uint32_t>(p),
                               static_cast<uint32_t>(len)});
        p += static_cast<size_t>(len);
    }
    if (broken)
        ReportLogEC("Midi %s Init %s offset %zu", U8(m_strFileName).c_str(), broken, p);
    endTime = static_cast<uint32_t>(time);
}

std::vector<const cMidi::cEvent*> cMidi::MergeTracks(const std::vector<cTrack>& tracks)
{
    // (time, track, index): the smallest time first, the lower track on a tie.
    using cKey = std::tuple<uint32_t, size_t, size_t>;
    std::priority_queue<cKey, std::vector<cKey>, std::greater<cKey>> next;
    size_t total = 0;
    for (size_t t = 0; t < tracks.size(); ++t) {
        total += tracks[t].size();
        if (!tracks[t].empty())
            next.emplace(tracks[t][0].nTime, t, 0);
    }
    std::vector<const cEvent*> merged;
    merged.reserve(total);
    while (!next.empty()) {
        auto [time, t, i] = next.top();
        next.pop();
        merged.push_back(&tracks[t][i]);
        if (i + 1 < tracks[t].size())
            next.emplace(tracks[t][i + 1].nTime, t, i + 1);
    }
    return merged;
}

void cMidi::BuildSmf(const uint8_t* bytes, uint16_t division,
                     const std::vector<const cEvent*>& events, uint32_t endTime)
{
    static const uint8_t kHeader[22] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 0,
                                        'M', 'T', 'r', 'k', 0, 0, 0, 0};
    std::vector<uint8_t>& img = m_vImage;
    img.assign(kHeader, kHeader + 22);
    img[12] = static_cast<uint8_t>(division >> 8);
    img[13] = static_cast<uint8_t>(division);
    uint32_t prev = 0;
    uint8_t vl[4];
    for (const cEvent* e : events) {
        int n = EncodeVarLen(vl, e->nTime - prev);
        prev = e->nTime;
        img.insert(img.end(), vl, vl + n);
        img.push_back(e->nStatus);
        img.insert(img.end(), bytes + e->nData, bytes + e->nData + e->nLength);
    }
    int n = EncodeVarLen(vl, std::max(endTime, prev) - prev);
    img.insert(img.end(), vl, vl + n);
    img.insert(img.end(), {0xFF, 0x2F, 0x00});
    PutBe32(img, 18, static_cast<uint32_t>(img.size() - 22));
}
