#include "platform/audio/OggPlayer.h"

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
    ~cStream() { ov_clear(&vf); }
};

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
    if (ov_fopen(hostPath.c_str(), &stream->vf) != 0)
        return false;
    vorbis_info* info = ov_info(&stream->vf, -1);
    if (!info || info->channels < 1 || info->rate <= 0) {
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
            int ch = m_pStream->nChannels;
            for (long i = 0; i < n; ++i) {
                m_vBuf[(m_nBufFrames + i) * 2] = pcm[0][i];
                m_vBuf[(m_nBufFrames + i) * 2 + 1] = pcm[ch > 1 ? 1 : 0][i];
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
