/*
 * Checks a Standard MIDI File in memory and merges its tracks into one time-ordered run of stream
 * events. Open validates the chunks and walks every track once; Fill then repeatedly takes the
 * track whose next event is earliest and writes that event with its distance from the last one
 * written. Each track is read by StartTrack, then ReadEvent and AdvanceAfterEvent in turn, because
 * the delta time before an event is always consumed ahead of it. The bytes are not copied, so the
 * caller's block must outlive their use here.
 */
#include "engine/MidiFile.h"

#include <algorithm>
#include <cstring>

#include "platform/MidiStream.h"

namespace Lumarex {
namespace {

uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint16_t BigEndian16(const uint8_t* p) {
    return uint16_t(p[0] << 8 | p[1]);
}

// Data bytes that follow a channel status.
uint32_t ChannelDataBytes(uint8_t status) {
    const uint8_t kind = status & 0xF0;
    // Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other channel
    // messages two.
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

constexpr uint8_t kMetaTempo = 0x51;
constexpr uint8_t kMetaEndOfTrack = 0x2F;

}  // namespace

const char* MidiFileErrorText(MidiFileError error) {
    switch (error) {
        case MidiFileError::None:
            return "no error";
        case MidiFileError::NoHeader:
            return "no MIDI file header";
        case MidiFileError::BadDivision:
            return "a time division of 0";
        case MidiFileError::BadTrackChunk:
            return "a track chunk that is missing or reaches past the file";
        case MidiFileError::BadDeltaTime:
            return "a malformed variable-length number";
        case MidiFileError::NoRunningStatus:
            return "a data byte without a status in force";
        case MidiFileError::BadStatus:
            return "a status byte no file may hold";
        case MidiFileError::BadData:
            return "a data byte of 0x80 or more";
        case MidiFileError::EventOverrun:
            return "an event reaching past its track";
    }
    return "unknown";
}

// Starts from an empty object, so a failed call also drops the piece that was open before.
MidiFileError MidiFile::Open(const uint8_t* data, size_t size) {
    *this = MidiFile();
    if (!data || size < 14 || std::memcmp(data, "MThd", 4) != 0 || BigEndian32(data + 4) != 6) {
        return MidiFileError::NoHeader;
    }
    const uint16_t format = BigEndian16(data + 8);
    const uint16_t trackCount = BigEndian16(data + 10);
    const uint16_t division = BigEndian16(data + 12);
    if (division == 0) {
        return MidiFileError::BadDivision;
    }
    // Chunk positions stay 32-bit: no sound resource comes near 4 GiB.
    if (size > UINT32_MAX) {
        return MidiFileError::BadTrackChunk;
    }
    std::vector<Track> tracks(trackCount);
    size_t pos = 14;
    for (Track& track : tracks) {
        // The subtraction cannot wrap: pos starts at 14, within the size, and each length is
        // checked before pos moves past it. A chunk of another kind between the tracks is refused.
        if (size - pos < 8 || std::memcmp(data + pos, "MTrk", 4) != 0) {
            return MidiFileError::BadTrackChunk;
        }
        const uint32_t length = BigEndian32(data + pos + 4);
        pos += 8;
        if (length > size - pos) {
            return MidiFileError::BadTrackChunk;
        }
        track.start = uint32_t(pos);
        track.end = uint32_t(pos + length);
        pos += length;
    }
    // Set before the walk, since ReadNumber and ReadEvent read through data_.
    data_ = data;
    size_ = size;
    tracks_ = std::move(tracks);
    // Every event once, each track on its own: whatever Fill meets later has
    // been read before.
    for (Track& track : tracks_) {
        Track walk = track;
        StartTrack(walk, 0);
        uint32_t event;
        while (!walk.ended && ReadEvent(walk, event) != Step::Error) {
            AdvanceAfterEvent(walk);
        }
        // error_ is tested instead of the last step because a bad first delta time already ends
        // the track in StartTrack, and then the loop never runs.
        if (error_ != MidiFileError::None) {
            // Copied first, as the reset on the next line clears error_.
            const MidiFileError error = error_;
            *this = MidiFile();
            return error;
        }
    }
    format_ = format;
    division_ = division;
    Rewind();
    return MidiFileError::None;
}

// A pending putTempo_ survives this, and the next Fill then writes the default tempo set here.
void MidiFile::Rewind() {
    for (Track& track : tracks_) {
        StartTrack(track, 0);
    }
    lastTime_ = 0;
    tempo_ = plat::kMidiDefaultTempo;
    emittedThisRun_ = false;
}

// Track times are absolute ticks. `time` is where the run begins: 0 after a rewind, the end of the
// previous run when looping. The first delta time is added at once.
void MidiFile::StartTrack(Track& track, uint64_t time) {
    track.pos = track.start;
    track.time = time;
    track.status = 0;
    track.ended = track.start == track.end;
    uint32_t delta;
    if (!track.ended && ReadNumber(track, delta)) {
        track.time += delta;
    }
}

// Seven bits a byte, highest first, with the top bit meaning that more follow: 0x81 0x48 gives 1 *
// 128 + 72 = 200. A fourth byte that still has the top bit, or the end of the track, is an error
// and ends the track.
bool MidiFile::ReadNumber(Track& track, uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (track.pos >= track.end) {
            break;
        }
        const uint8_t byte = data_[track.pos++];
        value = value << 7 | (byte & 0x7F);
        if (!(byte & 0x80)) {
            return true;
        }
    }
    error_ = MidiFileError::BadDeltaTime;
    track.ended = true;
    return false;
}

MidiFile::Step MidiFile::ReadEvent(Track& track, uint32_t& event) {
    auto fail = [&](MidiFileError error) {
        error_ = error;
        track.ended = true;
        return Step::Error;
    };
    if (track.pos >= track.end) {
        // A last delta time with no event after it.
        track.ended = true;
        return Step::End;
    }
    uint8_t status = data_[track.pos];
    // A data byte here means running status: after 0x90 0x3C 0x64, the bytes 0x3E 0x64 are another
    // 0x90 event. The data byte is not consumed yet, and 0 stands for no status so far.
    if (status & 0x80) {
        ++track.pos;
    } else if (track.status == 0) {
        return fail(MidiFileError::NoRunningStatus);
    } else {
        status = track.status;
    }
    const uint32_t left = track.end - track.pos;
    if (status < 0xF0) {
        // Only channel messages set the running status; system exclusive and meta events leave it
        // in force.
        track.status = status;
        const uint32_t count = ChannelDataBytes(status);
        if (count > left) {
            return fail(MidiFileError::EventOverrun);
        }
        const uint8_t data1 = data_[track.pos];
        const uint8_t data2 = count == 2 ? data_[track.pos + 1] : 0;
        if ((data1 | data2) & 0x80) {
            return fail(MidiFileError::BadData);
        }
        track.pos += count;
        // Status in the low byte, then the data: 0x90 0x3C 0x64 packs to 0x643C90 below the event
        // kind.
        event = plat::kMidiEventShort | status | uint32_t(data1) << 8 | uint32_t(data2) << 16;
        return Step::Channel;
    }
    uint32_t length;
    if (status == 0xF0 || status == 0xF7) {
        if (!ReadNumber(track, length)) {
            return Step::Error;
        }
        if (length > track.end - track.pos) {
            return fail(MidiFileError::EventOverrun);
        }
        // The content is jumped over, but the event's delta time still counts in the track's time.
        track.pos += length;
        return Step::Skip;
    }
    if (status != 0xFF) {
        return fail(MidiFileError::BadStatus);
    }
    if (left < 1) {
        return fail(MidiFileError::EventOverrun);
    }
    const uint8_t type = data_[track.pos++];
    if (!ReadNumber(track, length)) {
        return Step::Error;
    }
    if (length > track.end - track.pos) {
        return fail(MidiFileError::EventOverrun);
    }
    const uint8_t* body = data_ + track.pos;
    track.pos += length;
    // Bytes after this event are ignored. The track's time keeps the delta time before it, so
    // silence at the end is part of the length used for looping.
    if (type == kMetaEndOfTrack) {
        track.ended = true;
        return Step::End;
    }
    // The body is microseconds per quarter note, high byte first: 0x07 0xA1 0x20 is 500000. A
    // shorter body is skipped.
    if (type == kMetaTempo && length >= 3) {
        // × tempo percentage / 100, at the fixed 100 percent.
        const uint32_t tempo =
            (uint32_t(body[0]) << 16 | uint32_t(body[1]) << 8 | body[2]) * 100 / 100;
        event = plat::kMidiEventTempo | tempo;
        return Step::Tempo;
    }
    return Step::Skip;
}

void MidiFile::AdvanceAfterEvent(Track& track) {
    if (track.ended) {
        return;
    }
    // A track may run out of bytes without an end-of-track event; it simply ends there.
    if (track.pos >= track.end) {
        track.ended = true;
        return;
    }
    uint32_t delta;
    if (ReadNumber(track, delta)) {
        track.time += delta;
    }
}

MidiFile::Track* MidiFile::NextTrack() {
    Track* next = nullptr;
    for (Track& track : tracks_) {
        // With equal times the earlier track in the file wins, so a tempo in the first track takes
        // effect before notes of later tracks at the same tick.
        if (!track.ended && (!next || track.time < next->time)) {
            next = &track;
        }
    }
    return next;
}

// Writes whole events only and answers the bytes used. Positions and times stay in the object, so
// the next call goes on exactly where this one stopped.
uint32_t MidiFile::Fill(uint8_t* out, uint32_t capacity, bool looped, bool& ended) {
    ended = false;
    uint32_t used = 0;
    if (!data_ || error_ != MidiFileError::None) {
        ended = true;
        return 0;
    }
    if (putTempo_ && capacity >= plat::kMidiStreamEventBytes) {
        plat::PutMidiEvent(out, 0, plat::kMidiEventTempo | tempo_);
        used += plat::kMidiStreamEventBytes;
        putTempo_ = false;
    }
    uint64_t span = 0;
    // With division in ticks per quarter note this is about 60 ms of music: 480 * 60000 / 500000
    // gives 57 ticks. It is worked out once from the tempo at entry, and a tempo of 0 is raised to
    // 1 to keep the division valid.
    const uint64_t spanLimit = uint64_t(division_) * 60000 / std::max<uint32_t>(tempo_, 1);
    while (capacity - used >= plat::kMidiStreamEventBytes) {
        Track* track = NextTrack();
        if (!track) {
            // Without an event written in this run, restarting would loop here forever on a file
            // that has nothing to play.
            if (looped && emittedThisRun_) {
                // The next run starts where the longest track ended.
                uint64_t end = lastTime_;
                for (const Track& t : tracks_) {
                    end = std::max(end, t.time);
                }
                // All tracks restart together: if they ended at 960 and 1000, both begin again at
                // 1000. lastTime_ stays, so the first delta includes the silence before the
                // restart.
                for (Track& t : tracks_) {
                    StartTrack(t, end);
                }
                emittedThisRun_ = false;
                continue;
            }
            ended = true;
            break;
        }
        uint32_t event = 0;
        const Step step = ReadEvent(*track, event);
        if (step == Step::Error) {
            ended = true;  // cannot happen after Open's walk; stop all the same
            break;
        }
        if (step == Step::Channel || step == Step::Tempo) {
            // Measured from the last event written, so the delta times of skipped events are
            // included. It cannot go negative, as NextTrack gives the earliest time.
            const uint64_t delta64 = track->time - lastTime_;
            const uint32_t delta = uint32_t(std::min<uint64_t>(delta64, UINT32_MAX));
            lastTime_ = track->time;
            // A controller message for channel volume is marked so that the stream reports it when
            // it plays; CMIDI::OnNotice turns that report into the channel's percentage.
            if (step == Step::Channel && (event & 0xF0) == 0xB0 &&
                ((event >> 8) & 0x7F) == kMidiChannelVolume) {
                event |= plat::kMidiEventCallback;
            }
            if (step == Step::Tempo) {
                // Kept for the span limit of the next call and for a tempo put at the head.
                tempo_ = event & plat::kMidiEventValueMask;
            }
            plat::PutMidiEvent(out + used, delta, event);
            used += plat::kMidiStreamEventBytes;
            span += delta;
            emittedThisRun_ = true;
        }
        AdvanceAfterEvent(*track);
        // Tested after the event is written and its track advanced, so even one very long gap
        // makes progress and the next call finds every track at an event.
        if (span > spanLimit) {
            break;
        }
    }
    return used;
}

}  // namespace Lumarex
