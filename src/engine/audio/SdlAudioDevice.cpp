/*
 * Plays clips through SDL_mixer by wrapping their samples in an in-memory WAV, letting the mixer
 * convert it, and caching the resulting chunk under the clip's address. Open acquires the audio
 * subsystem and then the mixer, and the destructor releases them in reverse. Since the address is
 * the key, Forget must run before a clip is freed, or a later clip at the same address would find
 * the old sound.
 */
#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Writes the lowest byte first whatever the machine's byte order, as WAV requires: 44100 in 4
// bytes becomes 44 AC 00 00.
void PutLE(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

// A 16-bit mono WAV image of the clip; the mixer converts it to the device's format.
std::vector<std::uint8_t> WavImage(const AudioClip& clip) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    const auto tag = [&](const char* s) { out.insert(out.end(), s, s + 4); };
    // The RIFF size leaves out its own first 8 bytes, hence 36 plus the data rather than the full
    // 44-byte header.
    tag("RIFF");
    PutLE(out, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);  // PCM
    PutLE(out, 1, 2);  // mono
    PutLE(out, static_cast<std::uint32_t>(clip.sampleRate), 4);
    // Bytes per second, then bytes per frame and bits per sample; all three follow from 16-bit
    // mono and must change together.
    PutLE(out, static_cast<std::uint32_t>(clip.sampleRate * 2), 4);
    PutLE(out, 2, 2);
    PutLE(out, 16, 2);
    tag("data");
    PutLE(out, dataBytes, 4);
    for (float v : clip.samples) {
        // Clamping first keeps the product within 16 bits: 1.5 is stored as 32767 instead of
        // wrapping to a negative value.
        const float c = std::clamp(v, -1.0f, 1.0f);
        const auto s = static_cast<std::int16_t>(std::lround(c * 32767.0f));
        PutLE(out, static_cast<std::uint16_t>(s), 2);
    }
    return out;
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // quit signals are the engine's
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no audio subsystem (") + SDL_GetError() +
                     "), sounds are not played");
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("audio: cannot open the audio device (") + Mix_GetError() +
                     "), sounds are not played");
        // Undoes the successful subsystem start, because no device object exists yet whose
        // destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    Uint16 format = 0;
    Mix_QuerySpec(&device->_deviceRate, &format, &device->_deviceChannels);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    // Playback stops before the chunks are freed, and the chunks go before the mixer that made
    // them is closed.
    Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : _chunks) Mix_FreeChunk(chunk);
    _chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const AudioClip& clip) {
    if (auto it = _chunks.find(&clip); it != _chunks.end()) return it->second;
    const std::vector<std::uint8_t> wav = WavImage(clip);
    // The final 1 makes the mixer close the stream. The loaded chunk has its own memory, so the
    // local WAV bytes may go when this returns. A failure is not cached, so the next use tries
    // again.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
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
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) {
        // Every channel busy: cut the oldest sound rather than drop the new one.
        const int oldest = Mix_GroupOldest(-1);
        if (oldest >= 0) {
            Mix_HaltChannel(oldest);
            channel = Mix_PlayChannel(oldest, chunk, 0);
        }
    }
    // A channel keeps its volume from the previous sound, so it is set on each play. It belongs to
    // the channel, not the chunk, which lets one clip overlap itself at different volumes; 0.5
    // becomes 64 of 128.
    if (channel >= 0)
        Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlAudioDevice::Forget(const AudioClip& clip) {
    auto it = _chunks.find(&clip);
    if (it == _chunks.end()) return;
    // Channels still using the chunk are halted before its memory is released.
    for (int c = 0; c < kChannels; ++c)
        if (Mix_GetChunk(c) == it->second) Mix_HaltChannel(c);
    Mix_FreeChunk(it->second);
    _chunks.erase(it);
}

int SdlAudioDevice::playingCount() const { return Mix_Playing(-1); }

}  // namespace engine
