// The object tree the engine's test channel answers: one line per object
// with its place, state, picture frame and name, between the view and "end".
#include "engine/ObjectTree.h"

#include <gtest/gtest.h>

#include "engine/ObjectModule.h"
#include "engine/PlaneObject.h"
#include "support/EngineHarness.h"

namespace {

using namespace Lumarex;
using testing_support::EngineHarness;

// Only text ended by a newline becomes a line: "a\nb" gives just "a". The count of 4 asserted
// below therefore also needs "end" to be followed by a newline.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

TEST(ObjectTree, OneLinePerObjectBetweenTheViewAndTheEnd) {
    EngineHarness engine(640, 480);
    PlaneObject* button = engine.Objects().CreatePlaneObject(80, 30, 0xFFFFFF, nullptr);
    button->SetName("按钮 开始");
    // The fractions show the rounding: 100.4 is reported as x 100 and 200.6 as y 201, so
    // coordinates go to the nearest integer and are not cut.
    button->MoveTo(100.4, 200.6);
    button->SetLayer(10000);
    button->Show();
    button->EnableInput(true);
    button->Update();
    PlaneObject* mark = engine.Objects().CreatePlaneObject(10, 10, 0xFFFFFF, nullptr);
    button->AddChild(mark, 0);
    // The child's line is expected to show x 50 y 60 exactly as set here, without the parent's
    // position added.
    mark->MoveTo(50, 60);
    mark->SetAlpha(0.5);
    mark->SetVisible(false);
    engine.Step();

    const auto lines = Lines(DescribeObjectTree(engine.Objects()));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "view 640 480");
    EXPECT_EQ(lines[3], "end");
    const std::string buttonId = std::to_string(button->GetId());
    // The id and z are read back from the button because the test does not choose them; the other
    // fields are literal. Parent 0 marks an object without a parent.
    EXPECT_EQ(lines[1], "object " + buttonId + " parent 0 type 3 layer 10000 z " +
                            std::to_string(int(button->GetZ())) +
                            " x 100 y 201 w 80 h 30 shown 1 visible 1 alpha 1 input 1 disabled 0 "
                            "frame 0 picture 00000000 name " +
                            // Names go out in UTF-8 (the literals here are GBK).
                            std::string(reinterpret_cast<const char*>(u8"按钮 开始")));
    EXPECT_NE(lines[2].find("parent " + buttonId + " "), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find(" x 50 y 60 w 10 h 10 "), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find(" visible 0 alpha 0.5 "), std::string::npos) << lines[2];
    // The mark was never given a name, and "-" fills the field so that it is not left blank.
    EXPECT_TRUE(lines[2].ends_with(" name -")) << lines[2];
}

TEST(ObjectTree, TheChannelAnswersTreeAndNothingElse) {
    EngineHarness engine(320, 200);
    EXPECT_TRUE(AnswerTestRequest(&engine.Objects(), "tree").starts_with("view 320 200\n"));
    // An unknown request and a missing object module get the same answer, and it still closes with
    // "end", so a reader waiting for that line stops.
    EXPECT_EQ(AnswerTestRequest(&engine.Objects(), "rm -rf /"), "unknown request\nend\n");
    EXPECT_EQ(AnswerTestRequest(nullptr, "tree"), "unknown request\nend\n");
}

}  // namespace
