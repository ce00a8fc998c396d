/*
 * Runs every sound as a channel number, with 0 standing for the one MIDI player and other numbers
 * for streams of the audio library. A play request looks up or loads the sound, starts its channel
 * and appends a node to a singly linked play list. Update walks that list, starts quiet channels
 * again while loops remain and unlinks the rest through Finish, which posts their finish event.
 * Stop and StopAll end nodes early by the same way. PlaySound and FreeSound do nothing until Load
 * has set up the library, and Unload must let the library go before the sound bytes.
 */
#include "engine/MusicModule.h"

#include <new>

#include "comm/FileUtil.h"
#include "comm/Log.h"
#include "engine/GameCore.h"
#include "engine/ResourceModule.h"
#include "platform/MidiSynth.h"

namespace Lumarex {
namespace {

constexpr uint32_t kInitialNodes = 32;
constexpr uint32_t kOutputFrequency = 44100;

MusicBackends SystemBackends() {
    MusicBackends backends;
    backends.openAudio = [](std::string& why) {
        return plat::AudioLibrary::OpenInProgramFolder(why);
    };
    backends.openMidi = plat::OpenMidiStream;
    return backends;
}

// The two hashes are computed once, on the first call. The test only holds for an extension key
// made by the same hash with the leading dot included.
bool IsMidiExtension(uint32_t extKey) {
    static const uint32_t mid = HashNameRS(".mid");
    static const uint32_t midi = HashNameRS(".midi");
    return extKey == mid || extKey == midi;
}

}  // namespace

ResourceKey SoundKeyOf(const char* name) {
    const std::string resourceName = GetFileTitle(name ? name : "") + ".sound";
    return HashNameTriple(resourceName.c_str());
}

MusicModule::MusicModule() : MusicModule(SystemBackends()) {}

MusicModule::MusicModule(MusicBackends backends) : backends_(std::move(backends)) {
    nodePool_.Create(sizeof(PlayNode), kInitialNodes);
}

// Nodes still in the play list go with the pool and not through Finish, so no finish event is
// posted for sounds cut off here.
MusicModule::~MusicModule() {
    midi_.reset();
    if (library_) {
        Unload();
    }
    nodePool_.Reset();
    nodePool_.Destroy();
    sounds_.clear();
}

const plat::AudioFunctions* MusicModule::Library() const {
    return library_ ? &library_->Functions() : nullptr;
}

int MusicModule::Load() {
    resources_ = dynamic_cast<ResourceModule*>(FindModule(LUMAREX_MODULE_RESOURCE));
    if (!resources_) {
        WriteGameLog("MusicModule: no resource module, the game runs silent");
        return 0;
    }
    std::string why;
    library_ = backends_.openAudio ? backends_.openAudio(why) : nullptr;
    if (!library_) {
        WriteGameLog("MusicModule: %s, the game runs silent", why.c_str());
        return 0;
    }
    const plat::AudioFunctions& f = library_->Functions();
    const uint64_t window = GetCore() ? GetCore()->GetWindowHandle() : 0;
    // When either call fails the library is dropped again, so a null library_ is the one sign of
    // silence that the other methods test.
    if (!f.init(-1, kOutputFrequency, 0, window) || !f.start()) {
        WriteGameLog("MusicModule: no audio output (%s), the game runs silent",
                     library_->ErrorText().c_str());
        library_.reset();
        return 0;
    }
    volume_ = f.getVolume();
    SetTickInterval(100);
    return 1;
}

int MusicModule::Unload() {
    // The order matters: streams play straight from the bytes in sounds_, so the library is
    // stopped and freed before the records go. The function table belongs to library_, which is
    // therefore reset last.
    if (const plat::AudioFunctions* f = Library()) {
        f->stop();
        f->free();
    }
    sounds_.clear();
    library_.reset();
    return 1;
}

int MusicModule::OnMessage(uint32_t, uintptr_t, uint32_t) {
    return 1;
}

std::optional<uint32_t> MusicModule::NextWork() {
    if (HasMessages() || playList_ != nullptr) {
        return NextTickTime();
    }
    return std::nullopt;
}

int MusicModule::Update() {
    // Nothing is handled, but the ring is kept from growing.
    DrainMessages();
    PlayNode* previous = nullptr;
    // previous moves on only past nodes that stay. After Finish it still names the node before the
    // removed one, as the next unlinking needs.
    for (PlayNode* node = playList_; node;) {
        if (IsActive(node->channel)) {
            previous = node;
            node = node->next;
            continue;
        }
        // Counting down from 0 or below never reaches 0: endless.
        if (--node->loops == 0) {
            node = Finish(previous, node);
            continue;
        }
        // Loops remain, so the sound starts over. A sound asked for 3 times counts to 2 and then 1
        // on its first two ends, each time restarting, and is finished when the third end brings
        // 0.
        Resume(node->channel, true);
        previous = node;
        node = node->next;
    }
    return 1;
}

// Streams are kept in sounds_ and reused by later plays. A MIDI file gets no record, so each play
// of one goes through LoadSound again.
uint32_t MusicModule::PlayByKey(const ResourceKey& key, int32_t loops, const GameEvent* finish) {
    if (auto it = sounds_.find(key); it != sounds_.end()) {
        return PlayChannel(it->second.stream, loops, finish);
    }
    uint32_t channel = 0;
    if (!LoadSound(key, channel)) {
        return 0;
    }
    // LoadSound writes the channel only for a stream. The 0 set above is left as it is for a MIDI
    // file and tells the two apart.
    if (channel) {
        return PlayChannel(channel, loops, finish);
    }
    PlayMidi(loops, finish);
    return 0;
}

uint32_t MusicModule::PlaySound(const char* name, int32_t loops, const GameEvent* finish) {
    if (!library_ || muted_) {
        return 0;
    }
    return PlayByKey(SoundKeyOf(name), loops, finish);
}

void MusicModule::SetVolume(float volume) {
    volume_ = volume;
    if (const plat::AudioFunctions* f = Library()) {
        f->setVolume(volume);
    }
}

float MusicModule::GetVolume() {
    const plat::AudioFunctions* f = Library();
    return f ? f->getVolume() : volume_;
}

void MusicModule::FreeSound(const char* name) {
    if (!library_ || muted_) {
        return;
    }
    auto it = sounds_.find(SoundKeyOf(name));
    if (it == sounds_.end()) {
        midi_.reset();
        return;
    }
    // The stream still reads the record's bytes, so it is freed before the erase releases them.
    library_->Functions().streamFree(it->second.stream);
    sounds_.erase(it);
}

int32_t MusicModule::Pause(uint32_t channel) {
    if (channel == 0) {
        return midi_ ? midi_->Pause() : 0;
    }
    const plat::AudioFunctions* f = Library();
    return f ? f->channelPause(channel) : 0;
}

void MusicModule::Stop(uint32_t channel) {
    if (channel == 0) {
        if (midi_) {
            midi_->Stop(true);
        }
        return;
    }
    PlayNode* previous = nullptr;
    // The loop must break after Finish: the node is back in the pool by then, and stepping on
    // would read its next pointer.
    for (PlayNode* node = playList_; node; previous = node, node = node->next) {
        if (node->channel == channel) {
            Finish(previous, node);
            break;
        }
    }
    if (const plat::AudioFunctions* f = Library()) {
        f->channelStop(channel);
    }
}

// The restart flag only reaches library channels; the MIDI player gets the same Play call either
// way.
int32_t MusicModule::Resume(uint32_t channel, bool restart) {
    if (channel == 0) {
        return midi_ ? midi_->Play(false) : 0;
    }
    const plat::AudioFunctions* f = Library();
    return f ? f->channelPlay(channel, restart ? 1 : 0) : 0;
}

void MusicModule::StopAll() {
    // Finish removes the head on each pass, so the loop ends with an empty list and every node has
    // sent its finish event.
    while (playList_) {
        if (playList_->channel == 0) {
            if (midi_) {
                midi_->Stop(true);
            }
        } else if (const plat::AudioFunctions* f = Library()) {
            f->channelStop(playList_->channel);
        }
        Finish(nullptr, playList_);
    }
}

uint32_t MusicModule::IsActive(uint32_t channel) {
    if (channel == 0) {
        return midi_ && midi_->IsPlaying() ? 1 : 0;
    }
    const plat::AudioFunctions* f = Library();
    return f ? f->channelIsActive(channel) : 0;
}

int MusicModule::LoadSound(const ResourceKey& key, uint32_t& channel) {
    if (!resources_ || !resources_->Exists(key)) {
        return 0;
    }
    ResourceEntry* entry = resources_->LoadData(key);
    if (!entry || !entry->data) {
        return 0;
    }
    if (IsMidiExtension(entry->extKey)) {
        midi_.reset();
        midi_ = std::make_unique<CMIDI>(backends_.openMidi);
        midi_->Create(std::move(entry->data), entry->length, 0);
        return 1;
    }
    // PlaySound checks for the library beforehand, but PlayByKey does not, so a sound can get this
    // far without one.
    const plat::AudioFunctions* f = Library();
    if (!f) {
        return 0;
    }
    // A sound the library cannot read stays with the resource module: a
    // record with stream 0 would play as the MIDI player's channel.
    const uint32_t stream = f->streamCreate(entry->data.get(), 0, entry->length, 0);
    if (!stream) {
        return 0;
    }
    SoundRecord& record = sounds_[key];
    record.stream = stream;
    // Moving the pointer leaves the bytes at the same address, so the stream created from them
    // above stays valid.
    record.data = std::move(entry->data);
    channel = stream;
    return 1;
}

uint32_t MusicModule::PlayChannel(uint32_t channel, int32_t loops, const GameEvent* finish) {
    if (const plat::AudioFunctions* f = Library()) {
        f->channelPlay(channel, 0);
    }
    Append(channel, loops, finish);
    return channel;
}

int MusicModule::PlayMidi(int32_t loops, const GameEvent* finish) {
    if (!midi_) {
        return 0;
    }
    midi_->Play(false);
    Append(0, loops, finish);
    return 1;
}

void MusicModule::NotifyFinished(const GameEvent& finish) {
    if (finish.code == 0) {
        return;
    }
    // The object module delivers the copy and deletes it.
    PostMessage(LUMAREX_MODULE_OBJECT, LUMAREX_MSG_DELIVER_AND_FREE_EVENT,
                MessageData(new GameEvent(finish)), 0);
}

size_t MusicModule::PlayListSize() const {
    size_t count = 0;
    for (const PlayNode* node = playList_; node; node = node->next) {
        ++count;
    }
    return count;
}

void MusicModule::Append(uint32_t channel, int32_t loops, const GameEvent* finish) {
    void* block = nodePool_.Alloc(sizeof(PlayNode));
    // With no block to be had the sound plays on untracked: it is not looped and sends no finish
    // event.
    if (!block) {
        return;
    }
    PlayNode* node = new (block) PlayNode{channel, loops, finish ? *finish : GameEvent{}, nullptr};
    // Walking the links and not the nodes lets an empty list and a filled one take the same path.
    PlayNode** tail = &playList_;
    while (*tail) {
        tail = &(*tail)->next;
    }
    *tail = node;
    NoteWork();  // its ticks look for the end
}

MusicModule::PlayNode* MusicModule::Finish(PlayNode* previous, PlayNode* node) {
    // The next pointer and the event are copied out before the node returns to the pool. The event
    // is posted last, when the list is whole again.
    PlayNode* next = node->next;
    (previous ? previous->next : playList_) = next;
    const GameEvent finish = node->finish;
    node->~PlayNode();
    nodePool_.Free(node);
    NotifyFinished(finish);
    return next;
}

}  // namespace Lumarex
