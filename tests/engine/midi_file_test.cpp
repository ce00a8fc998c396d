/*
 * Feeds small MIDI files built in memory to MidiFile and checks the stream events it writes into
 * buffers. The order of calls is the same throughout: Open checks the whole file, Fill is called
 * again and again until it reports the end, and Rewind goes back to the start. FillAll gathers the
 * events of a run with their absolute ticks, and Text turns them into strings so that a failed
 * comparison can be read. The tests cover merging and skipping of events, refused files, the
 * limits of a buffer, tempo and looping.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/MidiFile.h"
#include "engine/MidiFixtures.h"

namespace {

using fixtures::Bytes;
using fixtures::MakeSmf;
using fixtures::StreamEvent;
using fixtures::Track;
using Lumarex::MidiFile;
using Lumarex::MidiFileError;

constexpr uint32_t kTempo = plat::kMidiEventTempo;
constexpr uint32_t kCallback = plat::kMidiEventCallback;

// Packs a channel message with the status in the lowest byte: Short(0x90, 60, 100) is 0x643C90.
// Messages with one data byte leave the third byte zero.
uint32_t Short(uint8_t status, uint8_t data1, uint8_t data2 = 0) {
    return status | uint32_t(data1) << 8 | uint32_t(data2) << 16;
}

// Every event of a run, filled into 1024-byte buffers until the end.
std::vector<StreamEvent> FillAll(MidiFile& file, bool looped = false, int maxBuffers = 1000) {
    std::vector<StreamEvent> out;
    uint8_t buffer[1024];
    // Carried from buffer to buffer, so ticks keep counting from the start of the run and not from
    // the start of each buffer.
    uint64_t tick = 0;
    for (int i = 0; i < maxBuffers; ++i) {
        bool ended = false;
        const uint32_t used = file.Fill(buffer, sizeof buffer, looped, ended);
        fixtures::ReadEvents(buffer, used, tick, out);
        // Both conditions are needed: events that come together with the end flag are still read
        // before the loop stops.
        if (ended && used == 0) {
            break;
        }
    }
    return out;
}

std::string Text(const std::vector<StreamEvent>& events) {
    std::string out;
    for (const StreamEvent& e : events) {
        out += fixtures::ToString(e) + " ";
    }
    return out;
}

// The expected ticks are absolute, while the tracks are built from the time since the event
// before.
struct ScheduleCase {
    const char* name;
    Bytes file;
    std::vector<StreamEvent> expected;
};

TEST(MidiFileTest, EventsComeAtTheirTicksInTimeOrder) {
    // Ticks are sums of deltas. With running status, 0, 10 and 5 give 0, 10 and 15, each under the
    // status 0x91. In the merged case the first track plays at 10 and 20 and the second at 5, 10
    // and 20, and on each tie the first track's note comes first. Three skipped events of 5 ticks
    // each still push the note after them to 20. Controller 7, the channel volume, carries the
    // callback flag; controller 10 does not.
    const ScheduleCase cases[] = {
        {"one track",
         MakeSmf(0, 96, {Track().NoteOn(0, 0, 60).NoteOff(96, 0, 60).End()}),
         {{0, Short(0x90, 60, 100)}, {96, Short(0x80, 60)}}},
        {"running status",
         MakeSmf(0, 96, {Track().NoteOn(0, 1, 60).Raw(10, {62, 90}).Raw(5, {64, 0}).End()}),
         {{0, Short(0x91, 60, 100)}, {10, Short(0x91, 62, 90)}, {15, Short(0x91, 64, 0)}}},
        {"one and two data bytes",
         MakeSmf(0, 96, {Track().Raw(0, {0xC2, 5}).Raw(1, {0xD2, 7}).Raw(1, {0xE2, 0, 64}).End()}),
         {{0, Short(0xC2, 5)}, {1, Short(0xD2, 7)}, {2, Short(0xE2, 0, 64)}}},
        {"tracks merged, the first on a tie",
         MakeSmf(1, 96,
                 {Track().NoteOn(10, 0, 60).NoteOn(10, 0, 61).End(),
                  Track().NoteOn(5, 1, 70).NoteOn(5, 1, 71).NoteOn(10, 1, 72).End()}),
         {{5, Short(0x91, 70, 100)},
          {10, Short(0x90, 60, 100)},
          {10, Short(0x91, 71, 100)},
          {20, Short(0x90, 61, 100)},
          {20, Short(0x91, 72, 100)}}},
        {"tempo changes",
         MakeSmf(1, 96,
                 {Track().Tempo(0, 250000).Tempo(192, 1000000).End(),
                  Track().NoteOn(96, 0, 60).NoteOn(192, 0, 62).End()}),
         {{0, kTempo | 250000},
          {96, Short(0x90, 60, 100)},
          {192, kTempo | 1000000},
          {288, Short(0x90, 62, 100)}}},
        {"system-exclusive and other meta events are skipped, their time kept",
         MakeSmf(0, 96,
                 {Track()
                      .Raw(5, {0xF0, 0x02, 0x7E, 0xF7})
                      .Raw(5, {0xFF, 0x03, 0x02, 'h', 'i'})
                      .Raw(5, {0xF7, 0x01, 0x00})
                      .NoteOn(5, 0, 60)
                      .End()}),
         {{20, Short(0x90, 60, 100)}}},
        {"the channel volume is heard when it plays",
         MakeSmf(0, 96, {Track().Raw(0, {0xB3, 7, 90}).Raw(0, {0xB3, 10, 64}).End()}),
         {{0, kCallback | Short(0xB3, 7, 90)}, {0, Short(0xB3, 10, 64)}}},
        {"end of track ends it, whatever follows in the chunk",
         MakeSmf(0, 96, {Track().NoteOn(0, 0, 60).End(10).NoteOn(10, 0, 61)}),
         {{0, Short(0x90, 60, 100)}}},
        {"a track without an end ends with its chunk",
         MakeSmf(0, 96, {Track().NoteOn(3, 0, 60)}),
         {{3, Short(0x90, 60, 100)}}},
        {"an empty track",
         MakeSmf(1, 96, {Track(), Track().NoteOn(1, 0, 60)}),
         {{1, Short(0x90, 60, 100)}}},
    };
    for (const ScheduleCase& c : cases) {
        SCOPED_TRACE(c.name);
        MidiFile file;
        ASSERT_EQ(file.Open(c.file.data(), c.file.size()), MidiFileError::None);
        EXPECT_EQ(Text(FillAll(file)), Text(c.expected));
        // Rewound, the same events again.
        file.Rewind();
        EXPECT_EQ(Text(FillAll(file)), Text(c.expected));
    }
}

TEST(MidiFileTest, MalformedFilesAreRefused) {
    // Builds a file with one track whose chunk length matches the given bytes, so that the only
    // thing wrong is in the events themselves. No end of track is added.
    auto withTrack = [](std::initializer_list<uint8_t> body) {
        Bytes file = MakeSmf(0, 96, {});
        file[11] = 1;  // one track
        file.insert(file.end(), {'M', 'T', 'r', 'k'});
        fixtures::PutBig(file, uint32_t(body.size()), 4);
        file.insert(file.end(), body);
        return file;
    };
    Bytes shortChunk = MakeSmf(0, 96, {Track().NoteOn(0, 0, 60)});
    // The header takes 14 bytes and the chunk's name 4, so its length is in bytes 18 to 21 and
    // this is the lowest byte.
    shortChunk[21] += 1;  // one byte more than the file holds
    Bytes headerLength = MakeSmf(0, 96, {});
    // The header's length field, which has to be 6.
    headerLength[7] = 7;
    Bytes notTrack = MakeSmf(0, 96, {Track().End()});
    // The first letter of the first chunk's name, just after the 14 bytes of the header.
    notTrack[14] = 'X';
    Bytes missingTrack = MakeSmf(0, 96, {});
    missingTrack[11] = 2;
    // Lengths inside events are coded like delta times, in at most four bytes, so a fifth byte
    // gives BadDeltaTime for both. The cases without a status byte show that a data byte needs an
    // earlier channel status, and that a meta event does not provide one.
    const struct {
        const char* name;
        Bytes file;
        MidiFileError error;
    } cases[] = {
        {"empty", {}, MidiFileError::NoHeader},
        {"not a MIDI file", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 0, 0, 0, 0, 96},
         MidiFileError::NoHeader},
        {"header length", headerLength, MidiFileError::NoHeader},
        {"time division 0", MakeSmf(0, 0, {}), MidiFileError::BadDivision},
        {"chunk length beyond the file", shortChunk, MidiFileError::BadTrackChunk},
        {"not a track chunk", notTrack, MidiFileError::BadTrackChunk},
        {"fewer tracks than counted", missingTrack, MidiFileError::BadTrackChunk},
        {"running status without a status byte", withTrack({0x00, 0x3C, 0x40}),
         MidiFileError::NoRunningStatus},
        {"data byte after a meta event with no status before",
         withTrack({0x00, 0xFF, 0x01, 0x00, 0x00, 0x3C, 0x40}), MidiFileError::NoRunningStatus},
        {"a note cut off", withTrack({0x00, 0x90, 0x3C}), MidiFileError::EventOverrun},
        {"a meta event longer than its track", withTrack({0x00, 0xFF, 0x01, 0x7F, 'a'}),
         MidiFileError::EventOverrun},
        {"an endless meta length", withTrack({0x00, 0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}),
         MidiFileError::BadDeltaTime},
        {"a meta event without its type", withTrack({0x00, 0xFF}), MidiFileError::EventOverrun},
        {"a system-exclusive longer than its track", withTrack({0x00, 0xF0, 0x05, 0x01}),
         MidiFileError::EventOverrun},
        {"a delta time of five bytes", withTrack({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 1, 1}),
         MidiFileError::BadDeltaTime},
        {"a delta time cut off", withTrack({0x00, 0x90, 0x3C, 0x40, 0x81}),
         MidiFileError::BadDeltaTime},
        {"a status no file holds", withTrack({0x00, 0xF4}), MidiFileError::BadStatus},
        {"a data byte of 0x80", withTrack({0x00, 0x90, 0x80, 0x40}), MidiFileError::BadData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MidiFile file;
        EXPECT_EQ(file.Open(c.file.data(), c.file.size()), c.error);
        // A refused file leaves the object closed, and Fill then reports the end at once, even
        // when asked to loop.
        EXPECT_FALSE(file.IsOpen());
        uint8_t buffer[24];
        bool ended = false;
        EXPECT_EQ(file.Fill(buffer, sizeof buffer, true, ended), 0u);
        EXPECT_TRUE(ended);
    }
}

TEST(MidiFileTest, ABufferEndsWhenFullOrWhenItSpansItsShareOfTime) {
    Track many;
    // All notes fall on tick 0, so only the size of the buffer can end it.
    for (int i = 0; i < 100; ++i) {
        many.NoteOn(0, 0, uint8_t(i));
    }
    const Bytes full = MakeSmf(0, 96, {many.End()});
    MidiFile file;
    ASSERT_EQ(file.Open(full.data(), full.size()), MidiFileError::None);
    uint8_t buffer[1024];
    bool ended = false;
    EXPECT_EQ(file.Fill(buffer, sizeof buffer, false, ended), 85u * 12);  // 4 bytes left over
    EXPECT_FALSE(ended);
    EXPECT_EQ(file.Fill(buffer, sizeof buffer, false, ended), 15u * 12);
    // The end is certain only here: the 15 events left over fill one more buffer, and the call
    // after it writes nothing.
    EXPECT_EQ(file.Fill(buffer, sizeof buffer, false, ended), 0u);
    EXPECT_TRUE(ended);

    // 96 ticks a quarter at 120 beats a minute: a buffer spans at most
    // 96 × 60000 / 500000 = 11 ticks. Events 6 ticks apart: the first buffer
    // holds deltas 0, 6, 6 (12 passes 11), every later one 6, 6.
    Track spaced;
    for (int i = 0; i < 9; ++i) {
        spaced.NoteOn(i ? 6 : 0, 0, 60);
    }
    const Bytes timed = MakeSmf(0, 96, {spaced.End()});
    // Opening again on the same object replaces the first file and starts at the new one's
    // beginning.
    ASSERT_EQ(file.Open(timed.data(), timed.size()), MidiFileError::None);
    // The nine notes come as 3 + 2 + 2 + 2, and the last fill writes nothing and reports the end.
    for (uint32_t events : {3u, 2u, 2u, 2u, 0u}) {
        EXPECT_EQ(file.Fill(buffer, sizeof buffer, false, ended), events * 12);
    }
    EXPECT_TRUE(ended);
}

TEST(MidiFileTest, TheTempoCanBePutAtTheHeadOfTheNextBuffer) {
    const Bytes bytes =
        MakeSmf(0, 96, {Track().Tempo(0, 300000).NoteOn(0, 0, 60).NoteOn(96, 0, 61).End()});
    MidiFile file;
    ASSERT_EQ(file.Open(bytes.data(), bytes.size()), MidiFileError::None);
    uint8_t buffer[24];  // two events a buffer
    bool ended = false;
    uint64_t tick = 0;
    std::vector<StreamEvent> events;
    // Fill runs first, as an argument, so the buffer already holds the new events when ReadEvents
    // looks at it.
    fixtures::ReadEvents(buffer, file.Fill(buffer, sizeof buffer, false, ended), tick, events);
    // The tempo is that of the events handed out so far.
    EXPECT_EQ(file.Tempo(), 300000u);
    // The repeated tempo takes one of the two places in the next buffer and no time: it lands on
    // tick 0, and the note after it keeps its full delta of 96.
    file.PutTempoAtHead();
    fixtures::ReadEvents(buffer, file.Fill(buffer, sizeof buffer, false, ended), tick, events);
    EXPECT_EQ(Text(events), Text({{0, kTempo | 300000},
                                  {0, Short(0x90, 60, 100)},
                                  {0, kTempo | 300000},
                                  {96, Short(0x90, 61, 100)}}));
    // A rewind goes back to the file's first tempo.
    file.Rewind();
    // The tempo event lies ahead again after the rewind, so the default holds until it is read.
    EXPECT_EQ(file.Tempo(), plat::kMidiDefaultTempo);
}

TEST(MidiFileTest, ALoopedFillStartsAgainAfterTheLongestTrack) {
    // The first track ends at 48 + 48 = 96 and the second at 10 + 20 = 30. The second run
    // therefore starts at 96, and its notes come at 96, 96 + 10 and 96 + 48.
    const Bytes bytes = MakeSmf(
        1, 96,
        {Track().NoteOn(0, 0, 60).NoteOff(48, 0, 60).End(48), Track().NoteOn(10, 1, 70).End(20)});
    MidiFile file;
    ASSERT_EQ(file.Open(bytes.data(), bytes.size()), MidiFileError::None);
    const std::vector<StreamEvent> events = FillAll(file, true, 3);
    // Guards the range taken below, which needs six events to exist.
    ASSERT_GE(events.size(), 6u);
    const std::vector<StreamEvent> twoRuns(events.begin(), events.begin() + 6);
    EXPECT_EQ(Text(twoRuns), Text({{0, Short(0x90, 60, 100)},
                                   {10, Short(0x91, 70, 100)},
                                   {48, Short(0x80, 60)},
                                   {96, Short(0x90, 60, 100)},
                                   {106, Short(0x91, 70, 100)},
                                   {144, Short(0x80, 60)}}));
}

// With nothing to play, going round again would never fill a buffer, so Fill must end even when
// looped. The three files open without error and differ in why they are silent: one has only
// skipped events over 10 ticks, one has no track and one has a track with nothing in it.
TEST(MidiFileTest, ALoopedFileWithoutEventsEnds) {
    const Bytes metaOnly =
        MakeSmf(0, 96, {Track().Raw(0, {0xFF, 0x01, 0x01, 'x'}).Raw(10, {0xF0, 0x01, 0xF7}).End()});
    const Bytes noTracks = MakeSmf(0, 96, {});
    const Bytes emptyTrack = MakeSmf(0, 96, {Track()});
    for (const Bytes* bytes : {&metaOnly, &noTracks, &emptyTrack}) {
        MidiFile file;
        ASSERT_EQ(file.Open(bytes->data(), bytes->size()), MidiFileError::None);
        uint8_t buffer[1024];
        bool ended = false;
        EXPECT_EQ(file.Fill(buffer, sizeof buffer, true, ended), 0u);
        EXPECT_TRUE(ended);
    }
}

}  // namespace
