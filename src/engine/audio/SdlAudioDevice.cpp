/*
 * Plays float clips through SDL2_mixer, whose functions are looked up at run time into one table
 * reached through g_mixer. Opening sets that pointer, starts SDL's audio and allocates the
 * channels, so it must come before the other device calls. A clip becomes a WAV image in memory
 * and then a mixer chunk, cached by the clip's address for later plays. Forgetting a clip or
 * destroying the device halts the channels before freeing the chunks they read.
 */
#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Appends the low `bytes` bytes of `v`, lowest first whatever the host's byte order: 44100
// (0xAC44) in four bytes becomes 44 AC 00 00.
void PutLE(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

// A 16-bit mono WAV image of the clip; the mixer converts it to the device's format.
std::vector<std::uint8_t> WavImage(const AudioClip& clip) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    const auto tag = [&](const char* s) { out.insert(out.end(), s, s + 4); };
    tag("RIFF");
    // The size of what follows this field: the 44-byte header less its first 8 bytes, plus the
    // samples. 100 samples make 200 data bytes and 236 here.
    PutLE(out, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);  // PCM
    PutLE(out, 1, 2);  // mono
    PutLE(out, static_cast<std::uint32_t>(clip.sampleRate), 4);
    PutLE(out, static_cast<std::uint32_t>(clip.sampleRate * 2), 4);
    PutLE(out, 2, 2);
    PutLE(out, 16, 2);
    tag("data");
    PutLE(out, dataBytes, 4);
    for (float v : clip.samples) {
        const float c = std::clamp(v, -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends in range: 1.0 gives 32767 and -1.0 gives -32767.
        // Negative values go out as two's complement, so -0.5 rounds to -16384 and is written 00
        // C0.
        const auto s = static_cast<std::int16_t>(std::lround(c * 32767.0f));
        PutLE(out, static_cast<std::uint16_t>(s), 2);
    }
    return out;
}

// SDL2_mixer, and the dozens of libraries it brings (decoders, a synthesiser, sound servers), are
// loaded when a device is first opened rather than linked: a run without a window never opens
// one, and loading them at every start was a fifth of the program's start-up.
struct Mixer {
    // decltype takes only the signature from the header, so naming the function here does not make
    // the program link to it.
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&::Mix_GroupOldest) GroupOldest = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_GetChunk) GetChunk = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
};

// The library's functions; nullptr (the reason in `why`) when it cannot be loaded. Loaded once
// and kept for the process.
const Mixer* LoadMixer(std::string& why) {
    static std::string error;
    // The lambda runs on the first call only, so a failure is remembered too: later calls return
    // nullptr with the same reason and do not retry the load.
    static const Mixer* mixer = []() -> const Mixer* {
        void* lib = ::dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            error = ::dlerror();
            return nullptr;
        }
        static Mixer m;
        const auto bind = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(lib, name));
            // One missing function fails the whole load; `error` keeps the first name not found.
            if (!fn && error.empty()) error = std::string("no ") + name + " in SDL2_mixer";
        };
        bind(m.OpenAudio, "Mix_OpenAudio");
        bind(m.CloseAudio, "Mix_CloseAudio");
        bind(m.AllocateChannels, "Mix_AllocateChannels");
        bind(m.QuerySpec, "Mix_QuerySpec");
        bind(m.LoadWAV_RW, "Mix_LoadWAV_RW");
        bind(m.FreeChunk, "Mix_FreeChunk");
        bind(m.PlayChannel, "Mix_PlayChannel");
        bind(m.GroupOldest, "Mix_GroupOldest");
        bind(m.HaltChannel, "Mix_HaltChannel");
        bind(m.Volume, "Mix_Volume");
        bind(m.GetChunk, "Mix_GetChunk");
        bind(m.Playing, "Mix_Playing");
        return error.empty() ? &m : nullptr;
    }();
    why = error;
    return mixer;
}

// Set once Open succeeded: every device method runs after it.
const Mixer* g_mixer = nullptr;

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    std::string why;
    g_mixer = LoadMixer(why);
    if (!g_mixer) {
        Log::Warning("audio: no mixer (" + why + "), sounds are not played");
        return nullptr;
    }
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // quit signals are the engine's
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no audio subsystem (") + SDL_GetError() +
                     "), sounds are not played");
        return nullptr;
    }
    if (g_mixer->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("audio: cannot open the audio device (") + Mix_GetError() +
                     "), sounds are not played");
        // Undoes the SDL_InitSubSystem above, as there is no device whose destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    g_mixer->AllocateChannels(kChannels);
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    Uint16 format = 0;
    g_mixer->QuerySpec(&device->_deviceRate, &format, &device->_deviceChannels);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    g_mixer->HaltChannel(-1);
    for (auto& [clip, chunk] : _chunks) g_mixer->FreeChunk(chunk);
    _chunks.clear();
    g_mixer->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The cache goes by address, so a clip must stay where it is while cached and be forgotten before
// another takes its place, or the newcomer would play the old samples. A failed conversion is not
// cached and is tried again on the next call.
Mix_Chunk* SdlAudioDevice::ChunkFor(const AudioClip& clip) {
    if (auto it = _chunks.find(&clip); it != _chunks.end()) return it->second;
    const std::vector<std::uint8_t> wav = WavImage(clip);
    // The stream reads `wav` in place. The final 1 makes the mixer close the stream, and the chunk
    // keeps its own converted samples, so `wav` may go when this returns.
    Mix_Chunk* chunk = g_mixer->LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) {
        Log::Warning("audio: cannot prepare clip " + clip.name + ": " + Mix_GetError());
        return nullptr;
    }
    _chunks.emplace(&clip, chunk);
    return chunk;
}

void SdlAudioDevice::Prepare(const AudioClip& clip) {
    if (!clip.empty()) ChunkFor(clip);
}

void SdlAudioDevice::Play(const AudioClip& clip, float volume) {
    if (clip.empty()) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    int channel = g_mixer->PlayChannel(-1, chunk, 0);
    if (channel < 0) {
        // Every channel busy: cut the oldest sound rather than drop the new one.
        const int oldest = g_mixer->GroupOldest(-1);
        if (oldest >= 0) {
            g_mixer->HaltChannel(oldest);
            channel = g_mixer->PlayChannel(oldest, chunk, 0);
        }
    }
    // Set on every play, because a channel keeps the volume of its last sound. MIX_MAX_VOLUME is
    // 128, so 0.5 becomes 64. The lower clamp matters: Mix_Volume takes a negative number as a
    // query and changes nothing.
    if (channel >= 0)
        g_mixer->Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlAudioDevice::Forget(const AudioClip& clip) {
    auto it = _chunks.find(&clip);
    if (it == _chunks.end()) return;
    // GetChunk reports the chunk a channel last played, even after it has ended; halting such an
    // idle channel does no harm.
    for (int c = 0; c < kChannels; ++c)
        if (g_mixer->GetChunk(c) == it->second) g_mixer->HaltChannel(c);
    g_mixer->FreeChunk(it->second);
    _chunks.erase(it);
}

int SdlAudioDevice::playingCount() const { return g_mixer->Playing(-1); }

}  // namespace engine
