#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Engine.h"

namespace engine::audio {

namespace {

constexpr int kGrowBy = 16;
constexpr int kAdvanceOrder = 10;

int ToMixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * Mixer::kMaxVolume));
}

}  // namespace

AudioDevice::AudioDevice(core::Engine& engine) : _engine(engine) {
    // The engine keeps its systems until after its hooks are gone, so `this` outlives the hook.
    _engine.AddHook(core::Phase::Time, kAdvanceOrder,
                    [this] { Advance(_engine.GetTime().UnscaledDeltaTime()); });
}

AudioDevice::~AudioDevice() {
    Close();
}

void AudioDevice::SetSilent(bool silent) {
    if (_mode != Mode::Closed) {
        if (silent != (_mode == Mode::Null)) {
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
    return _mode != Mode::Mixer || _driver == "dummy" || _driver == "disk";
}

void AudioDevice::EnsureOpen() {
    if (_mode != Mode::Closed) {
        return;
    }
    if (_silentRequested) {
        _mode = Mode::Null;
        _driver = "null";
        _engine.GetLog().Info("Audio: silent as requested; sounds are tracked, not played.");
    } else {
        OpenMixer();
    }
    while (ChannelCount() < kInitialChannels && Grow()) {
    }
    if (_mode == Mode::Mixer) {
        _engine.GetLog().Info("Audio: mixing on the '" + _driver + "' driver" +
                              (IsSilent() ? " (silent)" : "") + ", " + std::to_string(_frequency) +
                              " Hz, " + std::to_string(_outputChannels) + " output channels, " +
                              std::to_string(ChannelCount()) + " mixing channels.");
    }
}

void AudioDevice::OpenMixer() {
    const Mixer::Opened opened = Mixer::Get().Open();
    if (!opened.ok) {
        _mode = Mode::Null;
        _driver = "null";
        _engine.GetLog().Info("Audio: no audio device (" + opened.error +
                              "); running silent, sounds are tracked, not played.");
        return;
    }
    _mode = Mode::Mixer;
    _driver = opened.driver;
    _frequency = Mixer::kFrequency;
    _outputChannels = Mixer::kChannels;
    _generation = opened.generation;
}

void AudioDevice::Close() {
    if (_mode == Mode::Mixer) {
        std::vector<int> channels;
        for (const Slot& slot : _slots) {
            channels.push_back(slot.channel);
        }
        Mixer::Get().Release(channels);  // halts them before the clips go
        Mixer::Get().Close();
    }
    _slots.clear();
    _mode = Mode::Closed;
}

bool AudioDevice::Grow() {
    const int room = kMaxChannels - ChannelCount();
    const int want = std::min(
        room, ChannelCount() < kInitialChannels ? kInitialChannels - ChannelCount() : kGrowBy);
    if (want <= 0) {
        return false;
    }
    if (_mode == Mode::Mixer) {
        const std::vector<int> channels = Mixer::Get().Claim(want);
        for (int c : channels) {
            Slot slot;
            slot.channel = c;
            _slots.push_back(std::move(slot));
        }
        return !channels.empty();
    }
    _slots.resize(_slots.size() + static_cast<std::size_t>(want));
    return true;
}

bool AudioDevice::SlotActive(const Slot& slot) const {
    if (!slot.clip) {
        return false;
    }
    // On the mixer path the sound ends on the audio thread: ask the mixer.
    return _mode != Mode::Mixer || Mixer::Get().Playing(slot.channel) != 0;
}

int AudioDevice::FreeSlot() {
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        if (!SlotActive(_slots[i])) {
            return static_cast<int>(i);
        }
    }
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
    return slot.ticket == voice.ticket && SlotActive(slot) ? &slot : nullptr;
}

void AudioDevice::Preload(const std::shared_ptr<AudioClip>& clip) {
    EnsureOpen();
    if (_mode != Mode::Mixer || !clip) {
        return;
    }
    std::string error;
    if (clip->SoundFor(_generation, error).samples == nullptr) {
        _engine.GetLog().Warning("AudioDevice: clip '" + clip->Name() + "' " + error);
    }
}

AudioDevice::Voice AudioDevice::Play(std::shared_ptr<AudioClip> clip, float volume, bool loop) {
    EnsureOpen();
    if (!clip) {
        _engine.GetLog().Warning("AudioDevice::Play called without a clip; nothing plays.");
        return {};
    }
    const int index = FreeSlot();
    if (index < 0) {
        _engine.GetLog().Warning("AudioDevice: all " + std::to_string(ChannelCount()) +
                                 " channels are busy; '" + clip->Name() + "' was dropped.");
        return {};
    }
    Slot& slot = _slots[static_cast<std::size_t>(index)];
    if (_mode == Mode::Mixer) {
        std::string error;
        const MixerSound sound = clip->SoundFor(_generation, error);
        if (sound.samples == nullptr) {
            _engine.GetLog().Warning("AudioDevice: clip '" + clip->Name() + "' " + error);
            return {};
        }
        Mixer::Get().SetVolume(slot.channel, ToMixVolume(volume));
        if (!Mixer::Get().Play(slot.channel, sound, loop)) {
            _engine.GetLog().Warning("AudioDevice: cannot play '" + clip->Name() + "'.");
            return {};
        }
    }
    slot.ticket = _nextTicket++;
    slot.clip = std::move(clip);
    slot.volume = std::clamp(volume, 0.f, 1.f);
    slot.loop = loop;
    slot.paused = false;
    slot.position = 0;
    return Voice{index, slot.ticket};
}

void AudioDevice::Halt(Slot& slot) {
    if (_mode == Mode::Mixer) {
        Mixer::Get().Halt(slot.channel);
    }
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
    if (_mode == Mode::Mixer) {
        Mixer::Get().Pause(slot->channel);
    }
    slot->paused = true;
}

void AudioDevice::Resume(Voice voice) {
    Slot* slot = Find(voice);
    if (slot == nullptr || !slot->paused) {
        return;
    }
    if (_mode == Mode::Mixer) {
        Mixer::Get().Resume(slot->channel);
    }
    slot->paused = false;
}

void AudioDevice::SetVolume(Voice voice, float volume) {
    Slot* slot = Find(voice);
    if (slot == nullptr) {
        return;
    }
    slot->volume = std::clamp(volume, 0.f, 1.f);
    if (_mode == Mode::Mixer) {
        Mixer::Get().SetVolume(slot->channel, ToMixVolume(slot->volume));
    }
}

bool AudioDevice::IsActive(Voice voice) const {
    return Find(voice) != nullptr;
}

bool AudioDevice::IsPlaying(Voice voice) const {
    const Slot* slot = Find(voice);
    return slot != nullptr && !slot->paused;
}

bool AudioDevice::IsPaused(Voice voice) const {
    const Slot* slot = Find(voice);
    return slot != nullptr && slot->paused;
}

float AudioDevice::ChannelVolume(Voice voice) const {
    const Slot* slot = Find(voice);
    if (slot == nullptr) {
        return 0;
    }
    if (_mode == Mode::Mixer) {
        return static_cast<float>(Mixer::Get().Volume(slot->channel)) / Mixer::kMaxVolume;
    }
    return slot->volume;
}

void AudioDevice::StopAll() {
    for (Slot& slot : _slots) {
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
            voices.push_back(
                {voice, slot.clip->Name(), ChannelVolume(voice), slot.loop, slot.paused});
        }
    }
    return voices;
}

void AudioDevice::Advance(double seconds) {
    for (Slot& slot : _slots) {
        if (!slot.clip) {
            continue;
        }
        if (_mode == Mode::Mixer) {
            // Ended on the audio thread: let the clip go.
            if (Mixer::Get().Playing(slot.channel) == 0) {
                slot.clip.reset();
            }
            continue;
        }
        if (slot.paused) {
            continue;
        }
        slot.position += seconds;
        const double length = slot.clip->Length();
        if (slot.loop) {
            slot.position = std::fmod(slot.position, length);
        } else if (slot.position >= length) {
            slot.clip.reset();
        }
    }
}

}  // namespace engine::audio
