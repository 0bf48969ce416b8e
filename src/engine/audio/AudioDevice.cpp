#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string_view>

#include "engine/app/Engine.h"

namespace engine::audio {

namespace {

constexpr int kMixChunkSize = 1024;  // ~21 ms at 48 kHz: short effects feel immediate
constexpr int kGrowBy = 16;
constexpr int kAdvanceOrder = 10;

int ToMixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

/// SDL_mixer is one per process while engines are one per thread: the opening is counted and
/// each device claims its own channels, so no device halts another's sound.
class SharedMixer {
  public:
    struct Opened {
        bool ok = false;
        std::string error;
        std::string driver;
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        std::uint64_t generation = 0;
    };

    static SharedMixer& Get() {
        static SharedMixer mixer;
        return mixer;
    }

    Opened Open() {
        std::lock_guard lock(_mutex);
        Opened result;
        if (_users == 0) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                result.error = SDL_GetError();
                return result;
            }
            if (Mix_OpenAudio(AudioDevice::kFrequency, MIX_DEFAULT_FORMAT, 2, kMixChunkSize) != 0) {
                result.error = Mix_GetError();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
                return result;
            }
            Mix_QuerySpec(&_frequency, &_format, &_channels);
            const char* driver = SDL_GetCurrentAudioDriver();
            _driver = driver != nullptr ? driver : "unknown";
            _claimed.assign(static_cast<std::size_t>(Mix_AllocateChannels(-1)), false);
            ++_generation;
        }
        ++_users;
        result.ok = true;
        result.driver = _driver;
        result.frequency = _frequency;
        result.format = _format;
        result.channels = _channels;
        result.generation = _generation;
        return result;
    }

    void Close() {
        std::lock_guard lock(_mutex);
        if (_users == 0 || --_users > 0) {
            return;
        }
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _claimed.clear();
    }

    /// Up to `count` channels nobody holds, allocating more mixer channels when needed.
    std::vector<int> Claim(int count) {
        std::lock_guard lock(_mutex);
        std::vector<int> channels;
        for (std::size_t i = 0; i < _claimed.size() && static_cast<int>(channels.size()) < count;
             ++i) {
            if (!_claimed[i]) {
                channels.push_back(static_cast<int>(i));
            }
        }
        const int missing = count - static_cast<int>(channels.size());
        if (missing > 0) {
            const int before = static_cast<int>(_claimed.size());
            const int after = Mix_AllocateChannels(before + missing);
            _claimed.resize(static_cast<std::size_t>(std::max(after, before)), false);
            for (int c = before; c < after; ++c) {
                channels.push_back(c);
            }
        }
        for (int c : channels) {
            _claimed[static_cast<std::size_t>(c)] = true;
        }
        return channels;
    }

    void Release(const std::vector<int>& channels) {
        std::lock_guard lock(_mutex);
        for (int c : channels) {
            Mix_HaltChannel(c);
            if (static_cast<std::size_t>(c) < _claimed.size()) {
                _claimed[static_cast<std::size_t>(c)] = false;
            }
        }
    }

  private:
    std::mutex _mutex;
    int _users = 0;
    std::uint64_t _generation = 0;
    int _frequency = 0;
    Uint16 _format = 0;
    int _channels = 0;
    std::string _driver;
    std::vector<bool> _claimed;
};

}  // namespace

AudioDevice::AudioDevice(app::Engine& engine) : _engine(engine) {
    // The engine keeps its systems until after its hooks are gone, so `this` outlives the hook.
    _engine.AddHook(app::Phase::Time, kAdvanceOrder,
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
        _engine.GetLog().Info("Audio: SDL_mixer on the '" + _driver + "' driver" +
                              (IsSilent() ? " (silent)" : "") + ", " + std::to_string(_frequency) +
                              " Hz, " + std::to_string(_outputChannels) + " output channels, " +
                              std::to_string(ChannelCount()) + " mixing channels.");
    }
}

void AudioDevice::OpenMixer() {
    const SharedMixer::Opened opened = SharedMixer::Get().Open();
    if (!opened.ok) {
        _mode = Mode::Null;
        _driver = "null";
        _engine.GetLog().Info("Audio: no audio device (" + opened.error +
                              "); running silent, sounds are tracked, not played.");
        return;
    }
    _mode = Mode::Mixer;
    _driver = opened.driver;
    _frequency = opened.frequency;
    _format = opened.format;
    _outputChannels = opened.channels;
    _generation = opened.generation;
}

void AudioDevice::Close() {
    if (_mode == Mode::Mixer) {
        std::vector<int> channels;
        for (const Slot& slot : _slots) {
            channels.push_back(slot.channel);
        }
        SharedMixer::Get().Release(channels);  // halts them before the clips go
        SharedMixer::Get().Close();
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
        const std::vector<int> channels = SharedMixer::Get().Claim(want);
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
    return _mode != Mode::Mixer || Mix_Playing(slot.channel) != 0;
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
    if (clip->ChunkFor(_generation, _frequency, _format, _outputChannels, error) == nullptr) {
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
        Mix_Chunk* chunk = clip->ChunkFor(_generation, _frequency, _format, _outputChannels, error);
        if (chunk == nullptr) {
            _engine.GetLog().Warning("AudioDevice: clip '" + clip->Name() + "' " + error);
            return {};
        }
        Mix_Volume(slot.channel, ToMixVolume(volume));
        if (Mix_PlayChannel(slot.channel, chunk, loop ? -1 : 0) < 0) {
            _engine.GetLog().Warning("AudioDevice: cannot play '" + clip->Name() +
                                     "': " + Mix_GetError());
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
        Mix_HaltChannel(slot.channel);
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
        Mix_Pause(slot->channel);
    }
    slot->paused = true;
}

void AudioDevice::Resume(Voice voice) {
    Slot* slot = Find(voice);
    if (slot == nullptr || !slot->paused) {
        return;
    }
    if (_mode == Mode::Mixer) {
        Mix_Resume(slot->channel);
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
        Mix_Volume(slot->channel, ToMixVolume(slot->volume));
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
        return static_cast<float>(Mix_Volume(slot->channel, -1)) / MIX_MAX_VOLUME;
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
            if (Mix_Playing(slot.channel) == 0) {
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
