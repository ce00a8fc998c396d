// A window host for the frame's tests: a work area and a window rectangle
// the test sets, every operation recorded in order, moves applied to the
// rectangle as a window manager would, the pointer where the test puts it.
#pragma once

#include <string>
#include <vector>

#include "platform/FrameWindowHost.h"

namespace testing_support {

class FakeFrameHost : public plat::FrameWindowHost {
public:
    FakeFrameHost(plat::DisplayRect workArea, plat::DisplayRect window)
        : workArea_(workArea), window_(window) {}

    plat::DisplayRect WorkArea() const override { return workArea_; }
    plat::DisplayRect WindowRect() const override { return window_; }
    void SetWindowRect(const plat::DisplayRect& rect) override {
        calls.push_back("move " + std::to_string(rect.left) + "," + std::to_string(rect.top) + " " +
                        std::to_string(rect.Width()) + "x" + std::to_string(rect.Height()));
        if (!rect.Empty()) {
            window_ = rect;
            minimised = false;
        }
    }
    void Minimize() override {
        calls.push_back("minimise");
        minimised = true;
    }
    void Raise() override { calls.push_back("raise"); }
    void Flash(bool on) override { calls.push_back(on ? "flash" : "flash off"); }
    bool HasFocus() const override { return focused; }
    plat::DisplayPoint PointerPosition() const override { return pointer; }
    bool RequestClose() override {
        calls.push_back("close");
        return true;
    }

    plat::DisplayRect workArea_;
    plat::DisplayRect window_;
    plat::DisplayPoint pointer;
    bool focused = true;
    bool minimised = false;
    std::vector<std::string> calls;
};

}  // namespace testing_support
