#include "platform/audio/OggPlayer.h"

#include "platform/audio/AudioLog.h"

#include <vorbis/vorbisfile.h>

#include <atomic>

namespace {
std::atomic<bool> g_bOggAvailable{true};
constexpr int kDecodeFrames = 2048;
} // namespace

bool OggComponentAvailable()
{
    return g_bOggAvailable;
}

void OggComponentSetAvailable(bool available)
{
    g_bOggAvailable = available;
}

struct cOggPlayer::cStream {
    OggVorbis_File vf{};
    int nChannels = 0;
    long nRate = 0;
    int nSection = -1; // the link the last decoded frames came from
    ~cStream() { ov_clear(&vf); }
};

namespace {

const char* OpenErrorText(int code)
{
    switch (code) {
    case OV_EREAD: return "cannot be read";
    case OV_ENOTVORBIS: return "holds no Vorbis stream";
    case OV_EVERSION: return "has an unknown Vorbis version";
    case OV_EBADHEADER: return "has a damaged Vorbis header";
    default: return "cannot be opened";
    }
}

bool UsableInfo(const vorbis_info* info) { return info && info->channels >= 1 && info->rate > 0; }

// Frame i of a link as stereo, by the link's channel layout: the front left
// and right go to the two sides and a centre to both at -3 dB; surround and
// low-frequency channels are left out. Layouts past eight channels are the
// application's own: their first two channels are taken.
void StereoFrame(float** pcm, int channels, long i, float& left, float& right)
{
    constexpr float kCentre = 0.70710678f;
    switch (channels) {
    case 1: left = right = pcm[0][i]; return;
    case 2:
    case 4: left = pcm[0][i], right = pcm[1][i]; return;
    case 3:
    case 5:
    case 6:
    case 7:
    case 8: // front left, centre, front right, ...
        left = pcm[0][i] + kCentre * pcm[1][i];
        right = pcm[2][i] + kCentre * pcm[1][i];
        return;
    default: left = pcm[0][i], right = pcm[1][i]; return;
    }
}

} // namespace

cOggPlayer::cOggPlayer()
{
    AudioMixer().AddSource(this);
}

cOggPlayer::~cOggPlayer()
{
    AudioMixer().RemoveSource(this);
}

bool cOggPlayer::Load(const std::string& hostPath)
{
    auto stream = std::make_unique<cStream>();
    if (int r = ov_fopen(hostPath.c_str(), &stream->vf); r != 0) {
        AudioLog("Ogg " + hostPath + " " + OpenErrorText(r));
        return false;
    }
    // Every link of a chained file must be playable; the first sets the
    // format, later ones take over as decoding reaches them.
    for (long link = 0; link < ov_streams(&stream->vf); ++link)
        if (!UsableInfo(ov_info(&stream->vf, int(link)))) {
            AudioLog("Ogg " + hostPath + " has a link without channels or rate");
            return false;
        }
    // Opening a chained file leaves the decoder in its last link; playing
    // starts from the first.
    if (ov_streams(&stream->vf) > 1 && ov_pcm_seek(&stream->vf, 0) != 0) {
        AudioLog("Ogg " + hostPath + " cannot be rewound to its first link");
        return false;
    }
    vorbis_info* info = ov_info(&stream->vf, -1);
    if (!UsableInfo(info)) {
        AudioLog("Ogg " + hostPath + " has no channels or rate");
        return false;
    }
    stream->nChannels = info->channels;
    stream->nRate = info->rate;
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_pStream = std::move(stream);
    m_bPlaying = false;
    m_nBufFrames = 0;
    m_dPos = 0;
    m_dStep = static_cast<double>(m_pStream->nRate) / kMixRate;
    return true;
}

void cOggPlayer::Play()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_pStream)
        return;
    m_nLoopsLeft = m_nLoopSetting;
    m_bPlaying = true;
}

void cOggPlayer::Stop()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_bPlaying = false;
}

void cOggPlayer::Reset()
{
    std::unique_ptr<cStream> old;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bPlaying = false;
        old = std::move(m_pStream);
        m_nBufFrames = 0;
        m_dPos = 0;
    }
}

void cOggPlayer::SetLoopCount(int count)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_nLoopSetting = count < 0 ? 0 : count;
}

bool cOggPlayer::IsPlaying() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_bPlaying;
}

// The frames just decoded come from another link of a chained file (or the
// first): its channel count and rate take over. Only the frame kept from the
// previous link is still ahead of the read position, so the new step applies
// from the link's first frame.
bool cOggPlayer::EnterLink(int section)
{
    vorbis_info* info = ov_info(&m_pStream->vf, -1);
    if (!UsableInfo(info))
        return false;
    m_pStream->nSection = section;
    m_pStream->nChannels = info->channels;
    m_pStream->nRate = info->rate;
    m_dStep = static_cast<double>(info->rate) / kMixRate;
    return true;
}

// Keeps the last decoded frame (the left neighbour of the next output frame)
// and appends freshly decoded ones; at the end of the file it loops or ends.
bool cOggPlayer::Decode()
{
    if (m_nBufFrames > 0) {
        m_vBuf[0] = m_vBuf[(m_nBufFrames - 1) * 2];
        m_vBuf[1] = m_vBuf[(m_nBufFrames - 1) * 2 + 1];
        m_dPos -= static_cast<double>(m_nBufFrames - 1);
        m_nBufFrames = 1;
    }
    m_vBuf.resize((kDecodeFrames + 1) * 2);
    for (int attempt = 0; attempt < 4; ++attempt) {
        float** pcm = nullptr;
        int section = 0;
        long n = ov_read_float(&m_pStream->vf, &pcm, kDecodeFrames, &section);
        if (n > 0) {
            if (section != m_pStream->nSection && !EnterLink(section))
                break;
            int ch = m_pStream->nChannels;
            for (long i = 0; i < n; ++i) {
                float* frame = &m_vBuf[(m_nBufFrames + static_cast<size_t>(i)) * 2];
                StereoFrame(pcm, ch, i, frame[0], frame[1]);
            }
            m_nBufFrames += static_cast<size_t>(n);
            return true;
        }
        if (n < 0 && n != OV_HOLE)
            break; // damaged stream: end here
        if (n == 0) {
            if (m_nLoopsLeft == 0)
                break;
            if (m_nLoopsLeft != kOggLoopForever)
                --m_nLoopsLeft;
            if (ov_pcm_seek(&m_pStream->vf, 0) != 0)
                break;
        }
    }
    m_bPlaying = false;
    return false;
}

void cOggPlayer::Render(float* out, int frames)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_bPlaying || !m_pStream)
        return;
    for (int f = 0; f < frames;) {
        size_t i = static_cast<size_t>(m_dPos);
        if (i + 1 >= m_nBufFrames) {
            if (!Decode())
                return;
            continue;
        }
        float frac = static_cast<float>(m_dPos - static_cast<double>(i));
        const float* a = &m_vBuf[i * 2];
        out[f * 2] += a[0] + (a[2] - a[0]) * frac;
        out[f * 2 + 1] += a[1] + (a[3] - a[1]) * frac;
        m_dPos += m_dStep;
        ++f;
    }
}
