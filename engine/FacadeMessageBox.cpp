// The facade's two boxes built on the widget library's dialog box: the
// message box sized to its text and the system details box.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "comm/BlockPool.h"
#include "engine/ClassSenior.h"
#include "engine/DialogBoxFactory.h"
#include "engine/LumarexGui.h"
#include "engine/ObjectModule.h"
#include "engine/PaintModule.h"
#include "engine/PlaneObject.h"
#include "engine/RunLog.h"

namespace Lumarex {
namespace {

// The widths tried are 200, 250 and so on up to 500, so a text is measured at seven widths at
// most.
constexpr int32_t kMinBoxWidth = 200;
constexpr int32_t kMaxBoxWidth = 500;
constexpr int32_t kBoxWidthStep = 50;
// The box's margins and button row above and below the text.
constexpr int32_t kBoxChrome = 70;

// Text past 127 bytes is cut. The values go through C varargs, so each must have exactly the type
// its format names, which is why callers cast to int or long.
std::string Format(const char* format, auto... values) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// The lines between line feeds; a text ending in a line feed has no empty
// line after it, two line feeds in a row give an empty one.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // "a\n\nb\n" gives "a", "" and "b": after the last line feed start equals the size and the
    // loop ends.
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Empty text still gives one empty line, so callers have at least one line to measure and
    // draw.
    if (lines.empty()) {
        lines.emplace_back();
    }
    return lines;
}

// Measures with the plane's current font and margins, so both must be set before the call. Each
// line is measured by itself at the given width and the heights are summed.
int32_t TextHeight(PlaneObject& plane, const std::vector<std::string>& lines, int32_t width) {
    int32_t height = 0;
    for (const std::string& line : lines) {
        height += plane.MeasureText(line.c_str(), width);
    }
    return height;
}

// A null box is the one sign of failure: a box handed back has a plane too, so callers test the
// box alone.
DialogBoxParts MakeBox(CClassSenior& owner, int32_t width, int32_t height, const GameEvent* ok,
                       const GameEvent* cancel, int32_t seconds) {
    const DialogBoxFactory factory = GetDialogBoxFactory();
    if (factory == nullptr) {
        WriteRunLog("no dialog box factory: box not shown");
        return {};
    }
    DialogBoxParts parts = factory(owner, width, height, ok, cancel, seconds);
    // A box without a plane has nowhere to draw, so it is deleted through its owner here rather
    // than left behind unshown.
    if (parts.box != nullptr && parts.plane == nullptr) {
        owner.DeleteObject(parts.box, false);
        return {};
    }
    return parts;
}

}  // namespace

// Answers what AnimFadeTo gave for the fade-in, or 0 when no box could be made.
int CClassSenior::MessageBox(const char* text, const GameEvent* okEvent,
                             const GameEvent* cancelEvent, int32_t countdownSeconds) {
    // Text can only be measured on an existing plane, so the box is made 10 by 10 first and gets
    // its real size once the text is measured.
    DialogBoxParts parts = MakeBox(*this, 10, 10, okEvent, cancelEvent, countdownSeconds);
    if (parts.box == nullptr) {
        return 0;
    }
    PlaneObject& plane = *parts.plane;
    // Property 8 colours the text, 9 the background and 10 the second border.
    plane.SetTextColour(uint32_t(GetIntProperty(8)), 1.0);
    // Font and margins come before the measuring, so that the height found is that of the text as
    // drawn.
    plane.SetFont(15, 400, "宋体");
    plane.SetTextMargins(10, 10);

    // Wider in steps until the box is no taller than wide, or at its widest.
    const std::vector<std::string> lines = SplitLines(text != nullptr ? text : "");
    // If the text is 230 high at width 200, h is 300 and the box widens; if it is then 180 high at
    // 250, h is 250 and the loop stops at 250 by 250. At width 500 a long text may leave the box
    // taller than wide.
    int32_t w = kMinBoxWidth;
    int32_t h = kBoxChrome + TextHeight(plane, lines, w);
    while (w < h && w < kMaxBoxWidth) {
        w += kBoxWidthStep;
        h = kBoxChrome + TextHeight(plane, lines, w);
    }
    plane.ResizeCanvas(w, h);
    plane.ScaleTo(w, h);
    plane.SetBackground(uint32_t(GetIntProperty(9)));
    plane.Clear();
    plane.DrawBorder(0, 2);
    plane.DrawBorder(uint32_t(GetIntProperty(10)), 1);
    // The lines advance by the same measure the height was summed from, so after the last one y is
    // h - 60, which leaves 60 for the button row.
    int32_t y = 10;
    for (const std::string& line : lines) {
        plane.DrawWrappedText(line.c_str(), y);
        y += plane.MeasureText(line.c_str(), w);
    }
    plane.Update();

    // The buttons in a row near the bottom, the countdown at the right edge.
    const double x = plane.GetX();
    // With h 250 the row lies 105 below the plane's Y.
    const double row = plane.GetY() + h / 2 - 20;
    PObject* ok = parts.okButton;
    PObject* cancel = parts.cancelButton;
    PlaneObject* countdown = parts.countdown;
    if (ok != nullptr && cancel == nullptr) {
        ok->MoveTo(x, row);
        if (countdown != nullptr) {
            countdown->MoveTo(plane.GetRight() - 10, row);
        }
    } else if (ok != nullptr) {
        // Positions count as centres: an 80 wide OK button goes to x - 50 and ends at x - 10, and
        // cancel starts at x + 10, leaving a gap of 20 whatever the widths.
        ok->MoveTo(x - ok->GetWidth() / 2 - 10, row);
        cancel->MoveTo(x + cancel->GetWidth() / 2 + 10, row);
        if (countdown != nullptr) {
            // Sits right above the OK button: with a button 30 high and a countdown 20 high it is
            // 25 above the row. It reads the button's position, so the button must be moved first.
            countdown->MoveTo(plane.GetRight() - 10,
                              ok->GetY() - ok->GetHeight() / 2 - countdown->GetHeight() / 2);
        }
    } else {
        // A lone cancel button takes the OK button's place, not the middle
        // of the text.
        if (cancel != nullptr) {
            cancel->MoveTo(x, row);
        }
        if (countdown != nullptr) {
            countdown->MoveTo(x + countdown->GetHeight() / 2, row);
        }
    }
    for (PObject* part : {ok, cancel, static_cast<PObject*>(countdown)}) {
        if (part != nullptr) {
            part->Update();
        }
    }

    CLumarexGui* box = parts.box;
    box->SetZ(100000.0);
    box->MoveTo(GetScreenWidth() / 2, GetScreenHeight() / 2);
    // Transparent before Show, so the box does not flash up at full alpha before the fade starts.
    box->SetAlpha(0);
    box->Show();
    box->Update();
    return int(uint32_t(AnimFadeTo(box, 0.1, 1.0, 0, nullptr)));
}

// The figures are read once and painted as text; nothing here refreshes them while the box is
// open.
void CClassSenior::ShowSystemDetails() {
    DialogBoxParts parts = MakeBox(*this, 300, 200, nullptr, nullptr, -1);
    if (parts.box == nullptr) {
        return;
    }
    PlaneObject& plane = *parts.plane;
    plane.SetBackground(0x8000);
    plane.Clear();
    plane.DrawBorder(0, 1);
    plane.SetTextColour(0xffffff, 1.0);
    plane.SetFont(15, 400, "宋体");
    ObjectModule* objects = GetObjectModule();
    PaintModule* paint = GetPaintModule();
    plane.DrawText(100, 0, "<size=20>系统详情");
    // A module that is not there counts as 0, so the box can be shown without it.
    plane.DrawText(10, 20, Format("实体:%d", objects ? int(objects->GetObjectCount()) : 0).c_str());
    plane.DrawText(10, 40,
                   Format("事件:%d", objects ? int(objects->CountActiveEvents()) : 0).c_str());
    plane.DrawText(10, 60, Format("内存申请:%ld Byte", long(CBlockPool::ReservedBytes())).c_str());
    plane.DrawText(10, 80, Format("内存使用:%ld Byte", long(CBlockPool::UsedBytes())).c_str());
    plane.DrawText(10, 100, Format("FPS:%.1f 帧", paint ? paint->GetFps() : 0.0).c_str());
    plane.Update();

    CLumarexGui* box = parts.box;
    box->MoveTo(GetScreenWidth() / 2, GetScreenHeight() / 2);
    box->SetAlpha(0);
    box->Show();
    box->Update();
    AnimFadeTo(box, 0.1, 1.0, 0, nullptr);
}

}  // namespace Lumarex
