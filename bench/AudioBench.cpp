// Cost of mixing one second of audio (44,100 stereo frames, in the device's
// 1,024-frame blocks) with 16 looping sound-effect voices at 22,050 Hz and one
// looping MIDI song of four parts played by the synthesiser. The counter
// "core_percent" is that cost as a share of one core's second.
#include "common/MidiStream.h"
#include "platform/audio/AudioMixer.h"
#include "platform/system/Clock.h"
#include "tests/support/AudioTestSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

// Four bars at 120 bpm: bass, a three-note chord and drums in eighths.
std::vector<uint8_t> Song()
{
    // Each call to ev appends one event: the delta time in ticks since the previous event, then
    // the raw MIDI bytes. A delta of 0 makes the notes of a step sound together.
    std::vector<uint8_t> t;
    auto ev = [&](uint32_t d, std::initializer_list<uint8_t> b) {
        audiotest::VarLen(t, d);
        t.insert(t.end(), b);
    };
    ev(0, {0xC0, 33});
    ev(0, {0xC1, 0});
    for (int i = 0; i < 32; ++i) {
        // The root rises two semitones per bar of eight steps: 48, 50, 52, 54.
        uint8_t root = uint8_t(48 + (i / 8) * 2);
        ev(0, {0x90, uint8_t(root - 12), 100});
        ev(0, {0x91, root, 80});
        ev(0, {0x91, uint8_t(root + 4), 80});
        ev(0, {0x91, uint8_t(root + 7), 80});
        ev(0, {0x99, uint8_t(i % 2 ? 38 : 36), 110});
        ev(0, {0x99, 42, 90});
        ev(230, {0x80, uint8_t(root - 12), 0});
        ev(0, {0x81, root, 0});
        ev(0, {0x81, uint8_t(root + 4), 0});
        ev(0, {0x81, uint8_t(root + 7), 0});
        // The deltas 230 and 10 make each step 240 ticks, an eighth at 480 ticks per quarter. The
        // 32 steps thus end exactly on a bar line, at tick 7680, where the loop restarts.
        ev(10, {0x89, 42, 0});
    }
    ev(0, {0xFF, 0x2F, 0x00});
    // Header of a format 0 file with one track and 0x01E0 = 480 ticks per quarter. No tempo event
    // is written, so the MIDI default of 120 bpm applies. The track length follows, high byte
    // first.
    std::vector<uint8_t> f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
    for (int i = 3; i >= 0; --i)
        f.push_back(uint8_t(t.size() >> (8 * i)));
    f.insert(f.end(), t.begin(), t.end());
    return f;
}

std::shared_ptr<cPcmSound> Tone(double hz)
{
    auto s = std::make_shared<cPcmSound>();
    s->nRate = 22050;
    s->nChannels = 1;
    // One second of sound. A whole number of hertz completes whole cycles in it, so the loop joins
    // without a click. At amplitude 0.05, 16 voices sum to at most 0.8.
    for (int i = 0; i < 22050; ++i)
        s->vSamples.push_back(float(0.05 * std::sin(2 * M_PI * hz * i / 22050)));
    return s;
}

void BM_MixOneSecond(benchmark::State& state)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("zmb-bench-audio-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path prev = fs::current_path();
    // The song is opened below by its bare name, so the working directory must be the one holding
    // it.
    fs::current_path(dir);
    {
        std::vector<uint8_t> song = Song();
        std::ofstream(dir / "song.mid", std::ios::binary).write(reinterpret_cast<const char*>(song.data()), song.size());
    }
    cAudioMixer& mixer = AudioMixer();
    std::vector<uint32_t> voices;
    for (int i = 0; i < 16; ++i) {
        voices.push_back(mixer.CreateVoice(Tone(220.0 + 55.0 * i)));
        mixer.SetVoiceVolume(voices.back(), -600);
        mixer.SetVoicePan(voices.back(), (i % 5 - 2) / 2.0f);
        mixer.PlayVoice(voices.back(), true);
    }
    auto midi = std::make_unique<cMidiStream>("song.mid");
    midi->Play(true);
    std::vector<float> block(1024 * 2);
    double seconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        // At 44,100 frames this takes 44 passes, the last rendering only the remaining 68 frames.
        for (int done = 0; done < kMixRate; done += 1024) {
            mixer.Render(block.data(), std::min(1024, kMixRate - done));
            benchmark::DoNotOptimize(block.data());
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        // Lets pending MIDI callbacks drain outside the timing, giving up after 1000 sleeps of 1
        // ms.
        for (int i = 0; i < 1000 && MidiPendingCallbacks() > 0; ++i)
            SysSleep(1);
        state.ResumeTiming();
    }
    state.counters["core_percent"] = 100.0 * seconds / double(state.iterations());
    midi.reset();
    for (uint32_t v : voices)
        mixer.DestroyVoice(v);
    // Leave the directory before deleting it.
    fs::current_path(prev);
    fs::remove_all(dir);
}

} // namespace

BENCHMARK(BM_MixOneSecond)->Unit(benchmark::kMillisecond);
