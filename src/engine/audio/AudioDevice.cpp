/*
 * Starts clips on mixer channels and lets callers control a sound only while it is still theirs.
 * The first use settles the output and creates the channels; from then on slot i describes mixer
 * channel i, and both grow together. Playing picks a channel, fetches the clip's samples, starts
 * the mixer and returns the index with a fresh ticket. Later calls go through Find, which makes
 * them do nothing once that sound has ended or its channel was reused. A hook in the engine's Time
 * phase advances the output and releases the clips of ended sounds.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine::audio {

namespace {

constexpr int kGrowBy = 16;
constexpr int kAdvanceOrder = 10;

}  // namespace

AudioDevice::AudioDevice(core::Engine& engine) : _engine(engine) {
    // The engine keeps its systems until after its hooks are gone, so `this` outlives the hook.
    _engine.AddHook(core::Phase::Time, kAdvanceOrder,
                    [this] { Advance(_engine.GetTime().UnscaledDeltaTime()); });
}

AudioDevice::~AudioDevice() {
    Close();
}

void AudioDevice::SetOutput(std::unique_ptr<AudioOutput> output) {
    if (_open) {
        _engine.GetLog().Warning(
            "AudioDevice::SetOutput ignored: the device is already open. Call it before the "
            "first sound.");
        return;
    }
    _output = std::move(output);
}

void AudioDevice::SetSilent(bool silent) {
    if (_open) {
        // Asking for what is already the case stays quiet; a warning appears only when the request
        // differs from the way the device runs.
        if (silent != (_driver == "null")) {
            _engine.GetLog().Warning(
                "AudioDevice::SetSilent ignored: the device is already open. Call it before the "
                "first sound.");
        }
        return;
    }
    _silentRequested = silent;
}

void AudioDevice::Open() {
    EnsureOpen();
}

bool AudioDevice::IsSilent() const {
    // The _open test comes first because _output may still be null before opening.
    return !_open || _output->IsSilent();
}

// Settles on one output for as long as the device is open. A given output that fails to open is
// replaced by the null one and not tried again, so code after this call can rely on _output being
// set.
void AudioDevice::EnsureOpen() {
    if (_open) {
        return;
    }
    _open = true;
    if (_silentRequested || !_output) {
        _output = std::make_unique<NullAudioOutput>();
        _driver = _output->Open(_mixer).driver;
        _engine.GetLog().Info(std::string("Audio: silent") +
                              (_silentRequested ? " as requested" : ", no output was given") +
                              "; sounds keep time with the frames, nothing is played.");
    } else if (AudioOutput::Opened opened = _output->Open(_mixer); opened.ok) {
        _driver = opened.driver;
    } else {
        _output = std::make_unique<NullAudioOutput>();
        _driver = _output->Open(_mixer).driver;
        _engine.GetLog().Info("Audio: no audio device (" + opened.error +
                              "); running silent, sounds keep time with the frames.");
    }
    // From no channels, one Grow adds all 32 and the loop ends.
    while (ChannelCount() < kInitialChannels && Grow()) {
    }
    if (_driver != "null") {
        _engine.GetLog().Info("Audio: mixing on the '" + _driver + "' driver" +
                              (IsSilent() ? " (silent)" : "") + ", " + std::to_string(_frequency) +
                              " Hz, " + std::to_string(_outputChannels) + " output channels, " +
                              std::to_string(ChannelCount()) + " mixing channels.");
    }
}

void AudioDevice::Close() {
    if (_open) {
        _output->Close();  // no pull runs after this, so the clips can go
        _mixer.Clear();
    }
    _slots.clear();
    _open = false;
}

// Adds channels to the mixer and the same number of slots, so that indices keep matching. The
// first call brings 32, later ones 16 each: 32, 48, 64 and so on up to 256, where it returns
// false. The resize can move the slots, so pointers and references to them must not be kept across
// this call.
bool AudioDevice::Grow() {
    const int room = kMaxChannels - ChannelCount();
    const int want = std::min(
        room, ChannelCount() < kInitialChannels ? kInitialChannels - ChannelCount() : kGrowBy);
    if (want <= 0) {
        return false;
    }
    _mixer.AddChannels(want);
    _slots.resize(_slots.size() + static_cast<std::size_t>(want));
    return true;
}

// The index comes from the slot's address, so the argument must be an element of _slots, not a
// copy. An ended sound counts as inactive even while its clip is still held.
bool AudioDevice::SlotActive(const Slot& slot) const {
    // The sound may have ended on the output's thread: ask the mixer.
    return slot.clip && _mixer.Playing(static_cast<int>(&slot - _slots.data())) != 0;
}

int AudioDevice::FreeSlot() {
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        if (!SlotActive(_slots[i])) {
            return static_cast<int>(i);
        }
    }
    // The old size is the index of the first slot that Grow adds. The result is -1 only when the
    // device cannot grow further.
    const std::size_t before = _slots.size();
    return Grow() && _slots.size() > before ? static_cast<int>(before) : -1;
}

AudioDevice::Slot* AudioDevice::Find(Voice voice) {
    return const_cast<Slot*>(static_cast<const AudioDevice*>(this)->Find(voice));
}

const AudioDevice::Slot* AudioDevice::Find(Voice voice) const {
    if (voice.slot < 0 || voice.slot >= ChannelCount()) {
        return nullptr;
    }
    const Slot& slot = _slots[static_cast<std::size_t>(voice.slot)];
    // The ticket tells sounds on one channel apart. If voice {3, 7} ends and channel 3 is given to
    // ticket 8, the old voice no longer matches and gets null.
    return slot.ticket == voice.ticket && SlotActive(slot) ? &slot : nullptr;
}

void AudioDevice::Preload(const std::shared_ptr<AudioClip>& clip) {
    EnsureOpen();
    if (!clip) {
        return;
    }
    std::string error;
    if (clip->SoundFor(*_output, error).samples == nullptr) {
        _engine.GetLog().Warning("AudioDevice: clip '" + clip->Name() + "' " + error);
    }
}

AudioDevice::Voice AudioDevice::Play(std::shared_ptr<AudioClip> clip, float volume, bool loop) {
    EnsureOpen();
    if (!clip) {
        _engine.GetLog().Warning("AudioDevice::Play called without a clip; nothing plays.");
        return {};
    }
    // An index rather than a pointer, because finding a slot may grow _slots.
    const int index = FreeSlot();
    if (index < 0) {
        _engine.GetLog().Warning("AudioDevice: all " + std::to_string(ChannelCount()) +
                                 " channels are busy; '" + clip->Name() + "' was dropped.");
        return {};
    }
    std::string error;
    const MixerSound sound = clip->SoundFor(*_output, error);
    if (sound.samples == nullptr) {
        _engine.GetLog().Warning("AudioDevice: clip '" + clip->Name() + "' " + error);
        return {};
    }
    // Set before the start, since the output may mix on its own thread and could otherwise begin
    // the sound at the channel's previous volume.
    _mixer.SetVolume(index, volume);
    if (!_mixer.Play(index, sound, loop)) {
        _engine.GetLog().Warning("AudioDevice: cannot play '" + clip->Name() + "'.");
        return {};
    }
    // The slot is written only after the mixer accepted the sound, so the early returns above
    // leave its ticket and clip as they were. Assigning the clip also drops one left over from an
    // ended sound.
    Slot& slot = _slots[static_cast<std::size_t>(index)];
    slot.ticket = _nextTicket++;
    slot.clip = std::move(clip);
    slot.loop = loop;
    slot.paused = false;
    return Voice{index, slot.ticket};
}

// The mixer stops before the clip is released, because it plays straight from the clip's samples.
void AudioDevice::Halt(Slot& slot) {
    _mixer.Halt(static_cast<int>(&slot - _slots.data()));
    slot.clip.reset();
    slot.paused = false;
}

void AudioDevice::Stop(Voice voice) {
    if (Slot* slot = Find(voice)) {
        Halt(*slot);
    }
}

void AudioDevice::Pause(Voice voice) {
    Slot* slot = Find(voice);
    if (slot == nullptr || slot->paused) {
        return;
    }
    _mixer.Pause(voice.slot);
    slot->paused = true;
}

void AudioDevice::Resume(Voice voice) {
    Slot* slot = Find(voice);
    if (slot == nullptr || !slot->paused) {
        return;
    }
    _mixer.Resume(voice.slot);
    slot->paused = false;
}

void AudioDevice::SetVolume(Voice voice, float volume) {
    if (Find(voice) != nullptr) {
        _mixer.SetVolume(voice.slot, volume);
    }
}

bool AudioDevice::IsActive(Voice voice) const {
    return Find(voice) != nullptr;
}

bool AudioDevice::IsPlaying(Voice voice) const {
    const Slot* slot = Find(voice);
    return slot != nullptr && !slot->paused;
}

// Depends on Mixer::Playing counting a paused channel as playing; otherwise Find would return null
// for it.
bool AudioDevice::IsPaused(Voice voice) const {
    const Slot* slot = Find(voice);
    return slot != nullptr && slot->paused;
}

float AudioDevice::ChannelVolume(Voice voice) const {
    return Find(voice) != nullptr ? _mixer.Volume(voice.slot) : 0.f;
}

void AudioDevice::StopAll() {
    for (Slot& slot : _slots) {
        // Tests the clip rather than SlotActive, so clips of sounds that ended but were not yet
        // swept are released too.
        if (slot.clip) {
            Halt(slot);
        }
    }
}

int AudioDevice::ActiveVoiceCount() const {
    return static_cast<int>(std::count_if(_slots.begin(), _slots.end(),
                                          [this](const Slot& s) { return SlotActive(s); }));
}

std::vector<AudioDevice::VoiceInfo> AudioDevice::ActiveVoices() const {
    std::vector<VoiceInfo> voices;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        const Slot& slot = _slots[i];
        if (SlotActive(slot)) {
            const Voice voice{static_cast<int>(i), slot.ticket};
            // The clip is still held here even if its sound ends meanwhile on the output's thread.
            // ChannelVolume asks the mixer again, so in that case the entry shows a volume of 0.
            voices.push_back(
                {voice, slot.clip->Name(), ChannelVolume(voice), slot.loop, slot.paused});
        }
    }
    return voices;
}

void AudioDevice::Advance(double seconds) {
    if (!_open) {
        return;
    }
    // Runs before the sweep, so a sound that ends during this step loses its clip in the same
    // frame.
    _output->Advance(seconds);
    // Let the clips of sounds that ended go.
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        // The ticket stays in the slot, but with no clip Find already rejects the old voice.
        if (_slots[i].clip && _mixer.Playing(static_cast<int>(i)) == 0) {
            _slots[i].clip.reset();
        }
    }
}

}  // namespace engine::audio
