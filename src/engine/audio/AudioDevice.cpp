#include "engine/audio/AudioDevice.h"

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
// Set once the app's device has been closed at exit, so that clips freed later (banks in
// other statics) do not reach for it.
bool g_closed = false;

struct Holder {
    std::unique_ptr<AudioDevice> device;
    ~Holder() {
        device.reset();
        g_closed = true;
    }
};

std::unique_ptr<AudioDevice>& Slot() {
    static Holder holder;
    return holder.device;
}
}  // namespace

AudioDevice& AudioDevice::Default() {
    if (g_closed) {
        static RecordingAudioDevice afterExit(1);
        return afterExit;
    }
    auto& device = Slot();
    if (!device) {
        const bool headless = !Engine::HasCurrent() || Engine::Current().headless();
        if (!headless) device = SdlAudioDevice::Open();
        if (!device) device = std::make_unique<RecordingAudioDevice>();
    }
    return *device;
}

void AudioDevice::Release(const AudioClip& clip) {
    if (g_closed) return;
    if (auto& device = Slot()) device->Forget(clip);
}

void AudioDevice::SetDefault(std::unique_ptr<AudioDevice> device) { Slot() = std::move(device); }

}  // namespace engine
