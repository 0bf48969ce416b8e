/*
 * Describes the game's effects and music as layered tones and notes, and renders them to clips on
 * one background thread. The first request for either future starts that thread, and later
 * requests share its results. AudioManager receives the effects as a future, so building the scene
 * does not wait. The music goes to its controller through MusicLoader, which runs on the frame
 * loop and blocks only if the loop is still being made when its delay is over.
 */
#include "gridlet/content/SoundDesign.h"

#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "gridlet/audio/BackgroundMusicController.h"
#include "gridlet/audio/ButtonClickSound.h"

namespace gridlet::content::sound {

namespace {

using engine::audio::Envelope;
using engine::audio::Note;
using engine::audio::Sound;
using engine::audio::Synth;
using engine::audio::Tone;
using engine::audio::Track;
using engine::audio::Waveform;

// For notes given by name; the chords and bass in Music pass note numbers to Synth::Frequency
// instead.
float Hz(const char* note) {
    return Synth::Frequency(note);
}

/// A soft struck bell: a quick fall to a low level, then a long fade. The inharmonic partial
/// fades first, so the strike is bright and the tail round.
void AddBell(Sound& sound, float frequency, float start, float gain, float length = 0.35f) {
    // The fundamental carries the full gain and the whole fade; the two partials below take
    // fractions of both, so a caller shapes the bell with gain and length alone.
    sound.layers.push_back(Tone{.wave = Waveform::Sine,
                                .frequency = frequency,
                                .start = start,
                                .hold = 0.06f,
                                .gain = gain,
                                .envelope = {0.002f, 0.05f, 0.45f, length}});
    // The ratio 2.76 is no whole multiple, which gives the metallic strike. For C5, about 523 Hz,
    // this partial lies near 1444 Hz, and with the default length it fades in about 0.12 s against
    // 0.35 s for the fundamental.
    sound.layers.push_back(Tone{.wave = Waveform::Sine,
                                .frequency = frequency * 2.76f,
                                .start = start,
                                .hold = 0.01f,
                                .gain = gain * 0.22f,
                                .envelope = {0.001f, 0.03f, 0.3f, length * 0.35f}});
    // An octave above the fundamental, fading in 0.6 of its length, so it outlasts the strike
    // partial but not the note.
    sound.layers.push_back(Tone{.wave = Waveform::Sine,
                                .frequency = frequency * 2,
                                .start = start,
                                .hold = 0.02f,
                                .gain = gain * 0.18f,
                                .envelope = {0.002f, 0.04f, 0.4f, length * 0.6f}});
}

/// A hollow wooden knock: a low body that drops in pitch, and a short filtered tap.
Sound Tock(float body, float gain) {
    Sound sound{.gain = gain, .normalize = 0.8f};
    // The drop is a fixed ratio of the body, so both knocks fall by the same interval: 300 Hz ends
    // at 186 Hz, and 420 Hz at about 260 Hz.
    sound.layers.push_back(Tone{.wave = Waveform::Sine,
                                .frequency = body,
                                .endFrequency = body * 0.62f,
                                .glide = 0.06f,
                                .hold = 0.01f,
                                .gain = 0.8f,
                                .envelope = {0.001f, 0.02f, 0.5f, 0.09f}});
    sound.layers.push_back(Tone{.wave = Waveform::Triangle,
                                .frequency = body * 2.4f,
                                .hold = 0.005f,
                                .gain = 0.25f,
                                .envelope = {0.001f, 0.01f, 0.3f, 0.03f},
                                .lowPass = 2500});
    // Noise has no pitch, so this tap is the same for every body frequency. The constant seed
    // keeps it the same from run to run as well.
    sound.layers.push_back(Tone{.wave = Waveform::Noise,
                                .hold = 0.003f,
                                .gain = 0.2f,
                                .envelope = {0.0005f, 0.004f, 0.2f, 0.012f},
                                .lowPass = 1800,
                                .seed = 7});
    sound.tail = 0.01f;
    return sound;
}

Sound Click() {
    Sound sound{.gain = 0.8f, .normalize = 0.6f};
    // The fall from 1500 to 900 Hz takes 0.03 s, longer than the 0.004 s hold, so most of the
    // glide happens during the fade.
    sound.layers.push_back(Tone{.wave = Waveform::Sine,
                                .frequency = 1500,
                                .endFrequency = 900,
                                .glide = 0.03f,
                                .hold = 0.004f,
                                .gain = 0.7f,
                                .envelope = {0.001f, 0.006f, 0.4f, 0.035f}});
    sound.layers.push_back(Tone{.wave = Waveform::Noise,
                                .hold = 0.002f,
                                .gain = 0.25f,
                                .envelope = {0.0005f, 0.003f, 0.2f, 0.01f},
                                .lowPass = 4000,
                                .seed = 3});
    sound.tail = 0.01f;
    return sound;
}

/// A small upward bloop when a shape is picked up.
Sound Select() {
    Sound sound{.normalize = 0.55f};
    sound.layers.push_back(Tone{.wave = Waveform::Sine,
                                .frequency = 480,
                                .endFrequency = 760,
                                .glide = 0.07f,
                                .hold = 0.04f,
                                .gain = 0.7f,
                                .envelope = {0.004f, 0.03f, 0.6f, 0.06f}});
    // Runs exactly one octave above the sine at both ends and with the same glide time, so the two
    // layers rise as one tone. Change the frequencies of both together.
    sound.layers.push_back(Tone{.wave = Waveform::Triangle,
                                .frequency = 960,
                                .endFrequency = 1520,
                                .glide = 0.07f,
                                .hold = 0.02f,
                                .gain = 0.12f,
                                .envelope = {0.004f, 0.02f, 0.4f, 0.04f},
                                .lowPass = 3000});
    sound.tail = 0.01f;
    return sound;
}

/// The reverse of picking up, lower and quieter.
Sound Release() {
    Sound sound{.normalize = 0.45f};
    sound.layers.push_back(Tone{.wave = Waveform::Sine,
                                .frequency = 620,
                                .endFrequency = 380,
                                .glide = 0.09f,
                                .hold = 0.04f,
                                .gain = 0.7f,
                                .envelope = {0.004f, 0.03f, 0.5f, 0.07f}});
    sound.tail = 0.01f;
    return sound;
}

/// Cleared lines: a soft airy sweep under two bright chimes.
Sound LineDrop() {
    Sound sound{.normalize = 0.7f};
    sound.layers.push_back(Tone{.wave = Waveform::Noise,
                                .hold = 0.08f,
                                .gain = 0.18f,
                                .envelope = {0.03f, 0.05f, 0.6f, 0.18f},
                                .lowPass = 2200,
                                .seed = 11});
    // The second chime enters 0.06 s after the first, while the noise is still sounding, so the
    // sweep and the chimes are heard as one event.
    AddBell(sound, Hz("E6"), 0.0f, 0.45f, 0.3f);
    AddBell(sound, Hz("B6"), 0.06f, 0.35f, 0.35f);
    sound.tail = 0.02f;
    return sound;
}

// Strikes the notes as bells in the order given, with note i starting at i * step. Four notes at a
// step of 0.07 start at 0, 0.07, 0.14 and 0.21 s. Callers may push more layers onto the result,
// but their start times are absolute and do not follow a changed step.
Sound Arpeggio(std::vector<const char*> notes, float step, float gain, float length,
               float normalize) {
    Sound sound{.normalize = normalize};
    float start = 0;
    for (const char* note : notes) {
        AddBell(sound, Hz(note), start, gain, length);
        start += step;
    }
    sound.tail = 0.02f;
    return sound;
}

Sound Combo() {
    return Arpeggio({"C5", "E5", "G5", "C6"}, 0.07f, 0.4f, 0.4f, 0.75f);
}

Sound Streak() {
    Sound sound = Arpeggio({"E5", "G#5", "B5", "E6", "G#6"}, 0.055f, 0.38f, 0.4f, 0.75f);
    // The five bells start at 0 to 0.22 s, so this hiss, starting at 0.2 s, swells under the last
    // and highest one.
    sound.layers.push_back(Tone{.wave = Waveform::Noise,
                                .start = 0.2f,
                                .hold = 0.05f,
                                .gain = 0.08f,
                                .envelope = {0.02f, 0.05f, 0.5f, 0.25f},
                                .lowPass = 5000,
                                .seed = 23});
    return sound;
}

/// A short rising phrase that settles on a held chord.
Sound NewBest() {
    Sound sound = Arpeggio({"G4", "C5", "E5"}, 0.09f, 0.4f, 0.35f, 0.8f);
    // The phrase's last bell starts at 0.18 s, so the chord comes 0.12 s later, a slightly longer
    // gap than the step of 0.09 s. Its notes are quieter one by one because four of them sound at
    // once, and their 0.9 s fade makes the chord linger.
    for (const char* note : {"C5", "E5", "G5", "C6"}) {
        AddBell(sound, Hz(note), 0.3f, 0.28f, 0.9f);
    }
    return sound;
}

Sound GameOverRecord() {
    Sound sound = Arpeggio({"C5", "E5", "G5", "C6", "E6"}, 0.1f, 0.36f, 0.4f, 0.8f);
    // The last bell starts at 0.4 s and this chord swells in from 0.45 s, so the run seems to open
    // into it. Plain triangles are used here instead of bells, because a bell cannot swell or
    // hold.
    for (const char* note : {"C4", "G4", "C5", "E5"}) {
        sound.layers.push_back(Tone{.wave = Waveform::Triangle,
                                    .frequency = Hz(note),
                                    .start = 0.45f,
                                    .hold = 0.5f,
                                    .gain = 0.12f,
                                    .envelope = {0.08f, 0.2f, 0.7f, 0.8f},
                                    .lowPass = 1600});
    }
    return sound;
}

/// A gentle falling phrase, not a sad one: it ends on the home note.
Sound GameOverDefault() {
    Sound sound = Arpeggio({"G5", "E5", "D5", "C5"}, 0.16f, 0.32f, 0.5f, 0.6f);
    // Starts at 0.48 s, which is three steps of 0.16 s and so the moment of the final C5, one
    // octave above. If the step or the number of notes changes, this start must move too.
    sound.layers.push_back(Tone{.wave = Waveform::Triangle,
                                .frequency = Hz("C4"),
                                .start = 0.48f,
                                .hold = 0.4f,
                                .gain = 0.12f,
                                .envelope = {0.1f, 0.2f, 0.7f, 0.7f},
                                .lowPass = 1200});
    return sound;
}

/// Sixteen slow beats: a warm pad through Cmaj7 – Am7 – Fmaj7 – G, a soft bass and a few bell
/// notes on top, low-passed so nothing in it is sharp.
engine::audio::MusicLoop Music() {
    // At 60 beats a minute a beat lasts one second, so the beat positions below can be read as
    // seconds and the 16 beats make a loop of 16 s. The envelope times do not scale with the tempo
    // in the same obvious way, so the overlaps need checking when bpm changes.
    engine::audio::MusicLoop loop{
        .bpm = 60, .beats = 16, .channels = 1, .lowPass = 3500, .normalize = 0.7f};

    Track pad{.instrument = Tone{
                  .wave = Waveform::Triangle, .gain = 0.11f, .envelope = {1.2f, 0.8f, 0.8f, 1.2f}}};
    // Note numbers, one row per four-beat bar, in which 60 is middle C. The first row is C, G, B
    // and E.
    const int chords[4][4] = {
        {48, 55, 59, 64}, {45, 52, 55, 60}, {41, 48, 52, 57}, {43, 50, 55, 59}};
    for (int i = 0; i < 4; ++i) {
        for (int midi : chords[i]) {
            // Each chord is held for 3.4 of its 4 beats and then fades over 1.2 s, so it still
            // sounds for about 0.6 s under the slow rise of the next chord and no gap opens
            // between bars.
            pad.notes.push_back(Note{
                .beat = i * 4.f, .beats = 3.4f, .frequency = Synth::Frequency(midi), .gain = 1});
        }
    }

    Track bass{.instrument = Tone{
                   .wave = Waveform::Sine, .gain = 0.22f, .envelope = {0.08f, 0.6f, 0.5f, 0.8f}}};
    // Each root is the lowest note of the matching chord row minus 12, one octave down: 48 becomes
    // 36. Keep the two tables in step.
    const int roots[4] = {36, 33, 29, 31};
    for (int i = 0; i < 4; ++i) {
        // The root fills the first 2.5 beats and the fifth, 7 semitones higher, the next 1.2 at a
        // lower gain. In the third bar that means 29 at beat 8 and 36 at beat 10.5.
        bass.notes.push_back(Note{i * 4.f, 2.5f, Synth::Frequency(roots[i]), 1});
        bass.notes.push_back(Note{i * 4.f + 2.5f, 1.2f, Synth::Frequency(roots[i] + 7), 0.6f});
    }

    Track bell{
        .instrument =
            Tone{.wave = Waveform::Sine, .gain = 0.16f, .envelope = {0.003f, 0.12f, 0.35f, 1.1f}}};
    struct Melody {
        float beat;
        const char* note;
        float gain;
    };
    // Three notes to a bar, the first on its opening beat. The last one comes at 14.5 rather than
    // 15, so with a hold of 0.3 and a fade of 1.1 it dies away at about 15.9, just before the loop
    // starts again.
    const Melody melody[] = {{0.f, "E5", 1},     {1.5f, "G5", 0.8f},  {3.f, "B5", 0.6f},
                             {4.f, "C6", 0.9f},  {5.5f, "A5", 0.7f},  {7.f, "E5", 0.6f},
                             {8.f, "A5", 0.9f},  {9.5f, "C6", 0.7f},  {11.f, "E6", 0.5f},
                             {12.f, "D6", 0.8f}, {13.5f, "B5", 0.7f}, {14.5f, "G5", 0.6f}};
    for (const Melody& m : melody) {
        bell.notes.push_back(Note{m.beat, 0.3f, Hz(m.note), m.gain});
    }
    Track shimmer{
        .instrument =
            Tone{.wave = Waveform::Sine, .gain = 0.035f, .envelope = {0.002f, 0.05f, 0.2f, 0.6f}}};
    // Doubles the melody at the same 2.76 ratio as AddBell, very quietly and with a shorter fade,
    // to give the plain sine notes a struck edge. Reading the same table keeps the two tracks
    // together when the melody is edited.
    for (const Melody& m : melody) {
        shimmer.notes.push_back(Note{m.beat, 0.1f, Hz(m.note) * 2.76f, m.gain});
    }

    loop.tracks = {pad, bass, bell, shimmer};
    return loop;
}

}  // namespace

namespace {

// Runs on the worker thread. The clips are returned as one set, so an exception from any of them
// leaves the whole set without a value. The two knocks differ only in pitch and gain: the board's
// is lower and louder than the holder's.
audio::AudioManager::Clips RenderEffects() {
    const Synth synth(kEffectRate);
    return audio::AudioManager::Clips{
        .buttonClick = synth.Render("ButtonClick", Click()),
        .selectShape = synth.Render("SelectShape", Select()),
        .insertShapeToBoard = synth.Render("InsertShapeToBoard", Tock(300, 0.9f)),
        .insertShapeToHolder = synth.Render("InsertShapeToHolder", Tock(420, 0.75f)),
        .releaseShape = synth.Render("ReleaseShape", Release()),
        .destroyBoard = synth.Render("DestroyBoard", LineDrop()),
        .combo = synth.Render("Combo", Combo()),
        .streak = synth.Render("Streak", Streak()),
        .inGameNewBest = synth.Render("InGameNewBest", NewBest()),
        .gameOverNewRecord = synth.Render("GameOverNewRecord", GameOverRecord()),
        .gameOverDefault = synth.Render("GameOverDefault", GameOverDefault()),
    };
}

/// One worker makes every sound, the effects first: the first frame waits for none of them.
struct Sounds {
    // Shared futures, because several callers may wait for the same result and read it more than
    // once.
    std::shared_future<audio::AudioManager::Clips> effects;
    std::shared_future<std::shared_ptr<engine::audio::AudioClip>> music;
};

const Sounds& SoundsAsync() {
    // A detached worker rather than std::async: quitting must not wait for the music.
    static const Sounds sounds = [] {
        // The promises are held by shared pointers so that the worker owns them too: it is
        // detached and may still be running after this function has returned.
        auto effects = std::make_shared<std::promise<audio::AudioManager::Clips>>();
        auto music = std::make_shared<std::promise<std::shared_ptr<engine::audio::AudioClip>>>();
        // The futures are taken before the thread starts, as get_future may be called only once on
        // a promise and the worker needs only the setting side.
        Sounds made{effects->get_future().share(), music->get_future().share()};
        std::thread([effects, music] {
            // An exception leaving a thread function would end the process, so it is stored in the
            // promise and thrown again to whoever calls get(). The music has its own try block, so
            // it is still made when the effects fail.
            try {
                effects->set_value(RenderEffects());
            } catch (...) {
                effects->set_exception(std::current_exception());
            }
            try {
                music->set_value(Synth(kMusicRate).RenderLoop("BackgroundMusic", Music()));
            } catch (...) {
                music->set_exception(std::current_exception());
            }
        }).detach();
        return made;
    }();
    return sounds;
}

}  // namespace

const std::shared_future<audio::AudioManager::Clips>& EffectClipsAsync() {
    return SoundsAsync().effects;
}

// Blocks until the effects are done. The reference points into the state shared with the static
// future, so it stays valid after the call.
const audio::AudioManager::Clips& EffectClips() {
    return EffectClipsAsync().get();
}

const std::shared_future<std::shared_ptr<engine::audio::AudioClip>>& MusicLoopAsync() {
    return SoundsAsync().music;
}

// Blocks until the loop is ready, which includes the time for the effects, since the worker makes
// those first.
std::shared_ptr<engine::audio::AudioClip> MusicLoop() {
    return MusicLoopAsync().get();
}

MusicLoader::MusicLoader(audio::BackgroundMusicController* controller) : _controller(controller) {}

void MusicLoader::Update() {
    // Unscaled time, so slowing or pausing the game's clock does not delay the music.
    _waited += engine::core::Engine::Current().GetTime().UnscaledDeltaTime();
    if (_waited < kHandOverAfter) {
        return;
    }
    // The controller is held weakly and may be gone by now. Music that it already has is left
    // alone, and then nothing is waited for.
    if (auto* controller = _controller.Get(); controller != nullptr && !controller->HasMusic()) {
        controller->SetMusic(MusicLoop());
    }
    // The hand-over is tried once: disabling the component stops further updates, whether or not
    // music was set.
    SetEnabled(false);
}

}  // namespace gridlet::content::sound

namespace gridlet::content {

void AddAudio(engine::scene::SceneObject& startSceneRoot) {
    engine::scene::SceneObject* effects = startSceneRoot.CreateChild("AudioManager");
    auto* effectSource = effects->AddComponent<engine::audio::AudioSource>();
    effects->AddComponent<audio::AudioManager>(effectSource, sound::EffectClipsAsync());

    engine::scene::SceneObject* music = startSceneRoot.CreateChild("BackgroundMusic");
    auto* musicSource = music->AddComponent<engine::audio::AudioSource>();
    // The returned future is dropped: this call only makes sure that the worker has been started,
    // and does not wait.
    sound::MusicLoopAsync();
    // The controller starts with no music; the loader added below supplies it once its delay has
    // passed.
    auto* controller = music->AddComponent<audio::BackgroundMusicController>(
        nullptr, musicSource, sound::kMusicMaxVolume);
    music->AddComponent<sound::MusicLoader>(controller);
}

// The button must be on the object before this call, because it is looked up at once and passed to
// the click sound.
void AddClickSound(engine::scene::SceneObject& buttonObject) {
    auto* button = buttonObject.GetComponent<engine::ui::Button>();
    if (button == nullptr) {
        throw std::invalid_argument("AddClickSound: '" + buttonObject.Name() + "' has no button.");
    }
    buttonObject.AddComponent<audio::ButtonClickSound>(button);
}

}  // namespace gridlet::content
