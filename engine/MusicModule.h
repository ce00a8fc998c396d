// The engine's sound module: plays the sound resources of the resource
// module by name, waves, MP3 and Ogg through the audio library of the program
// folder and MIDI files through the one MIDI player. Running sounds wait in a
// play list with their loop count and finish event; every 100 ms the tick
// plays a finished sound again while loops remain, and otherwise posts its
// finish event to the object module. Without the audio library (or an audio
// device) the module does not load, and the game runs silent.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "comm/BlockPool.h"
#include "engine/BaseModule.h"
#include "engine/GameEvent.h"
#include "engine/Midi.h"
#include "engine/ResourceKey.h"
#include "platform/AudioLibrary.h"
#include "platform/MidiStream.h"

namespace Lumarex {

class ResourceModule;

// Where the module's sounds go; tests hand in recording back ends.
struct MusicBackends {
    // The audio library; null (with the reason) keeps the module from loading.
    std::function<std::unique_ptr<plat::AudioLibrary>(std::string& why)> openAudio;
    // The MIDI player's streams.
    plat::MidiStreamOpener openMidi;
};

class MusicModule : public BaseModule {
public:
    // The audio module of the program folder and the General MIDI synthesizer.
    MusicModule();
    explicit MusicModule(MusicBackends backends);
    // Deletes the MIDI player, the play list's pool and the sound records.
    ~MusicModule() override;

    // Finds the resource module, loads and starts the audio library; 0 (and
    // one game-log line saying why) when either is missing.
    int Load() override;
    // Stops and frees the library and every sound record.
    int Unload() override;
    int Update() override;
    // Work: messages waiting, or a sound in the play list (each tick looks
    // whether it has ended).
    std::optional<uint32_t> NextWork() override;
    int GetId() override { return LUMAREX_MODULE_MUSIC; }
    const char* GetName() override { return "MusicModule"; }
    // Every message is ignored.
    int OnMessage(uint32_t type, uintptr_t data, uint32_t param) override;
    uint32_t GetQueueLimit() override { return 8096; }

    // While set, PlaySound and FreeSound do nothing.
    virtual void SetMute(int32_t flag) { muted_ = flag; }
    // Plays the resource of the key: its channel, or 0 (also for a MIDI file,
    // which plays on channel 0).
    virtual uint32_t PlayByKey(const ResourceKey& key, int32_t loops, const GameEvent* finish);
    // The resource "<file title of name>.sound": folder and extension of the
    // name do not matter. 0 without the library or while muted.
    virtual uint32_t PlaySound(const char* name, int32_t loops, const GameEvent* finish);
    virtual void SetVolume(float volume);
    virtual float GetVolume();
    // Releases the sound of the name (its stream and bytes); a name without a
    // sound record deletes the MIDI player.
    virtual void FreeSound(const char* name);
    // Channel 0 is the MIDI player in each of these.
    virtual int32_t Pause(uint32_t channel);
    // Ends the channel's play-list node with its finish event (the MIDI
    // player's node stays and finishes at the next update).
    virtual void Stop(uint32_t channel);
    virtual int32_t Resume(uint32_t channel, bool restart);
    virtual void StopAll();
    // A paused channel is active too.
    virtual uint32_t IsActive(uint32_t channel);
    // Takes the key's bytes from the resource module: a stream for a sound
    // (through `channel`), or a new MIDI player for a MIDI file.
    virtual int LoadSound(const ResourceKey& key, uint32_t& channel);
    virtual uint32_t PlayChannel(uint32_t channel, int32_t loops, const GameEvent* finish);
    virtual int PlayMidi(int32_t loops, const GameEvent* finish);
    // A heap copy of an event with a code goes to the object module, which
    // delivers it and deletes it.
    virtual void NotifyFinished(const GameEvent& finish);

    float StoredVolume() const { return volume_; }
    bool IsMuted() const { return muted_ != 0; }
    size_t PlayListSize() const;
    size_t SoundCount() const { return sounds_.size(); }
    CMIDI* MidiPlayer() const { return midi_.get(); }

private:
    struct PlayNode {
        uint32_t channel;  // 0: the MIDI player
        int32_t loops;
        GameEvent finish;  // all zero when none was given
        PlayNode* next;
    };
    struct SoundRecord {
        uint32_t stream = 0;
        // The stream plays straight from these bytes, so they live as long.
        std::unique_ptr<uint8_t[]> data;
    };

    void Append(uint32_t channel, int32_t loops, const GameEvent* finish);
    // Unlinks the node after `previous` (the first when null), sends its
    // finish event and gives it back to the pool; answers the next node.
    PlayNode* Finish(PlayNode* previous, PlayNode* node);
    const plat::AudioFunctions* Library() const;

    MusicBackends backends_;
    int32_t muted_ = 0;
    float volume_ = 1.0f;
    std::unique_ptr<plat::AudioLibrary> library_;
    PlayNode* playList_ = nullptr;
    CBlockPool nodePool_;
    ResourceModule* resources_ = nullptr;
    std::map<ResourceKey, SoundRecord> sounds_;
    std::unique_ptr<CMIDI> midi_;
};

// The key PlaySound and FreeSound use for a sound name.
ResourceKey SoundKeyOf(const char* name);

}  // namespace Lumarex
