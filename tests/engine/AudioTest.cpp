/*
 * Plays clips through an audio source in a headless world and checks what reaches the audio
 * device, by default a recorder that notes volume, frame, loop flag and stop state for each sound.
 * Tests start sounds on the source, step the world forward, then compare the source's playing
 * state with the recorder's list. The source, the service and the recorder share one world, so
 * master volume set on the service shows up in what the source plays. The last test swaps the
 * recorder for a device of its own and back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/RecordingAudioDevice.h"
#include "engine/World.h"
#include "support/HeadlessWorld.h"

namespace engine {
namespace {

using testing_support::HeadlessWorld;

// A world with a win clip (1 s), a click clip (0.25 s) and one source.
class AudioTest : public ::testing::Test {
protected:
    AudioTest()
        : win(headless.World().CreateAsset<AudioClip>("win", 1.f)),
          click(headless.World().CreateAsset<AudioClip>("click", 0.25f)),
          object(headless.World().CreateObject("speaker")),
          source(object.AddComponent<AudioSource>()) {
        source.SetClip(win);
    }

    Audio& Service() { return headless.World().GetService<Audio>(); }
    // Usable just while the recorder is the installed device. With another device the service's
    // Recorder() is null and must not be dereferenced.
    RecordingAudioDevice& Recorder() { return *Service().Recorder(); }

    // Must stay declared before the references below: members are initialised in declaration
    // order, and each of them comes out of this world.
    HeadlessWorld headless;
    AudioClip& win;
    AudioClip& click;
    SceneObject& object;
    AudioSource& source;
};

TEST_F(AudioTest, RecordedVolumeIsSourceVolumeTimesScaleTimesMaster) {
    struct Case {
        float master;
        float sourceVolume;
        float scale;  // < 0: played with Play, not as a one-shot
        float recorded;
    };
    // Out-of-range inputs are held to 0 to 1: master 2 counts as 1, so a source at 0.5 records
    // 0.5, master -1 counts as 0, and scale 3 on a full-volume source still records 1.
    const Case cases[] = {
        {1.f, 0.8f, -1.f, 0.8f}, {0.5f, 0.8f, -1.f, 0.4f}, {0.f, 0.8f, -1.f, 0.f},
        {1.f, 0.8f, 0.5f, 0.4f}, {0.f, 1.f, 1.f, 0.f},     {2.f, 0.5f, -1.f, 0.5f},
        {-1.f, 1.f, -1.f, 0.f},  {1.f, 1.f, 3.f, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "master " << c.master << ", source " << c.sourceVolume
                                        << ", scale " << c.scale);
        Service().SetMasterVolume(c.master);
        source.SetVolume(c.sourceVolume);
        if (c.scale < 0)
            source.Play();
        else
            source.PlayOneShot(click, c.scale);
        ASSERT_FALSE(Recorder().Played().empty()) << "a muted game still records the sound";
        EXPECT_FLOAT_EQ(Recorder().Played().back().volume, c.recorded);
        // Without this, a sound left from one case would satisfy the emptiness check of the next.
        Recorder().Clear();
    }
}

TEST_F(AudioTest, PlayLastsTheClipLengthInRealTimeWhileGameTimeIsStopped) {
    headless.World().GetTime().SetTimeScale(0);
    // One step before playing makes the recorded frame 1, which a default of zero could not match
    // by chance.
    headless.Step();
    source.Play();
    const PlayedSound* played = Recorder().LastPlayed("win");
    ASSERT_NE(played, nullptr);
    EXPECT_FALSE(played->loop);
    EXPECT_EQ(played->frame, 1u);
    EXPECT_TRUE(source.IsPlaying());

    // The win clip lasts 1 s: after 0.9 s it still plays, and the next 0.2 s brings the total to
    // 1.1 s.
    headless.StepSeconds(0.9);
    EXPECT_TRUE(source.IsPlaying());
    headless.StepSeconds(0.2);
    EXPECT_FALSE(source.IsPlaying()) << "ended after one second of real time";
}

TEST_F(AudioTest, PlayAgainRestartsFromTheBeginningAndCutsTheFirstVoice) {
    source.Play();
    headless.StepSeconds(0.6);
    source.Play();
    // 1.2 s after the first Play, its voice would have run out, but the second has used just 0.6 s
    // of its 1 s.
    headless.StepSeconds(0.6);
    EXPECT_TRUE(source.IsPlaying()) << "the second Play counts from its own start";
    ASSERT_EQ(Recorder().PlayCount("win"), 2);
    EXPECT_TRUE(Recorder().Played()[0].stopped);
    EXPECT_FALSE(Recorder().Played()[1].stopped);
}

TEST_F(AudioTest, LoopingClipPlaysUntilStopped) {
    source.SetLoop(true);
    source.Play();
    headless.StepSeconds(5);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    ASSERT_EQ(Recorder().Played().size(), 1u);
    EXPECT_TRUE(Recorder().Played()[0].loop);
    EXPECT_TRUE(Recorder().Played()[0].stopped);
}

TEST_F(AudioTest, OneShotsLayerOverTheClipAndStopWithTheSource) {
    source.PlayOneShot(click);
    source.PlayOneShot(click);
    EXPECT_EQ(source.Clip(), &win) << "a one-shot leaves the source's clip alone";
    EXPECT_TRUE(source.IsPlaying());
    // 0.3 s outlasts the 0.25 s click but not the 1 s win clip, so this fails if one-shots were
    // timed by the source's own clip.
    headless.StepSeconds(0.3);
    EXPECT_FALSE(source.IsPlaying()) << "the clicks ended after their own length";

    source.Play();
    source.PlayOneShot(click);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    // The two finished clicks stay in the list at 0 and 1, so the clip and the click cut by Stop
    // are at 2 and 3.
    const auto& played = Recorder().Played();
    ASSERT_EQ(played.size(), 4u);
    EXPECT_TRUE(played[2].stopped && played[3].stopped);
}

TEST_F(AudioTest, TheRecorderKeepsTheLatestSoundsAndCountsThemAll) {
    // Ten more than the history holds, so the oldest sounds drop out of Played() while PlayCount
    // still includes them.
    const int plays = static_cast<int>(RecordingAudioDevice::kHistory) + 10;
    for (int i = 0; i < plays; ++i)
        source.PlayOneShot(i % 2 == 0 ? click : win);
    EXPECT_EQ(Recorder().Played().size(), RecordingAudioDevice::kHistory);
    EXPECT_EQ(Recorder().PlayCount("click") + Recorder().PlayCount("win"), plays);
    EXPECT_EQ(Recorder().Played().back().clip, "win");
    // Voices are numbered in playing order, and the last two sounds are a click followed by win.
    EXPECT_EQ(Recorder().LastPlayed("click")->voice + 1, Recorder().LastPlayed("win")->voice);
    Recorder().Clear();
    EXPECT_EQ(Recorder().PlayCount("win"), 0);
}

TEST_F(AudioTest, ASwitchedOffSourceIsSilent) {
    source.Play();
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(Recorder().Played().back().stopped) << "disabling stops the voice";

    source.Play();
    EXPECT_EQ(Recorder().PlayCount("win"), 1);
    EXPECT_TRUE(headless.LogLines().Contains(
        LogLevel::Warning,
        "Cannot play win: speaker (engine::AudioSource) is inactive or disabled."));

    source.SetEnabled(true);
    source.SetClip(nullptr);
    source.Play();
    source.PlayOneShot(nullptr);
    // Both the source without a clip and the null one-shot log this same line, hence two.
    EXPECT_EQ(
        headless.LogLines().Count(
            LogLevel::Warning, "Nothing to play: speaker (engine::AudioSource) was given no clip."),
        2);
    EXPECT_EQ(Recorder().Played().size(), 1u);
}

TEST_F(AudioTest, PlayOnAwakeStartsEachTimeTheSourceComesOn) {
    source.SetPlayOnAwake(true);
    object.SetActive(false);
    object.SetActive(true);
    object.SetActive(false);
    object.SetActive(true);
    // One start for each of the two reactivations; setting the flag on a source that is already
    // active starts nothing.
    EXPECT_EQ(Recorder().PlayCount("win"), 2);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioTest, AnInstalledDeviceGetsTheSoundsUntilTheRecorderComesBack) {
    // One record type serves both calls: Play leaves stopped at 0, and Stop fills in just the
    // voice.
    struct Call {
        std::string clip;
        float volume;
        VoiceId stopped;
    };
    class FakeDevice : public AudioDevice {
    public:
        // The service takes ownership of the device, so the calls are kept in a vector that the
        // test can still read.
        explicit FakeDevice(std::vector<Call>& calls) : calls_(calls) {}
        VoiceId Play(const AudioClip& clip, float volume, bool) override {
            calls_.push_back({clip.GetName(), volume, 0});
            // A fixed id lets the test see that Stop passes back the very voice that Play
            // returned.
            return 7;
        }
        void Stop(VoiceId voice) override { calls_.push_back({"", 0, voice}); }

    private:
        std::vector<Call>& calls_;
    };
    std::vector<Call> calls;
    Service().SetDevice(std::make_unique<FakeDevice>(calls));
    EXPECT_EQ(Service().Recorder(), nullptr);
    Service().SetMasterVolume(0.5f);
    source.Play();
    source.Stop();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].clip, "win");
    EXPECT_FLOAT_EQ(calls[0].volume, 0.5f);
    EXPECT_EQ(calls[1].stopped, 7u);

    Service().SetDevice(nullptr);
    source.Play();
    ASSERT_NE(Service().Recorder(), nullptr);
    EXPECT_EQ(Service().Recorder()->PlayCount("win"), 1);
}

}  // namespace
}  // namespace engine
