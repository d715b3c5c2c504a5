/*
 * Builds small WAV files in memory with Wav, gives them to ParseWave and checks what is accepted,
 * how many data bytes are kept and that WaveToPcm can turn the result into samples. The damage and
 * unknown-chunk tests edit the bytes of a good file at fixed offsets, so they rely on the RIFF
 * layout: a 12-byte header, then chunks of a 4-byte id, a 4-byte size and a body.
 */
#include "platform/audio/WavReader.h"
#include "tests/support/AudioTestSupport.h"

#include <gtest/gtest.h>

using namespace audiotest;

namespace {

struct cWavCase {
    const char* name;
    cWavSpec spec;
    bool accepted;
};

TEST(WavReader, AcceptsPcmOnly)
{
    const cWavCase cases[] = {
        {"8-bit mono", {1, 1, 22050, 8, 16}, true},
        {"16-bit stereo", {1, 2, 44100, 16, 16}, true},
        {"fmt chunk longer than the record", {1, 1, 11025, 16, 40}, true},
        {"ADPCM", {2, 1, 22050, 16, 20}, false},
        {"float", {3, 1, 22050, 32, 18}, false},
        {"12-bit", {1, 1, 22050, 12, 16}, false},
        {"no channels", {1, 0, 22050, 16, 16}, false},
    };
    for (const cWavCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = Wav(c.spec, 100);
        WAVEDATA w;
        EXPECT_EQ(ParseWave(bytes.data(), bytes.size(), w), c.accepted);
        if (c.accepted) {
            // 16-bit stereo gives 100 * 2 * 2 = 400 bytes.
            EXPECT_EQ(w.vData.size(), 100u * c.spec.nChannels * (c.spec.wBits / 8));
            auto pcm = WaveToPcm(w);
            ASSERT_TRUE(pcm);
            EXPECT_EQ(pcm->Frames(), 100u);
            EXPECT_EQ(pcm->nRate, int(c.spec.nRate));
            EXPECT_GT(pcm->vSamples[0], 0.98f);
        }
    }
}

TEST(WavReader, DamagedFilesAreRefusedOrCutToWholeFrames)
{
    std::vector<uint8_t> good = Wav({1, 2, 22050, 16, 16}, 50);
    WAVEDATA w;
    std::string why;

    // Cut inside the data: the data chunk's size overstates; whole frames kept.
    std::vector<uint8_t> cut(good.begin(), good.end() - 7);
    ASSERT_TRUE(ParseWave(cut.data(), cut.size(), w, &why)) << why;
    // 50 frames of 4 bytes make 200; the cut leaves 193, of which 48 whole frames, 192 bytes, can
    // be used.
    EXPECT_EQ(w.vData.size() % 4, 0u);
    EXPECT_LT(w.vData.size(), 200u);

    // Cut inside the fmt chunk.
    std::vector<uint8_t> head(good.begin(), good.begin() + 30);
    EXPECT_FALSE(ParseWave(head.data(), head.size(), w, &why));

    // A chunk size far beyond the file.
    std::vector<uint8_t> huge = good;
    // Bytes 16 to 19 hold the size of the first chunk, after the 12-byte header and the chunk's
    // id.
    huge[16] = huge[17] = huge[18] = huge[19] = 0xFF;
    EXPECT_FALSE(ParseWave(huge.data(), huge.size(), w, &why));

    std::vector<uint8_t> notRiff = good;
    notRiff[0] = 'X';
    EXPECT_FALSE(ParseWave(notRiff.data(), notRiff.size(), w, &why));
    EXPECT_EQ(why, "not RIFF/WAVE");
    EXPECT_FALSE(ParseWave(good.data(), 5, w, &why));
}

TEST(WavReader, UnknownChunksAreSkipped)
{
    std::vector<uint8_t> good = Wav({1, 1, 22050, 8, 16}, 10);
    // Insert an odd-sized "LIST" chunk (padded to even) before "fmt ".
    std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    good.insert(good.begin() + 12, list.begin(), list.end());
    // Only the low byte of the RIFF size is raised: so small a file causes no carry.
    good[4] = static_cast<uint8_t>(good[4] + list.size());
    WAVEDATA w;
    std::string why;
    ASSERT_TRUE(ParseWave(good.data(), good.size(), w, &why)) << why;
    EXPECT_EQ(w.vData.size(), 10u);
}

} // namespace
