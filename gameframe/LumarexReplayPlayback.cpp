// The replay object's playback: events delivered one by one into the
// application's notification receiver, timed by engine waits no longer than
// the step cap, stepping and seeking (muted while many events replay).
#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

#include "comm/FileUtil.h"
#include "comm/LittleEndian.h"
#include "gameframe/FrameEvents.h"
#include "gameframe/LumarexReplay.h"
#include "platform/FileChooser.h"
#include "qoFrameNT/GameNotify.h"
#include "qoFrameNT/GameWinApp.h"
#include "widgets/ProgressBar.h"
#include "widgets/QoStandButton.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

// Plays a loaded replay by handing its events, one at a time, to the application's notification
// receiver. PlayNext is the common step: ticks, stepping and seeking advance through it, and it
// moves the buffer's cursor together with eventsPlayed_ and positionTime_. Nothing here undoes an
// event, so going back means starting over and replaying up to the wanted place. Timed playback is
// a chain: OnTick delivers what is due and requests one engine wait, whose end calls OnTick again.
// OnEvent maps the board's commands to these methods and then redraws the time.
void CLumarexReplay::DeliverEvent(uint32_t id, const uint8_t* data, int32_t length) {
    CGameWinApp* app = App();
    CGameNotify* notify = app != nullptr ? app->GetGameNotify() : nullptr;
    if (notify != nullptr) {
        notify->OnNotifyReceived(id, data, size_t(std::max(length, 0)));
    }
}

// The cursor, the count and the time must change together: PlayNext expects the cursor to stand at
// the event numbered eventsPlayed_.
void CLumarexReplay::ToFirstEvent() {
    data_.Seek(GetFirstEventOffset());
    eventsPlayed_ = 0;
    positionTime_ = 0;
}

void CLumarexReplay::RestartFromFirstEvent() {
    if (CGameWinApp* app = App()) {
        CGameWinApp::SendSceneEvent(app->GetMainGame(), kFrameEventNewTable, 0);
    }
    ToFirstEvent();
}

// The -1 may mean that no event was left, that the record at the cursor could not be read, or that
// the last event has just gone out, so a caller cannot tell from it whether something was
// delivered.
int32_t CLumarexReplay::PlayNext() {
    if (!loaded_ || eventsPlayed_ >= eventCount_) {
        return -1;
    }
    replay::EventView event;
    if (!replay::ReadEventAt(data_.At(0), data_.GetSize(), data_.CursorOffset(), event)) {
        return -1;
    }
    // The cursor moves first: a handler that asks for the position sees the
    // event as delivered.
    data_.Seek(data_.CursorOffset() + replay::kEventHeadSize + event.length);
    positionTime_ = int32_t(event.time);
    DeliverEvent(event.id, event.data, event.length);
    replay::EventView snapshot;
    // The snapshot goes out as an extra right behind the game start event and does not raise
    // eventsPlayed_, just as MarkSnapshot left it out of the header's count.
    if (event.id == replay::kEventGameStart && snapshotAt_ >= 0 &&
        replay::ReadEventAt(data_.At(0), data_.GetSize(), snapshotAt_, snapshot)) {
        DeliverEvent(snapshot.id, snapshot.data, snapshot.length);
    }
    const int32_t last = GetLastEventTime();
    // A last time of 0 would be divided by, so the bar then stays as it is. An event at 15000 of
    // 60000 puts it at 0.25.
    if (last != 0 && progress_ != nullptr) {
        progress_->SetValue(double(event.time) / double(uint32_t(last)));
    }
    ++eventsPlayed_;
    replay::EventView next;
    // Only looks ahead: the cursor stays on this event, and its time tells OnTick how long to
    // wait.
    if (eventsPlayed_ < eventCount_ &&
        replay::ReadEventAt(data_.At(0), data_.GetSize(), data_.CursorOffset(), next)) {
        return int32_t(next.time);
    }
    return -1;
}

// Zero stands for no wait, so a second call does nothing.
void CLumarexReplay::CancelWait() {
    if (pendingWait_ != 0) {
        StopEvent(pendingWait_);
        pendingWait_ = 0;
    }
}

void CLumarexReplay::SetPlayPicture(const char* picture) {
    if (play_ != nullptr) {
        play_->SetPicture(GetPicture(picture), false);
        play_->Update();
    }
}

void CLumarexReplay::TogglePlay() {
    if (playing_ != 0) {
        playing_ = 0;
        CancelWait();
        SetPlayPicture("Rep_btnPlay");
        return;
    }
    playing_ = 1;
    reference_ = positionTime_;
    SetPlayPicture("Rep_btnStop");
    // The next event goes out at once; waiting starts only with the one after it.
    OnTick();
}

void CLumarexReplay::OnTick() {
    pendingWait_ = 0;  // a tick is the pending wait ending, or play pressed
    // Events of one millisecond go out together; each pass delivers one, so
    // the loop ends with the events.
    for (;;) {
        const int32_t t = PlayNext();
        if (t < 0) {
            return;
        }
        // A time at or before the reference is due now. This also covers a time lower than the one
        // before, after which gaps are measured from the lower value.
        if (t <= reference_) {
            reference_ = t;
            continue;
        }
        CancelWait();
        const GameEvent tick = MakeGameEvent(GetId(), REPLAY_CMD_TICK);
        // With the reference at 4000 and the next event at 5200, the wait is 1200. If the next is
        // at 30000 and the cap is 10000, the event goes out after 10000: a long pause is
        // shortened, not split. The reference still takes the event's full time, so later gaps are
        // measured from there.
        const int64_t gap = std::min<int64_t>(stepCap_, int64_t(t) - reference_);
        pendingWait_ = AnimWait(uint32_t(gap), &tick);
        reference_ = t;
        return;
    }
}

void CLumarexReplay::Reset() {
    CancelWait();
    playing_ = 0;
    SetPlayPicture("Rep_btnPlay");
    if (loaded_) {
        Rewind();
        // One event is delivered straight after the rewind, without waiting for play to be
        // pressed.
        const int32_t next = PlayNext();
        reference_ = next >= 0 ? next : positionTime_;
    }
    UpdateButtons();
}

void CLumarexReplay::StepForward() {
    // Playback is stopped first, since the tick still pending would otherwise deliver more events
    // after the step.
    if (playing_ != 0) {
        TogglePlay();
    }
    PlayNext();
    UpdateButtons();
}

void CLumarexReplay::StepBack() {
    if (playing_ != 0) {
        TogglePlay();
    }
    StepBackOne();
    UpdateButtons();
}

void CLumarexReplay::Mute(bool on) {
    if (on) {
        SetMute(1);
        return;
    }
    // Back to what the player chose, not simply on.
    CGameWinApp* app = App();
    // Only a sound setting of 0 keeps the sounds muted; with no application they come back on.
    SetMute(app != nullptr && app->GetSoundEffectSetting() == 0 ? 1 : 0);
}

void CLumarexReplay::StepBackOne() {
    if (eventsPlayed_ < 1) {
        return;
    }
    Mute(true);
    // With 7 events played, this sets up the table anew and delivers the first 6 again, which is
    // why the sounds are off meanwhile.
    SeekTo(eventsPlayed_ - 1);
    Mute(false);
}

void CLumarexReplay::SeekTo(int32_t count) {
    if (!loaded_) {
        return;
    }
    if (count < eventsPlayed_) {
        RestartFromFirstEvent();
    }
    // The loop relies on Load having counted only records that can be read, so that each PlayNext
    // raises eventsPlayed_.
    while (eventsPlayed_ < count && eventsPlayed_ < eventCount_) {
        PlayNext();
    }
}

void CLumarexReplay::SeekToTime(int32_t ms) {
    if (!loaded_) {
        return;
    }
    auto nextTime = [this](int64_t& t) {
        replay::EventView next;
        if (eventsPlayed_ >= eventCount_ ||
            !replay::ReadEventAt(data_.At(0), data_.GetSize(), data_.CursorOffset(), next)) {
            return false;
        }
        // The event's time is unsigned; 64 bits keep a large one from turning negative in the
        // comparisons with ms.
        t = next.time;
        return true;
    };
    int64_t t = 0;
    // Only the next event's time is looked at. With 3000 played and 4000 next, a target of 3500
    // restarts too and plays up to 3000 again; at the end of the replay a seek restarts as well.
    if (!nextTime(t) || t >= ms) {
        RestartFromFirstEvent();
    }
    Mute(true);
    // Strictly before the target: an event exactly at ms remains the next one, and a seek to 0
    // delivers nothing.
    while (nextTime(t) && t < ms) {
        PlayNext();
    }
    Mute(false);
}

void CLumarexReplay::EnableControls(bool on) {
    // Remembered so that UpdateButtons, which runs after each step, does not enable the button
    // again.
    stepBackDisabled_ = on ? 0 : 1;
    if (prevStep_ != nullptr) {
        prevStep_->Enable(on);
    }
}

void CLumarexReplay::UpdateButtons() {
    auto enable = [](CQoStandButton* button, bool on) {
        if (button != nullptr) {
            button->Enable(on);
        }
    };
    enable(play_, loaded_);
    enable(reset_, loaded_);
    enable(prevStep_, loaded_ && eventsPlayed_ >= 1 && stepBackDisabled_ == 0);
    enable(nextStep_, loaded_ && eventsPlayed_ < eventCount_);
    enable(openFile_, true);
}

void CLumarexReplay::LoadFile(const std::string& path) {
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> file = ReadWholeFile(path.c_str(), size);
    if (!file) {
        return;
    }
    if (Load(file.get(), size) == 0) {
        return;
    }
    if (CGameWinApp* app = App()) {
        // Replay mode is entered before Reset, because Reset already delivers an event.
        app->SetReplayMode(1);
    }
    Reset();
    if (progress_ != nullptr) {
        progress_->EnableSliderInput(true);
    }
}

void CLumarexReplay::ChooseFile() {
    plat::FileChooserSpec spec;
    spec.title = "打开录像";
    spec.folder = GetModuleFilePath("replays\\");
    spec.filterName = "Rep file(*.zorep)";
    spec.pattern = "*.zorep";
    std::string chosen;
    if (plat::ChooseOpenFile(spec, chosen)) {
        LoadFile(chosen);
    }
}

int CLumarexReplay::OnEvent(GameEvent* event) {
    switch (event->code) {
        case REPLAY_CMD_PLAY:
            TogglePlay();
            DrawTime();
            return 1;
        case REPLAY_CMD_TICK:
            OnTick();
            DrawTime();
            return 1;
        case REPLAY_CMD_RESET:
            Reset();
            DrawTime();
            return 1;
        case REPLAY_CMD_PREV:
            StepBack();
            DrawTime();
            return 1;
        case REPLAY_CMD_NEXT:
            StepForward();
            DrawTime();
            return 1;
        case REPLAY_CMD_OPEN:
            ChooseFile();
            DrawTime();
            return 1;
        case REPLAY_CMD_TIP:
            ShowButtonTip(uint32_t(event->data));
            return 1;
        case REPLAY_CMD_TIP_END:
            if (tip_ != nullptr) {
                tip_->Hide();
                tip_->Update();
            }
            return 1;
        // A moving slider changes only the time shown; the seek itself waits for the release,
        // which SeekOnRelease handles.
        case LUMAREX_EVENT_SCROLL_POS:
            DrawTime();
            return 1;
        default:
            return CLumarexGui::OnEvent(event);
    }
}

namespace {

// The slider's release: seek to its fraction of the whole replay.
bool SeekOnRelease(CLumarexReplay& self, GameEvent* event) {
    if (event->code != LUMAREX_EVENT_SLIDER_RELEASED) {
        return false;
    }
    if (self.HasReplay() && event->data != 0) {
        // The data is the address of a double, which must stay valid while the event is handled; 0
        // means that none came with it.
        const double fraction = *reinterpret_cast<const double*>(event->data);
        const double last = double(uint32_t(self.GetLastEventTime()));
        // A fraction of 0.5 with a last time of 90000 seeks to 45000. The limit in the next line
        // is needed because an unsigned last time can exceed what int32_t holds.
        const double ms = std::clamp(fraction, 0.0, 1.0) * last;
        self.SeekToTime(int32_t(std::min(ms, double(INT32_MAX))));
        self.DrawTime();
    }
    return true;
}

}  // namespace

// A slider release ends here even with no replay loaded; other events go on to the base class.
int CGameReplay::OnEvent(GameEvent* event) {
    return SeekOnRelease(*this, event) ? 1 : CLumarexReplay::OnEvent(event);
}

int CMatchReplay::OnEvent(GameEvent* event) {
    return SeekOnRelease(*this, event) ? 1 : CLumarexReplay::OnEvent(event);
}

}  // namespace Lumarex
