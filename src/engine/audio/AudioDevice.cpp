#include "engine/audio/AudioDevice.h"

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
std::unique_ptr<AudioDevice>& Slot() {
    static std::unique_ptr<AudioDevice> device;
    return device;
}
}  // namespace

AudioDevice& AudioDevice::Default() {
    auto& device = Slot();
    if (!device) {
        const bool headless = !Engine::HasCurrent() || Engine::Current().headless();
        if (!headless) device = SdlAudioDevice::Open();
        if (!device) device = std::make_unique<RecordingAudioDevice>();
    }
    return *device;
}

void AudioDevice::Release(const AudioClip& clip) {
    if (auto& device = Slot()) device->Forget(clip);
}

void AudioDevice::SetDefault(std::unique_ptr<AudioDevice> device) { Slot() = std::move(device); }

}  // namespace engine
