#pragma once
// Where sounds go: the sound card (SdlAudioDevice) or, in headless runs and tests, a device
// that only writes down what was played (RecordingAudioDevice). One device serves the
// whole app; AudioPlayer components play through it.

#include <memory>

namespace engine {

struct AudioClip;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Makes the clip ready to play at once later (converting it for the hardware). Optional:
    // Play prepares an unprepared clip itself.
    virtual void Prepare(const AudioClip& clip) = 0;
    // Starts the clip once at `volume` (0..1), over whatever is already playing.
    virtual void Play(const AudioClip& clip, float volume) = 0;
    // Forgets a clip that is about to be freed (stops it if it is playing).
    virtual void Forget(const AudioClip& clip) = 0;
    // Sounds still playing (always 0 for a device that plays nothing).
    virtual int playingCount() const = 0;
    // Whether Play reads the clip's samples. One that only writes plays down does not, so a
    // sound made on demand need not be made for it, and it takes a clip with none.
    virtual bool needsSamples() const { return true; }
    virtual const char* name() const = 0;

    // The app's device. Made on first use: the sound card when the engine runs with a
    // window and SDL can open audio, otherwise a recording device.
    static AudioDevice& Default();
    // Replaces the app's device (tests install a RecordingAudioDevice); nullptr goes back to
    // choosing one on next use.
    static void SetDefault(std::unique_ptr<AudioDevice> device);
    // Tells the app's device, if one is open, that `clip` is going away.
    static void Release(const AudioClip& clip);
};

}  // namespace engine
