/*
 * Drives GameCore one frame at a time on a clock the tests set, and checks which modules it loads,
 * ticks, feeds with messages and deletes. The test modules write a line for each such call into
 * one shared journal, and a test compares the lines it takes out with the exact order it expects.
 * A frame walks the modules in the order they were loaded, and messages addressed to the core
 * itself are handled after that walk. Log files go to a temporary folder under a fixed date, so
 * their text can be compared byte for byte. The last test checks the timer alone, without a core.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "comm/Log.h"
#include "engine/AppMainWindow.h"
#include "engine/GameCore.h"
#include "engine/RunLog.h"
#include "platform/Paths.h"
#include "platform/Thread.h"
#include "support/TempDir.h"

namespace {

using namespace Lumarex;

// A clock whose counter (in milliseconds) the test sets.
class StepClock : public ClockSource {
public:
    // Counts its calls, so a test can prove that a whole frame uses a single reading of the clock.
    int64_t Counter() override {
        ++reads;
        return counter;
    }
    // 1000 counts a second make one count a millisecond, so tests can write times directly.
    int64_t Frequency() override { return 1000; }
    uint32_t TickCount() override { return tick; }
    int64_t counter = 0;
    uint32_t tick = 0;
    int reads = 0;
};

// What the modules saw, in order.
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
};

// A module whose answers and side effects a test sets through public fields and hooks. It writes
// to the journal even from its destructor, so the journal must outlive the core that owns the
// module.
class TestModule : public BaseModule {
public:
    TestModule(uint32_t id, Journal& journal, const char* name = "TestModule")
        : id_(id), journal_(journal), name_(name) {}
    ~TestModule() override { journal_.Add(std::string("deleted ") + std::to_string(id_)); }

    // The line is written before the hook and the result, so a load that fails still shows up in
    // the journal.
    int Load() override {
        journal_.Add("load " + std::to_string(id_));
        if (onLoad) {
            onLoad(*this);
        }
        return loadResult;
    }
    int Unload() override {
        journal_.Add("unload " + std::to_string(id_));
        return 1;
    }
    // The tick line comes first, then the hook, then the waiting messages, which fixes the order
    // the tests compare. A hook that throws leaves the messages undelivered.
    int Update() override {
        journal_.Add("tick " + std::to_string(id_) + " at " + std::to_string(GetLastTickTime()));
        if (onUpdate) {
            onUpdate(*this);
        }
        // Update has to hand out the messages itself; without this call a ticking module would
        // never reach OnMessage during a frame.
        DrainMessages();
        return 1;
    }
    int GetId() override { return int(id_); }
    const char* GetName() override { return name_; }
    int OnMessage(uint32_t type, uintptr_t data, uint32_t param) override {
        journal_.Add("msg " + std::to_string(id_) + " " + std::to_string(type) + " " +
                     std::to_string(data) + " " + std::to_string(param));
        return answer;
    }
    uint32_t GetQueueLimit() override { return queueLimit; }
    // Without a hook the base class answers. A hook can return a time, or nullopt for no work at
    // all, which is a different answer from having no hook.
    std::optional<uint32_t> NextWork() override {
        return work ? work(*this) : BaseModule::NextWork();
    }
    void DeliverNow() override {
        journal_.Add("deliver " + std::to_string(id_));
        DrainMessages();
    }

    // Has to be called before LoadModule, which reads the flag to decide whether to call Load.
    void SetNoLoad() { flags_ |= kModuleNoLoad; }

    int loadResult = 1;
    int answer = LUMAREX_RETURN_OK;
    uint32_t queueLimit = 8192;
    std::function<void(TestModule&)> onUpdate;
    std::function<void(TestModule&)> onLoad;
    std::function<std::optional<uint32_t>(TestModule&)> work;

private:
    uint32_t id_;
    Journal& journal_;
    // Only the pointer is kept, so the name must outlive the module; the tests pass string
    // literals.
    const char* name_;
};

// A loaded error sink: hears the reports, reading the module id behind the
// pointer of the types that carry one.
class ErrorSink : public BaseModule {
public:
    explicit ErrorSink(Journal& journal) : journal_(journal) {}
    int Update() override { return 1; }
    int GetId() override { return LUMAREX_MODULE_ERROR; }
    const char* GetName() override { return "ErrorSink"; }
    // For the types in the range below, data is the address of a module id, which is read during
    // the call and not kept. For other types data is written down as it is.
    int OnMessage(uint32_t type, uintptr_t data, uint32_t param) override {
        const bool pointer = type >= LUMAREX_MSG_ERROR && type <= LUMAREX_MSG_MODULE_INIT_FAILED;
        const uintptr_t value = pointer ? *reinterpret_cast<const uint32_t*>(data) : data;
        journal_.Add("sink " + std::to_string(type) + " " + std::to_string(value) + " " +
                     std::to_string(param));
        return LUMAREX_RETURN_OK;
    }

private:
    Journal& journal_;
};

class GameCoreTest : public testing::Test {
protected:
    // The folder and the fixed clocks are set before the core exists, so whatever it logs already
    // lands in the temporary folder with the fixed time.
    void SetUp() override {
        plat::SetProgramFolder(dir_.path());
        SetLogClock(FixedNow);
        SetRunLogClock(FixedNow);
        auto timer = std::make_unique<CMavTimer>(clock_);
        core_ = std::make_unique<GameCore>(std::move(timer));
    }
    void TearDown() override {
        // The core goes first: deleting its modules writes to the journal, and the log settings
        // should still be in force while that happens. The settings after it are global and would
        // leak into other tests.
        core_.reset();
        SetAppMainWnd(0);
        SetLogClock(nullptr);
        SetRunLogClock(nullptr);
        plat::SetProgramFolder("");
    }
    static plat::LocalTime FixedNow() { return plat::LocalTime{2026, 1, 2, 3, 4, 5, 6, 5}; }

    // Hands the module to the core and returns a plain pointer for setting hooks. The pointer is
    // good only until the core unloads the module.
    TestModule* Add(uint32_t id, bool ticking = true, bool faultProtected = false,
                    const char* name = "TestModule") {
        auto m = std::make_unique<TestModule>(id, journal_, name);
        TestModule* raw = m.get();
        EXPECT_EQ(core_->LoadModule(std::move(m), ticking, faultProtected), LUMAREX_RETURN_OK);
        return raw;
    }
    // Runs one frame at the given time. The clock stood at 0 when the timer was made, so the
    // counter is also the engine time.
    void RunAt(int64_t ms) {
        clock_.counter = ms;
        core_->Run();
    }
    // Swapping empties the journal, so the next comparison sees only lines written after this
    // call.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(journal_.lines);
        return out;
    }
    std::string GameLog() const { return dir_.Read("Game20260102.log"); }

    testing_support::TempDir dir_;
    StepClock clock_;
    Journal journal_;
    std::unique_ptr<GameCore> core_;
};

using Lines = std::vector<std::string>;

TEST_F(GameCoreTest, ModulesTickOnTheirIntervalsFromOneReadingPerFrame) {
    TestModule* a = Add(1002);
    TestModule* b = Add(1004);
    b->SetTickInterval(100);
    Take();
    const int readsBefore = clock_.reads;
    RunAt(1000);
    EXPECT_EQ(clock_.reads - readsBefore, 1);
    EXPECT_EQ(Take(), (Lines{"tick 1002 at 1000", "tick 1004 at 1000"}));
    // The default interval is 10 ms and has to be exceeded: 1010 - 1000 = 10 gives no tick, 1011
    // gives one.
    RunAt(1010);
    EXPECT_EQ(Take(), Lines{}) << "10 ms is not more than the interval";
    RunAt(1011);
    EXPECT_EQ(Take(), Lines{"tick 1002 at 1011"});
    // The second module waits for more than 100 ms, and 1101 - 1000 = 101 is the first time that
    // qualifies.
    RunAt(1101);
    EXPECT_EQ(Take(), (Lines{"tick 1002 at 1101", "tick 1004 at 1101"}));
    EXPECT_EQ(a->GetLastTickTime(), b->GetLastTickTime());
}

TEST_F(GameCoreTest, TickingGoesOnAcrossTheClockWrap) {
    Add(1002);
    RunAt((int64_t(1) << 32) - 5);
    Take();
    // In 32 bits the times are 4294967291 and 6. Their wrapped difference is 11, just over the
    // interval; a plain comparison would see time run backwards and stop ticking.
    RunAt((int64_t(1) << 32) + 6);
    EXPECT_EQ(Take(), Lines{"tick 1002 at 6"});
}

TEST_F(GameCoreTest, MessagesArriveInOrderAndLaterModulesHearTheSameFrame) {
    TestModule* object = Add(LUMAREX_MODULE_OBJECT);
    Add(LUMAREX_MODULE_PAINT);
    TestModule* input = Add(LUMAREX_MODULE_INPUT);
    core_->PostMessage(LUMAREX_MODULE_PAINT, 1033, 1, 0);
    core_->PostMessage(LUMAREX_MODULE_PAINT, 1034, 2, 0);
    // The paint module comes later in the walk, so it hears this message in the same frame, after
    // the two that were posted before it.
    object->onUpdate = [](TestModule& m) { m.PostMessage(LUMAREX_MODULE_PAINT, 1035, 3, 9); };
    // The object module has already had its turn when the input module posts, so this message
    // waits for the next frame.
    input->onUpdate = [](TestModule& m) { m.PostMessage(LUMAREX_MODULE_OBJECT, 1016, 4, 0); };
    Take();
    RunAt(1000);
    EXPECT_EQ(Take(), (Lines{"tick 1002 at 1000", "tick 1003 at 1000", "msg 1003 1033 1 0",
                             "msg 1003 1034 2 0", "msg 1003 1035 3 9", "tick 1005 at 1000"}));
    object->onUpdate = nullptr;
    input->onUpdate = nullptr;
    RunAt(1020);
    EXPECT_EQ(Take(), (Lines{"tick 1002 at 1020", "msg 1002 1016 4 0", "tick 1003 at 1020",
                             "tick 1005 at 1020"}));
}

TEST_F(GameCoreTest, ThrowingProtectedModuleIsSwitchedOffAndReported) {
    TestModule* bad = Add(LUMAREX_MODULE_RESOURCE, true, true, "ResourceModule");
    Add(LUMAREX_MODULE_OBJECT);
    bad->onUpdate = [](TestModule&) { throw std::runtime_error("fault"); };
    // The message carries the address of this variable, which therefore has to live until the
    // frame has handled it.
    uint32_t id = LUMAREX_MODULE_OBJECT;
    // Core messages come after the modules, so the object module still ticks at 1000 and is
    // switched off only then.
    core_->PostMessage(0, LUMAREX_MSG_DISABLE_TICK, MessageData(&id), 0);
    Take();
    RunAt(1000);
    EXPECT_EQ(Take(), (Lines{"tick 1001 at 1000", "tick 1002 at 1000"}))
        << "the frame goes on with the next module";
    EXPECT_FALSE(bad->GetFlags() & kModuleTicking);
    EXPECT_FALSE(core_->FindModule(LUMAREX_MODULE_OBJECT)->GetFlags() & kModuleTicking)
        << "the core's messages are still handled";
    EXPECT_EQ(GameLog(), "2026/01/02     03:04:05      模块:<ResourceModule>因故障关闭!\r\n");
    // Neither module ticks now: one was switched off by its fault, the other by the message.
    RunAt(2000);
    EXPECT_EQ(Take(), Lines{});

    // With a main window the text is shown in a message box as well.
    SetAppMainWnd(42);
    TestModule* again = Add(1003, true, true, "PaintModule");
    // An int is thrown to show that protection is not limited to exceptions derived from
    // std::exception.
    again->onUpdate = [](TestModule&) { throw 7; };
    testing::internal::CaptureStderr();
    RunAt(3000);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("PaintModule"), std::string::npos);
}

TEST_F(GameCoreTest, UnprotectedFaultLeavesTheRunLockFree) {
    TestModule* bad = Add(LUMAREX_MODULE_OBJECT);
    bad->onUpdate = [](TestModule&) { throw std::runtime_error("fault"); };
    clock_.counter = 1000;
    // Without protection the exception leaves Run, but the run lock must be released on the way
    // out.
    EXPECT_THROW(core_->Run(), std::runtime_error);
    EXPECT_EQ(core_->RunLock().Counter(), 0u);
    bool locked = false;
    // Only another thread can prove the lock is free, since a lock that counts its holder would
    // let this thread in again. Join ends the wait after its limit if the thread is stuck.
    plat::Thread other([&] {
        core_->Lock();
        locked = true;
        core_->Unlock();
    });
    ASSERT_TRUE(other.Join(2000));
    EXPECT_TRUE(locked);
}

TEST_F(GameCoreTest, LoadAndUnloadCodes) {
    Add(LUMAREX_MODULE_OBJECT);
    auto second = std::make_unique<TestModule>(LUMAREX_MODULE_OBJECT, journal_);
    Take();
    // The core owns the module even when it refuses it: the duplicate is deleted without a Load
    // call, and the first module stays.
    EXPECT_EQ(core_->LoadModule(std::move(second), true, false), LUMAREX_RETURN_MODULE_CRASH);
    EXPECT_EQ(Take(), Lines{"deleted 1002"});
    EXPECT_NE(core_->FindModule(LUMAREX_MODULE_OBJECT), nullptr);

    auto failing = std::make_unique<TestModule>(1003, journal_, "PaintModule");
    // A Load result of 0 means failure. The module is then deleted without Unload, since it never
    // finished loading.
    failing->loadResult = 0;
    EXPECT_EQ(core_->LoadModule(std::move(failing), true, true),
              LUMAREX_RETURN_MODULE_INITIAL_FAILD);
    EXPECT_EQ(Take(), (Lines{"load 1003", "deleted 1003"}));
    EXPECT_EQ(core_->FindModule(1003), nullptr);
    EXPECT_EQ(
        GameLog(),
        "2026/01/02     03:04:05      GameCore::LoadModule---->LUMAREX_RETURN_MODULE_CRASH\r\n"
        "2026/01/02     03:04:05      "
        "GameCore::LoadModule---->LUMAREX_RETURN_MODULE_INITIAL_FAILD\r\n"
        "2026/01/02     03:04:05      ErrorModulePaintModule\r\n");

    auto quiet = std::make_unique<TestModule>(1004, journal_);
    quiet->SetNoLoad();
    EXPECT_EQ(core_->LoadModule(std::move(quiet), false, false), LUMAREX_RETURN_OK);
    EXPECT_EQ(Take(), Lines{}) << "no Load call";

    EXPECT_EQ(core_->UnloadModule(1234), LUMAREX_RETURN_MODULE_NOT_FOUND);
    EXPECT_EQ(core_->UnloadModule(1004), LUMAREX_RETURN_OK);
    EXPECT_EQ(Take(), (Lines{"unload 1004", "deleted 1004"}));
    Add(1005);
    Add(1001);
    Take();
    core_->UnloadAll();
    // Unloading follows the order of loading, 1002, 1005, 1001, and not the order of the ids.
    EXPECT_EQ(Take(), (Lines{"unload 1002", "deleted 1002", "unload 1005", "deleted 1005",
                             "unload 1001", "deleted 1001"}));
}

TEST_F(GameCoreTest, SendMessageAnswers) {
    TestModule* m = Add(LUMAREX_MODULE_OBJECT);
    EXPECT_TRUE(core_->SendMessage(0, 4242, 0, 0)) << "the core answers true for any type";
    EXPECT_TRUE(core_->SendMessage(LUMAREX_MODULE_OBJECT, 1020, 5, 6));
    // The answer comes from the module's own result, so anything it does not report as OK becomes
    // false. A module that is not loaded gives false too, as the last line checks.
    m->answer = 0;
    EXPECT_FALSE(core_->SendMessage(LUMAREX_MODULE_OBJECT, 1020, 5, 6));
    EXPECT_FALSE(core_->SendMessage(LUMAREX_MODULE_ERROR, LUMAREX_MSG_ERROR, 0, 0));
}

TEST_F(GameCoreTest, MessagesForMissingModulesWaitForThem) {
    core_->PostMessage(LUMAREX_MODULE_ERROR, LUMAREX_MSG_ERROR, 0, 0);
    core_->PostMessage(1234, 77, 8, 0);
    RunAt(1000);
    RunAt(2000);
    // Messages nobody can take stay in the core's queue from frame to frame and are not dropped.
    EXPECT_EQ(core_->QueuedMessages(), 2u);
    Add(1234);
    Take();
    RunAt(3000);
    EXPECT_EQ(Take(), (Lines{"tick 1234 at 3000", "msg 1234 77 8 0"}));
    // Only the message for 1234 has left; the one for the error module still waits.
    EXPECT_EQ(core_->QueuedMessages(), 1u);
}

TEST_F(GameCoreTest, SwitchedOffModuleCollectsThenDropsBeyondItsLimit) {
    TestModule* m = Add(LUMAREX_MODULE_INPUT);
    m->queueLimit = 20;
    uint32_t id = LUMAREX_MODULE_INPUT;
    // SendMessage is handled at once, so the module is off before the first message is posted.
    EXPECT_TRUE(core_->SendMessage(0, LUMAREX_MSG_DISABLE_TICK, MessageData(&id), 0));
    for (uint32_t i = 0; i < 20; ++i) {
        core_->PostMessage(LUMAREX_MODULE_INPUT, 1045, i, 0);
    }
    RunAt(1000);
    EXPECT_EQ(m->PendingMessages(), 20u) << "collected past the first ring of 16";
    core_->PostMessage(LUMAREX_MODULE_INPUT, 1045, 20, 0);
    RunAt(1100);
    // The limit is checked before new messages are collected: 20 waiting do not exceed 20, so the
    // next one is still taken in and makes 21.
    EXPECT_EQ(m->PendingMessages(), 21u);
    core_->PostMessage(LUMAREX_MODULE_INPUT, 1045, 21, 0);
    RunAt(1200);
    // Now 21 exceed 20, so all of them go, and message 21, collected after the drop, is the single
    // one left.
    EXPECT_EQ(m->PendingMessages(), 1u) << "21 waiting exceed the limit and are dropped";
    core_->PostMessage(0, LUMAREX_MSG_ENABLE_TICK, MessageData(&id), 0);
    RunAt(1300);  // the core message is handled after the modules
    Take();
    RunAt(1400);
    EXPECT_EQ(Take(), (Lines{"tick 1005 at 1400", "msg 1005 1045 21 0"}));
}

TEST_F(GameCoreTest, LoadAndUnloadThroughCoreMessages) {
    auto* m = new TestModule(1003, journal_);
    // The address travels as a plain number, so it is converted to BaseModule first, the type
    // under which the core holds its modules.
    core_->PostMessage(0, LUMAREX_MSG_LOAD_MODULE, MessageData(static_cast<BaseModule*>(m)), 0);
    RunAt(1000);
    ASSERT_EQ(core_->FindModule(1003), m);
    // Loading by message differs from the direct call, where ticking is a parameter: here the
    // module starts protected but not ticking.
    EXPECT_FALSE(m->GetFlags() & kModuleTicking) << "waits for the enable message";
    EXPECT_TRUE(m->GetFlags() & kModuleProtected);
    uint32_t id = 1003;
    Take();
    core_->PostMessage(0, LUMAREX_MSG_UNLOAD_MODULE, MessageData(&id), 0);
    RunAt(2000);
    EXPECT_EQ(Take(), (Lines{"unload 1003", "deleted 1003"}));
}

// Whatever a module unloads during its tick, every module still loaded gets
// its tick exactly once in that frame; the unloaded one is deleted after it.
TEST_F(GameCoreTest, UnloadDuringTheFrameSkipsNoModule) {
    struct Case {
        const char* what;
        uint32_t unloads;  // B (1002) unloads this id during its tick
        Lines ticks;
    };
    const Case cases[] = {
        {"an earlier module", 1001, {"tick 1001", "tick 1002", "tick 1003", "tick 1004"}},
        {"itself", 1002, {"tick 1001", "tick 1002", "tick 1003", "tick 1004"}},
        {"the next module", 1003, {"tick 1001", "tick 1002", "tick 1004"}},
        {"the last module", 1004, {"tick 1001", "tick 1002", "tick 1003"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with four fresh modules, so an unload in one case cannot affect the
        // next.
        core_->UnloadAll();
        for (uint32_t id = 1001; id <= 1004; ++id) {
            Add(id);
        }
        const uint32_t victim = c.unloads;
        // In the case where the module unloads itself, its Update goes on to drain messages after
        // this hook, so the core must not delete it until the frame is over.
        static_cast<TestModule*>(core_->FindModule(1002))->onUpdate = [victim](TestModule& m) {
            m.GetCore()->UnloadModule(victim);
        };
        Take();
        // Cases run at 1000, 2000, 3000 and 4000, so the time keeps rising on the shared clock.
        RunAt(1000 * int64_t(&c - cases + 1));
        Lines ticks;
        for (const std::string& line : Take()) {
            if (line.rfind("tick ", 0) == 0) {
                // The first 9 characters, such as "tick 1001", leave out the time, which differs
                // from case to case.
                ticks.push_back(line.substr(0, 9));
            } else if (line.rfind("deleted ", 0) == 0) {
                EXPECT_EQ(line, "deleted " + std::to_string(victim));
            }
        }
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(core_->FindModule(victim), nullptr);
    }
}

TEST_F(GameCoreTest, PropertiesAndDefaults) {
    // -1 is the answer for an integer property that is not set, which before Init includes number
    // 5.
    EXPECT_EQ(core_->GetIntProperty(5), -1);
    core_->Init(0);
    EXPECT_EQ(core_->GetIntProperty(1), -1);
    EXPECT_EQ(core_->GetIntProperty(5), 14);
    EXPECT_EQ(core_->GetIntProperty(11), 0xff0080);
    EXPECT_EQ(core_->GetIntProperty(17), 19840388);
    EXPECT_STREQ(core_->GetStringProperty(22), "ScrollBar_VertBack");
    EXPECT_STREQ(core_->GetStringProperty(31), "ScrollBar_HorzRightBtn");
    // A text that is not set gives a null pointer, not an empty string, so callers have to check
    // for it.
    EXPECT_EQ(core_->GetStringProperty(32), nullptr);
    core_->SetIntProperty(50007, 28);
    core_->SetIntProperty(5, 16);
    EXPECT_EQ(core_->GetIntProperty(50007), 28);
    EXPECT_EQ(core_->GetIntProperty(5), 16);
    std::string text = "牌桌";
    core_->SetStringProperty(40, text.c_str());
    text = "changed";
    EXPECT_STREQ(core_->GetStringProperty(40), "牌桌") << "a copy is kept";
}

TEST_F(GameCoreTest, RunLogLinesAreExact) {
    core_->Init(0);
    WriteRunLog("picture %s missing", "PlayerBoard");
    // One line holds at most 1023 bytes of text, so only that many of the 2000 letters are
    // expected below.
    WriteRunLog("%s", std::string(2000, 'x').c_str());
    // A cut at 1023 bytes that would halve a two-byte character drops it.
    WriteRunLog("%s", (std::string(1022, 'y') + "牌桌").c_str());
    const std::string prefix = "2026/01/02     03:04:05     ";
    const std::string start = prefix + "GameCore Start\r\n" + prefix + "LumarexVesion:1.000000\r\n";
    const std::string log = dir_.Read("GameRun.log");
    // Searching from position 0 backwards can only match at the very start, so this tests for a
    // prefix. It must hold before the text is cut by the prefix's length.
    ASSERT_EQ(log.rfind(start, 0), 0u);
    const std::string rest = log.substr(start.size());
    // The build line carries the engine's build date and time.
    EXPECT_TRUE(std::regex_match(
        rest.substr(0, rest.find('\n') + 1),
        std::regex(prefix + "LumarexLastBulid:<[A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}>,"
                            "<[0-9]{2}:[0-9]{2}:[0-9]{2}>\r\n")))
        << rest;
    EXPECT_EQ(rest.substr(rest.find('\n') + 1), prefix + "picture PlayerBoard missing\r\n" +
                                                    prefix + std::string(1023, 'x') + "\r\n" +
                                                    prefix + std::string(1022, 'y') + "\r\n");
    // A new start empties the file.
    core_->Init(0);
    EXPECT_EQ(dir_.Read("GameRun.log").rfind(start, 0), 0u);
    EXPECT_EQ(dir_.Read("GameRun.log").find("PlayerBoard"), std::string::npos);
}

TEST_F(GameCoreTest, ALoadedErrorSinkHearsTheReportsInsteadOfTheLog) {
    // The sink is loaded without ticking and still hears the reports, so these reach it directly
    // and do not wait for a tick.
    ASSERT_EQ(core_->LoadModule(std::make_unique<ErrorSink>(journal_), false, false),
              LUMAREX_RETURN_OK);
    Add(LUMAREX_MODULE_OBJECT);
    Take();
    EXPECT_EQ(core_->LoadModule(std::make_unique<TestModule>(LUMAREX_MODULE_OBJECT, journal_), true,
                                false),
              LUMAREX_RETURN_MODULE_CRASH);
    auto failing = std::make_unique<TestModule>(LUMAREX_MODULE_PAINT, journal_);
    failing->loadResult = 0;
    EXPECT_EQ(core_->LoadModule(std::move(failing), true, true),
              LUMAREX_RETURN_MODULE_INITIAL_FAILD);
    TestModule* bad = Add(LUMAREX_MODULE_INPUT, true, true, "InputModule");
    bad->onUpdate = [](TestModule&) { throw std::runtime_error("fault"); };
    // Three messages are needed to pass this limit. They are collected at 1100 and found to be
    // over it at 1200, where the drop is reported.
    bad->queueLimit = 2;
    SetAppMainWnd(42);  // the sink took the report: no message box either
    testing::internal::CaptureStderr();
    RunAt(1000);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(bad->GetFlags() & kModuleTicking);
    for (uint32_t i = 0; i < 3; ++i) {
        core_->PostMessage(LUMAREX_MODULE_INPUT, 1045, i, 0);
    }
    RunAt(1100);  // collected, not drained: the module no longer ticks
    RunAt(1200);  // three waiting exceed the limit of two
    EXPECT_EQ(bad->PendingMessages(), 0u);
    // Each report about a refused module comes before its deletion, so an address inside that
    // module is still good while the sink reads it.
    EXPECT_EQ(Take(), (Lines{"sink 1003 1002 0", "deleted 1002", "load 1003", "sink 1004 1003 0",
                             "deleted 1003", "load 1005", "tick 1002 at 1000", "tick 1005 at 1000",
                             "sink 1002 1005 0", "tick 1002 at 1100", "tick 1002 at 1200",
                             "sink 1005 1005 0"}));
    EXPECT_EQ(GameLog(), "") << "every report went to the sink";
}

TEST_F(GameCoreTest, CoreMessagesPostedDuringTheWalkAreHandledInTheSameFrame) {
    auto* late = new TestModule(LUMAREX_MODULE_MUSIC, journal_);
    // Static, because the message carries its address out of the hook and is handled only after
    // the hook has returned.
    static const uint32_t kMusic = LUMAREX_MODULE_MUSIC;
    // Load runs while the core is working through its own messages, so this post lengthens the
    // queue during the walk.
    late->onLoad = [](TestModule& m) {
        m.PostMessage(0, LUMAREX_MSG_ENABLE_TICK, MessageData(&kMusic), 0);
    };
    core_->PostMessage(0, LUMAREX_MSG_LOAD_MODULE, MessageData(static_cast<BaseModule*>(late)), 0);
    RunAt(1000);
    // An empty queue shows that the walk went on to the message added on the way and did not stop
    // at the length it started with.
    EXPECT_EQ(core_->QueuedMessages(), 0u);
    EXPECT_TRUE(late->GetFlags() & kModuleTicking) << "the enable message was reached";
    Take();
    RunAt(1011);
    EXPECT_EQ(Take(), Lines{"tick 1004 at 1011"});
}

// A host that sleeps between frames asks the core how long it may.
TEST_F(GameCoreTest, TheNextWorkIsTheSoonestModuleWorkItsIntervalAllows) {
    TestModule* objects = Add(LUMAREX_MODULE_OBJECT);
    TestModule* music = Add(LUMAREX_MODULE_MUSIC);
    music->SetTickInterval(100);
    // Its work is always due, yet it must not shorten any wait, because a module that does not
    // tick cannot do it.
    Add(LUMAREX_MODULE_INPUT, false)->work = [](TestModule&) { return 0u; };  // not ticking
    RunAt(1000);
    Take();
    clock_.counter = 1003;
    // A module that says nothing is ticked on its interval, as always.
    EXPECT_EQ(core_->MicrosToNextWork(), 8000);
    objects->work = [](TestModule&) { return std::nullopt; };
    // With no work for the object module, the music module counts: its interval allows 1101, which
    // is 98 ms away.
    EXPECT_EQ(core_->MicrosToNextWork(), 98000);
    music->work = [](TestModule&) { return 1500u; };
    // The work at 1500 lies after the interval's 1101, so the later time rules: 1500 - 1003 = 497
    // ms.
    EXPECT_EQ(core_->MicrosToNextWork(), 497000);
    // Work that is due already waits for the interval.
    music->work = [](TestModule&) { return 900u; };
    EXPECT_EQ(core_->MicrosToNextWork(), 98000);
    music->work = [](TestModule&) { return std::nullopt; };
    EXPECT_EQ(core_->MicrosToNextWork(), -1) << "nothing to do: sleep until woken";
    core_->PostMessage(LUMAREX_MODULE_CORE, LUMAREX_MSG_ENABLE_TICK, 0, 0);
    EXPECT_EQ(core_->MicrosToNextWork(), 0) << "a message for the core is handled at once";
    RunAt(1005);
    EXPECT_EQ(core_->MicrosToNextWork(), -1);
    // Across the clock's wrap the waits stay differences.
    objects->work = [](TestModule& m) { return m.GetLastTickTime() + 40; };
    RunAt((int64_t(1) << 32) - 5);
    clock_.counter = (int64_t(1) << 32) + 2;
    // The tick was at 4294967291, and 40 ms later wraps to 35. With the clock now at 2, that
    // leaves 33 ms.
    EXPECT_EQ(core_->MicrosToNextWork(), 33000);
}

TEST_F(GameCoreTest, WorkFromOutsideAFrameWakesASleepingHostOnce) {
    int wakes = 0;
    core_->SetWakeHandler([&wakes] { ++wakes; });
    TestModule* objects = Add(LUMAREX_MODULE_OBJECT);
    core_->PostMessage(LUMAREX_MODULE_OBJECT, 7, 0, 0);
    EXPECT_EQ(wakes, 0) << "awake: nothing to wake";
    core_->SetAsleep(true);
    // The first piece of work wakes the host and clears the sleeping mark, so the message posted
    // next finds it awake and does not wake it again.
    objects->NoteWork();
    core_->PostMessage(LUMAREX_MODULE_OBJECT, 8, 0, 0);
    EXPECT_EQ(wakes, 1);
    EXPECT_FALSE(core_->IsAsleep());
    // Inside a frame the host looks again when the frame ends.
    core_->SetAsleep(true);
    objects->onUpdate = [](TestModule& m) { m.PostMessage(LUMAREX_MODULE_OBJECT, 9, 0, 0); };
    RunAt(1000);
    // The host was marked asleep again, but a post from inside a tick must not call the handler.
    EXPECT_EQ(wakes, 1);
    objects->onUpdate = nullptr;
    RunAt(1020);
}

TEST_F(GameCoreTest, DeliverNowHandsOutTheMessagesWithoutTicking) {
    Add(LUMAREX_MODULE_OBJECT);
    Add(LUMAREX_MODULE_INPUT);
    RunAt(1000);
    Take();
    core_->PostMessage(LUMAREX_MODULE_OBJECT, 5, 6, 7);
    core_->PostMessage(LUMAREX_MODULE_INPUT, 8, 9, 10);
    clock_.counter = 1002;
    // Each module is offered delivery in walk order and gets its own messages, without a tick
    // line.
    core_->DeliverNow();
    EXPECT_EQ(Take(), (Lines{"deliver 1002", "msg 1002 5 6 7", "deliver 1005", "msg 1005 8 9 10"}));
    EXPECT_EQ(core_->QueuedMessages(), 0u);
    // 1011 is 11 ms after the real tick at 1000. Had the delivery at 1002 counted as a tick, only
    // 9 ms would have passed and neither module would run.
    RunAt(1011);
    EXPECT_EQ(Take(), (Lines{"tick 1002 at 1011", "tick 1005 at 1011"}))
        << "the ticks keep their times";
}

// Answers are milliseconds since the timer was made. The counter is used as long as it does not
// fall below the last answer; otherwise the tick count since the start replaces it.
TEST(MavTimer, FallsBackToTheTickCountWhenTheCounterRunsBackwards) {
    StepClock source;
    source.counter = 5000;
    source.tick = 0xFFFFFF00u;
    CMavTimer timer(source);
    source.counter = 5400;
    EXPECT_EQ(timer.NowMs(), 400u);
    source.counter = 5100;  // backwards
    source.tick = 0xFFFFFF00u + 250;
    // The counter now says 100, below the last answer of 400, so the 250 ms of the tick count are
    // used and become the new last answer.
    EXPECT_EQ(timer.NowMs(), 250u);
    source.counter = 5200;  // still below the last value: the tick count, wrapped
    source.tick = 0x10;
    // The counter's 200 is below 250. The tick count has wrapped, so the 255 up to its top and the
    // 16 after it are added, giving 271.
    EXPECT_EQ(timer.NowMs(), uint64_t(0xFFFFFFFFu - 0xFFFFFF00u) + 0x10);
    source.counter = 5000 + 300;  // reaches the last value again
    // The counter's 300 is above 271, so the timer goes back to it.
    EXPECT_EQ(timer.NowMs(), 300u);
}

}  // namespace
