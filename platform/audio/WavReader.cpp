/*
 * Turns a WAVE file into float samples in three steps: the file is read whole into memory, its
 * chunks are walked to fill a WAVEDATA, and the frames are converted to mixer PCM. Parsing and
 * conversion share one format check, so the frame size they divide by is never zero. Both readers
 * clear the output first, and a failure leaves its reason only if the caller passed a string.
 */
#include "platform/audio/WavReader.h"

#include <cstdio>
#include <cstring>

namespace {

uint32_t Le32(const uint8_t* p)
{
    // The top byte is widened to unsigned first, as shifting it as an int could reach the sign
    // bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t Le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

bool Fail(std::string* reason, const char* text)
{
    if (reason)
        *reason = text;
    return false;
}

bool ValidPcm(const WAVEFORMAT& f)
{
    if (f.wFormatTag != 1)
        return false;
    if (f.nChannels == 0 || f.nSamplesPerSec == 0 || f.nSamplesPerSec > 384000)
        return false;
    if (f.wBitsPerSample != 8 && f.wBitsPerSample != 16 && f.wBitsPerSample != 24 &&
        f.wBitsPerSample != 32)
        return false;
    // Ties the frame size to the sample layout: 2 channels of 24 bits must give 6.
    return f.nBlockAlign == f.nChannels * (f.wBitsPerSample / 8);
}

void ReadFormat(const uint8_t* p, uint32_t len, WAVEFORMAT& f)
{
    // The zeroed area makes cbSize 0 when the chunk has only 16 bytes.
    uint8_t area[20] = {};
    std::memcpy(area, p, len < sizeof(area) ? len : sizeof(area));
    f.wFormatTag = Le16(area);
    f.nChannels = Le16(area + 2);
    f.nSamplesPerSec = Le32(area + 4);
    f.nAvgBytesPerSec = Le32(area + 8);
    f.nBlockAlign = Le16(area + 12);
    f.wBitsPerSample = Le16(area + 14);
    f.cbSize = Le16(area + 16);
}

} // namespace

bool ParseWave(const uint8_t* bytes, size_t size, WAVEDATA& out, std::string* reason)
{
    out = WAVEDATA{};
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return Fail(reason, "not RIFF/WAVE");
    // The RIFF size may overstate the file (truncated copies); the file's end wins.
    size_t end = size;
    // Summed in 64 bits so that a size near 4 GiB cannot wrap to a small end.
    uint64_t riffEnd = 8ull + Le32(bytes + 4);
    if (riffEnd < end)
        end = static_cast<size_t>(riffEnd);
    bool haveFmt = false;
    size_t pos = 12;
    while (pos + 8 <= end) {
        const uint8_t* id = bytes + pos;
        uint32_t len = Le32(bytes + pos + 4);
        size_t body = pos + 8;
        size_t avail = end - body;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (len < 16 || len > avail)
                return Fail(reason, "damaged fmt chunk");
            ReadFormat(bytes + body, len, out.fmt);
            if (!ValidPcm(out.fmt))
                return Fail(reason, "not PCM");
            haveFmt = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (!haveFmt)
                return Fail(reason, "data before fmt");
            // Unlike fmt, an overlong data chunk is cut to what is left, then to whole frames: 10
            // bytes of 4-byte frames keep 8.
            size_t n = len < avail ? len : avail;
            n -= n % out.fmt.nBlockAlign;
            out.vData.assign(bytes + body, bytes + body + n);
            return true;
        }
        if (len > avail)
            break;
        // Chunks are padded to even length, so a 5-byte body advances 6. This may put pos one past
        // end, which the loop condition handles.
        pos = body + len + (len & 1);
    }
    return Fail(reason, haveFmt ? "no data chunk" : "no fmt chunk");
}

bool ReadWaveFile(const std::string& hostPath, WAVEDATA& out, std::string* reason)
{
    out = WAVEDATA{};
    FILE* fp = std::fopen(hostPath.c_str(), "rb");
    if (!fp)
        return Fail(reason, "cannot open");
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), fp)) > 0) {
        // Checked before appending, so the buffer never exceeds the limit.
        if (bytes.size() + n > (256u << 20)) {
            std::fclose(fp);
            return Fail(reason, "too large");
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    std::fclose(fp);
    return ParseWave(bytes.data(), bytes.size(), out, reason);
}

std::shared_ptr<cPcmSound> WaveToPcm(const WAVEDATA& wave)
{
    const WAVEFORMAT& f = wave.fmt;
    // Checked again because a caller may have filled the WAVEDATA itself.
    if (!ValidPcm(f))
        return nullptr;
    auto pcm = std::make_shared<cPcmSound>();
    pcm->nRate = static_cast<int>(f.nSamplesPerSec);
    pcm->nChannels = f.nChannels >= 2 ? 2 : 1;
    const int bytesPer = f.wBitsPerSample / 8;
    const size_t frames = wave.vData.size() / f.nBlockAlign;
    pcm->vSamples.reserve(frames * pcm->nChannels);
    for (size_t i = 0; i < frames; ++i) {
        const uint8_t* frame = wave.vData.data() + i * f.nBlockAlign;
        for (int c = 0; c < pcm->nChannels; ++c) {
            const uint8_t* s = frame + c * bytesPer;
            float v = 0;
            switch (bytesPer) {
            // 8-bit samples are unsigned around 128: 0 gives -1.0, 128 gives 0.
            case 1: v = (static_cast<int>(s[0]) - 128) / 128.0f; break;
            case 2: v = static_cast<int16_t>(Le16(s)) / 32768.0f; break;
            // The three bytes fill the top of the word, so the sample's sign lands in bit 31:
            // 0x800000 gives -1.0.
            case 3: v = static_cast<int32_t>((s[0] << 8) | (s[1] << 16) | (static_cast<uint32_t>(s[2]) << 24)) / 2147483648.0f; break;
            default: v = static_cast<int32_t>(Le32(s)) / 2147483648.0f; break;
            }
            pcm->vSamples.push_back(v);
        }
    }
    return pcm;
}
