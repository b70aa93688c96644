/*
 * Plays effects through the audio manager and reads back what reached the audio device, which
 * records plays instead of sounding them. The fixture installs that device before it creates the
 * manager and then runs one frame, so tests begin with a started manager. The effects come from
 * the shared sound table, and the volume follows the user's sound switch. Two tests leave that
 * path: one swaps in a device that looks at the samples, the other reaches the manager through a
 * button's click add-on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "meta/AudioManager.h"
#include "meta/FxSoundTable.h"
#include "meta/BtnSoundAddOn.h"
#include "meta/UserData.h"

// Preferences outlast a test, so they are wiped before and after each one. The sound switch then
// starts from its default.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::DeleteAll();
        auto device = std::make_unique<engine::RecordingAudioDevice>();
        // Good only while this device is the default one. A test that installs another device must
        // not use audio afterwards.
        audio = device.get();
        engine::AudioDevice::SetDefault(std::move(device));
        manager = engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        eng.Step();
    }
    void TearDown() override {
        engine::AudioDevice::SetDefault(nullptr);
        engine::PlayerPrefs::DeleteAll();
    }
    engine::Engine eng{engine::EngineOptions{}};
    engine::RecordingAudioDevice* audio = nullptr;
    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, EveryEffectPlaysAtTheSoundSwitchVolume) {
    for (int status : {1, 0}) {
        UserData::SetSoundStatus(status);
        // Drops the plays of the previous pass, so that index i below belongs to effect i.
        audio->Clear();
        for (int i = 0; i < FxSoundTable::kCount; ++i)
            manager->PlayFxSound(static_cast<FxSoundClip>(i));
        // An assertion rather than an expectation, because the loops below index plays() up to
        // kCount. Muting works through volume 0 and does not skip the play.
        ASSERT_EQ(audio->plays().size(), static_cast<std::size_t>(FxSoundTable::kCount))
            << "every effect has a clip and is started, also when muted";
        for (int i = 0; i < FxSoundTable::kCount; ++i)
            EXPECT_EQ(audio->plays()[static_cast<std::size_t>(i)].clipName(),
                      FxSoundTable::Name(static_cast<FxSoundClip>(i)));
        for (const auto& play : audio->plays()) EXPECT_FLOAT_EQ(play.volume, static_cast<float>(status));
    }
    // The loop ended with the sound off. The same effect twice within one frame must give two
    // plays and not be merged.
    UserData::SetSoundStatus(1);
    audio->Clear();
    manager->PlayFxSound(FxSoundClip::Capture);
    manager->PlayFxSound(FxSoundClip::Capture);
    EXPECT_EQ(audio->CountOf(FxSoundTable::Name(FxSoundClip::Capture)), 2) << "overlapping in one frame";
}

// A device that plays what it is given, as the sound card does: it needs the samples.
class SampleDevice final : public engine::AudioDevice {
public:
    // Sample count of each clip at the moment it is played. A clip that arrived before its sound
    // was made would be noted as 0.
    std::vector<std::size_t> lengths;
    void Prepare(const engine::AudioClip&) override {}
    void Play(const engine::AudioClip& clip, float) override { lengths.push_back(clip.samples.size()); }
    void Forget(const engine::AudioClip&) override {}
    int playingCount() const override { return 0; }
    const char* name() const override { return "samples"; }
};

TEST_F(AudioManagerTest, AnEffectSoundsOnADeviceThatNeedsSamples) {
    auto device = std::make_unique<SampleDevice>();
    SampleDevice* card = device.get();
    // The manager has already started with the recording device, so it must use whatever device is
    // the default at the time of the play.
    engine::AudioDevice::SetDefault(std::move(device));
    manager->PlayFxSound(FxSoundClip::Lose);
    manager->PlayFxSound(FxSoundClip::CoinSound);
    ASSERT_EQ(card->lengths.size(), 2u);
    EXPECT_GT(card->lengths[0], 0u) << "its sound is made on the first play";
    EXPECT_GT(card->lengths[1], 0u);
    EXPECT_EQ(card->lengths[0], FxSoundTable::Shared().Get(FxSoundClip::Lose)->samples.size());
}

// Covers three ways to have no clip: the key is missing, the key holds null, and the value lies
// outside the table. In all three cases the device is not called.
TEST_F(AudioManagerTest, AnEffectWithoutAClipIsIgnored) {
    manager->fxSoundDictionary.erase(FxSoundClip::Firework);
    manager->fxSoundDictionary[FxSoundClip::Win] = nullptr;
    manager->PlayFxSound(FxSoundClip::Firework);
    manager->PlayFxSound(FxSoundClip::Win);
    manager->PlayFxSound(static_cast<FxSoundClip>(99));
    EXPECT_TRUE(audio->plays().empty());
}

TEST_F(AudioManagerTest, AButtonWithTheAddOnClicksOncePerPress) {
    engine::GameObject* obj = engine::GameObject::Create("Btn");
    auto* button = obj->AddComponent<engine::Button>();
    BtnSoundAddOn::AttachTo(button);
    // A second add-on would double the sound, and the two presses below would then count 4.
    EXPECT_EQ(BtnSoundAddOn::AttachTo(button), obj->GetComponent<BtnSoundAddOn>()) << "attached once";
    // The add-on connects to its button when it starts, so a frame has to pass before the first
    // press.
    eng.Step();
    button->Press();
    button->Press();
    EXPECT_EQ(audio->CountOf(FxSoundTable::Name(FxSoundClip::ButtonClick)), 2);
    EXPECT_EQ(audio->plays().size(), 2u);

    engine::GameObject* plain = engine::GameObject::Create("NoButton");
    plain->AddComponent<BtnSoundAddOn>();
    eng.Step();  // starts without a button and does nothing
    EXPECT_EQ(plain->GetComponent<BtnSoundAddOn>()->btnMain, nullptr);
}
