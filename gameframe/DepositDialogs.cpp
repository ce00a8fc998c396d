/*
 * Runs the dialogs that move silver between a game and the safe box, and one that edits six preset
 * amounts. The two transfer dialogs share a base that builds the window, reads the amount and
 * keeps the recent amounts in an ini file. Their work is split over events: OK checks the amount,
 * a confirmation board or the key pad follows, and its answer comes back as another event that
 * makes the request. The chosen amount waits in amount_ meanwhile, which works because closing
 * only hides a dialog. The preset dialog sends no request; it only stores its values.
 */
#include "gameframe/DepositDialogs.h"

#include <algorithm>
#include <cstdio>

#include "comm/LittleEndian.h"
#include "gameframe/GameInputBar.h"
#include "gameframe/WynSafeBox.h"
#include "platform/Ini.h"
#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameWinApp.h"
#include "qoFrameNT/StatusText.h"
#include "widgets/GameCombobox.h"
#include "widgets/GameInputBox.h"
#include "widgets/NumKeyPad.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

namespace {

constexpr char kTemplate[] = "系统信息框模板";
constexpr char kButtonSkin[] = "系统通知框_按钮";
constexpr int32_t kTransferWidth = 260;
constexpr int32_t kTransferHeight = 190;
constexpr int32_t kSetWidth = 260;
constexpr int32_t kSetHeight = 270;
constexpr int32_t kSetBoxWidth = 90;
constexpr double kSetBoxAbove = 0.02;
constexpr int32_t kContentInset = 15;
constexpr int32_t kAmountBoxWidth = 100;
constexpr int32_t kButtonGap = 24;
constexpr uint32_t kRuleColour = 6594700;
constexpr size_t kMaxFields = 100;
constexpr size_t kIniValueBytes = 1024;
constexpr uint32_t kBoardOk = 48;
constexpr uint32_t kBoardOkCancel = 53;
constexpr uint32_t kNoPasswordCode = 60000;
constexpr uint32_t kGiftKeptCode = 60092;
constexpr size_t kCheckAnswerSize = 20;

std::string Decimal(int32_t value) {
    return std::to_string(value);
}

// The plane is the content area less the inset on each side, at least 1 by 1: a content width of
// 240 with inset 15 gives 210. It is linked to the dialog as a part and lies 0.01 above it, below
// the amount boxes at 0.02. Returns null if the plane cannot be made, which callers must allow
// for.
PlaneObject* MakeContentPlane(CQoStandDlg& dialog, int32_t inset) {
    const DlgRect content = dialog.GetContentRect();
    const int32_t w = std::max(1, content.Width() - 2 * inset);
    const int32_t h = std::max(1, content.Height() - 2 * inset);
    PlaneObject* plane = dialog.CreatePlane(w, h, kTransparent);
    if (plane == nullptr) {
        return nullptr;
    }
    plane->SetTextColour(0x000000, 1.0);
    plane->MoveTo(dialog.GetLeft() + content.left + inset + w / 2.0,
                  dialog.GetTop() + content.top + inset + h / 2.0);
    PlaceZ(*plane, dialog.GetZ() + 0.01);
    dialog.AddChild(plane, kLinkPart);
    return plane;
}

// "确定" and "取消" either side of the dialog's centre line.
void PlaceOkCancel(CQoStandDlg& dialog, uint32_t okCode, uint32_t cancelCode, double y) {
    CQoStandButton* ok = AddDialogButton(dialog, kButtonSkin, "确定", okCode);
    CQoStandButton* cancel = AddDialogButton(dialog, kButtonSkin, "取消", cancelCode);
    const double centre = dialog.GetX();
    if (ok != nullptr) {
        // MoveTo takes the centre, so half the gap and half the button's own width are added up: a
        // button 60 wide stands 12 + 30 = 42 px from the centre line.
        ok->MoveTo(centre - kButtonGap / 2.0 - ok->GetWidth() / 2, y);
        ok->Update();
    }
    if (cancel != nullptr) {
        cancel->MoveTo(centre + kButtonGap / 2.0 + cancel->GetWidth() / 2, y);
        cancel->Update();
    }
    // The close button sends the cancel code, so both ways out run the same handler.
    AddCloseButton(dialog, cancelCode);
}

}  // namespace

// Fields that read as 0 are dropped, yet they still count towards the limit of kMaxFields.
std::vector<int32_t> SplitRememberedAmounts(const std::string& value) {
    std::vector<int32_t> amounts;
    size_t start = 0;
    // start may equal the size: "100|250|" has size 8, and after the second bar start is 8, giving
    // one last empty field. The next start is 9 and ends the loop.
    for (size_t field = 0; field < kMaxFields && start <= value.size(); ++field) {
        size_t bar = value.find('|', start);
        if (bar == std::string::npos) {
            bar = value.size();
        }
        const int32_t amount = ReadAmountText(value.substr(start, bar - start));
        if (amount != 0) {
            amounts.push_back(amount);
        }
        start = bar + 1;
    }
    return amounts;
}

// Each amount is followed by a bar, the last one too: 100 and 250 become "100|250|", a form
// SplitRememberedAmounts reads back.
std::string JoinRememberedAmounts(const std::vector<int32_t>& amounts) {
    std::string value;
    for (int32_t amount : amounts) {
        value += Decimal(amount) + "|";
    }
    return value;
}

// ------------------------------------------------------------ transfers

void CDepositTransfer::Open(const std::string& gameName) {
    SetName(ObjectName());
    // Stored before DrawText runs, since the game name is part of the drawn text.
    gameName_ = gameName;
    Create(GetPicture(kTemplate, 0), GetPicture(kTemplate, 1), kTransferWidth, kTransferHeight);
    SetTitle(Title());
    // The content plane has to exist first: DrawText draws on it and CreateAmountBox measures from
    // it.
    BuildContent();
    DrawText();
    CreateAmountBox();
    CreateButtons();
}

void CDepositTransfer::BuildContent() {
    content_ = MakeContentPlane(*this, kContentInset);
}

// Needs a content plane; the DrawText overrides return early without one. Font and spacing are set
// on each call, so labels and the game name can be drawn in any order.
void CDepositTransfer::DrawLabel(int32_t x, int32_t y, const char* text) {
    content_->SetFont(12, 400, kDefaultFace);
    content_->SetTextSpacing(0, 4);
    content_->DrawText(x, y, text);
}

void CDepositTransfer::DrawGameName(int32_t x, int32_t y, int32_t size) {
    content_->SetFont(size, 800, kDefaultFace);
    content_->SetTextSpacing(1, 4);
    content_->DrawText(x, y, gameName_);
}

void CDepositTransfer::DrawRule(int32_t y) {
    // Lines are drawn in the text colour, so it is switched for the rule and restored for whatever
    // is drawn next.
    const uint32_t colour = content_->GetTextColour();
    content_->SetTextColour(kRuleColour, 1.0);
    content_->DrawLine(0, y, content_->GetCanvasWidth(), y);
    content_->SetTextColour(colour, 1.0);
}

// Makes the box with a drop-down list, centred on the given point. Linking it as a part ties it to
// the dialog; null means it could not be attached.
AmountField* CDepositTransfer::MakeAmountBox(double x, double y) {
    auto* box = new CGameCombobox();
    AddObject(box);
    if (!box->IsAttached()) {
        delete box;
        return nullptr;
    }
    box->SetWidth(kAmountBoxWidth);
    PlaceZ(*box, GetZ() + 0.02);
    box->MoveTo(x, y);
    box->Show();
    box->Update();
    AddChild(box, kLinkPart);
    return box;
}

void CDepositTransfer::CreateAmountBox() {
    if (content_ != nullptr) {
        int32_t x = 0;
        int32_t y = 0;
        AmountBoxCentre(content_->GetCanvasWidth(), content_->GetCanvasHeight(), x, y);
        // AmountBoxCentre answers relative to the content plane, so the plane's top-left corner is
        // added to get the position MoveTo expects.
        amountBox_ = MakeAmountBox(content_->GetLeft() + x, content_->GetTop() + y);
        if (amountBox_ != nullptr) {
            amountBox_->SetAmountMaxLength(kAmountMaxLength);
        }
    }
    // Loaded even if no box could be made, so that RememberAmount extends the stored list instead
    // of overwriting it with a single entry.
    LoadQuickAmounts();
    FillAmountBox();
}

void CDepositTransfer::CreateButtons() {
    const DlgRect content = GetContentRect();
    // The buttons' centre lies at seven eighths of the content height, less 2 px: a content height
    // of 160 gives 140 - 2 = 138.
    PlaceOkCancel(*this, OkCode(), CancelCode(),
                  GetTop() + content.top + 7.0 * content.Height() / 8 - 2);
}

// The dialog is hidden, not destroyed: amount_ and the amount box must outlive this call, because
// a confirmation or a password may still come back to it.
void CDepositTransfer::Close() {
    Hide();
    Update();
}

void CDepositTransfer::LoadQuickAmounts() {
    CGameWinApp* app = GetGameWinApp();
    amounts_.clear();
    if (app == nullptr) {
        return;
    }
    std::string value = plat::IniReadText("DEPOSIT", IniKey(), "", app->GetGameIniFile());
    if (value.size() > kIniValueBytes - 1) {
        value.resize(kIniValueBytes - 1);
    }
    amounts_ = SplitRememberedAmounts(value);
    // Only the newest six are remembered, however many the file lists.
    if (amounts_.size() > kRememberedAmounts) {
        // The list runs from oldest to newest, so the surplus is cut from the front: of nine
        // amounts the first three go.
        amounts_.erase(amounts_.begin(), amounts_.end() - long(kRememberedAmounts));
    }
}

void CDepositTransfer::FillAmountBox() {
    if (amountBox_ == nullptr) {
        return;
    }
    for (int32_t amount : amounts_) {
        amountBox_->AddAmountItem(Decimal(amount));
    }
}

// Called only after a transfer succeeded, with an amount TakeAmount found positive. An amount
// already in the list keeps its place and nothing is written; otherwise the oldest entry makes
// room in a full list, and the whole list is saved at once.
void CDepositTransfer::RememberAmount(int32_t amount) {
    if (std::find(amounts_.begin(), amounts_.end(), amount) != amounts_.end()) {
        return;
    }
    if (amounts_.size() >= kRememberedAmounts) {
        amounts_.erase(amounts_.begin());
    }
    amounts_.push_back(amount);
    if (amountBox_ != nullptr) {
        amountBox_->AddAmountItem(Decimal(amount));
    }
    if (CGameWinApp* app = GetGameWinApp()) {
        plat::IniWriteString("DEPOSIT", IniKey(), JoinRememberedAmounts(amounts_).c_str(),
                             app->GetGameIniFile());
    }
}

// A missing box reads as 0, which TakeAmount refuses like an empty amount.
int32_t CDepositTransfer::ReadAmount() {
    return amountBox_ != nullptr ? ReadAmountText(amountBox_->GetAmountText()) : 0;
}

// Stores the amount for the later steps, which use amount_ and do not read the box again. Zero and
// negative amounts are refused with a message, and the caller must then stop.
bool CDepositTransfer::TakeAmount() {
    amount_ = ReadAmount();
    if (amount_ <= 0) {
        ShowBoard("请输入银子数额。", 0, kBoardOk);
        return false;
    }
    return true;
}

void CDepositTransfer::ShowBoard(const std::string& text, uint32_t okCode, uint32_t style) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return;
    }
    // A nonzero okCode is sent back to this dialog when the board is accepted, and that drives the
    // next step. With 0 the board only informs. The other event is always empty, so declining a
    // board starts nothing.
    const GameEvent ok = okCode != 0 ? MakeGameEvent(GetId(), okCode) : GameEvent();
    app->ShowConfirmBox(text, ok, GameEvent(), 10, style, "qof打牌");
}

void CDepositTransfer::RefreshSafeBox() {
    // The safe box is a separate object found by name, and its handler is called directly; if it
    // is not there, nothing is refreshed.
    if (PObject* box = FindObjectByName(kSafeBoxName)) {
        GameEvent refresh = MakeGameEvent(box->GetId(), SAFEBOX_CMD_REFRESH);
        box->OnEvent(&refresh);
    }
}

int CDepositTransfer::OnEvent(GameEvent* event) {
    // This code comes from the board that reports success, so the safe box closes only once the
    // user has accepted that message.
    if (event != nullptr && event->code == SAFEBOX_CMD_DONE) {
        if (PObject* box = FindObjectByName(kSafeBoxName)) {
            GameEvent close = MakeGameEvent(box->GetId(), SAFEBOX_CMD_CLOSE);
            box->OnEvent(&close);
        }
    } else if (event != nullptr && event->code == CancelCode()) {
        Close();
    }
    // Handled events are passed on as well, so the standard dialog sees every event.
    return CQoStandDlg::OnEvent(event);
}

// ----------------------------------------------------------------- save

uint32_t CSaveDeposit::OkCode() const {
    return SAFEBOX_CMD_SAVE_OK;
}

uint32_t CSaveDeposit::CancelCode() const {
    return SAFEBOX_CMD_SAVE_CANCEL;
}

void CSaveDeposit::AmountBoxCentre(int32_t width, int32_t, int32_t& x, int32_t& y) const {
    x = 80;
    // The height follows from the plane's width: a width of 210 gives 420 / 6 - 3 = 67.
    y = 2 * width / 6 - 3;
}

void CSaveDeposit::DrawText() {
    PlaneObject* plane = GetContentPlane();
    if (plane == nullptr) {
        return;
    }
    const int32_t H = plane->GetCanvasHeight();
    plane->Clear();
    DrawLabel(0, H / 7, "从");
    DrawLabel(0, 2 * H / 5 + 5, "划出");
    DrawLabel(135, 2 * H / 5 + 5, "两存入保险箱");
    // The name is raised 6 px against its label because its font is 20 and the label's is 12.
    DrawGameName(25, H / 7 - 6, 20);
    DrawRule(4 * H / 6 + 15);
    plane->Update();
}

// First half of saving: nothing is moved yet. The dialog hides while the board asks, and accepting
// it brings SAFEBOX_CMD_SAVE_CONFIRMED, which runs DoSave with the amount stored here.
void CSaveDeposit::OnConfirm() {
    if (!TakeAmount()) {
        return;
    }
    char text[256];
    // snprintf cuts the text to the buffer, so a very long game name shortens the question but
    // cannot overrun it.
    std::snprintf(text, sizeof text, "确定要从【%s】划出【%d两】银子到保险箱?", gameName_.c_str(),
                  amount_);
    ShowBoard(text, SAFEBOX_CMD_SAVE_CONFIRMED, kBoardOkCancel);
    Close();
}

void CSaveDeposit::DoSave() {
    CGameWinApp* app = GetGameWinApp();
    CGameConnect* connect = app != nullptr ? app->GetGameConnect() : nullptr;
    if (connect == nullptr) {
        return;
    }
    std::string text;
    uint32_t code = 0;
    // A copy is handed over because the connection may change it; amount_ keeps what the user
    // asked for and is what gets remembered.
    int32_t amount = amount_;
    bool ok = false;
    {
        CStatusText status(*app, "正在存银子，请您稍候......");
        ok = connect->SaveDeposit(text, amount, code);
    }
    if (ok) {
        RefreshSafeBox();
        RememberAmount(amount_);
        ShowBoard("银子已经存入保险箱！", SAFEBOX_CMD_DONE, kBoardOk);
        return;
    }
    ShowBoard(text, 0, kBoardOk);
    // The connection answers what may still be moved.
    if (code == kGiftKeptCode && GetAmountBox() != nullptr) {
        GetAmountBox()->SetAmountText(Decimal(amount));
    }
}

// Only the two steps of saving are handled here; the base class deals with cancelling and with the
// end of a successful transfer.
int CSaveDeposit::OnEvent(GameEvent* event) {
    if (event != nullptr && event->code == SAFEBOX_CMD_SAVE_OK) {
        OnConfirm();
    } else if (event != nullptr && event->code == SAFEBOX_CMD_SAVE_CONFIRMED) {
        DoSave();
    }
    return CDepositTransfer::OnEvent(event);
}

// ----------------------------------------------------------------- take

uint32_t CTakeDeposit::OkCode() const {
    return SAFEBOX_CMD_TAKE_OK;
}

uint32_t CTakeDeposit::CancelCode() const {
    return SAFEBOX_CMD_TAKE_CANCEL;
}

// Here the box stands in the upper line of text, between the label and the unit: a plane 210 wide
// gives y = 30 - 5 = 25.
void CTakeDeposit::AmountBoxCentre(int32_t width, int32_t, int32_t& x, int32_t& y) const {
    x = 145;
    y = width / 7 - 5;
}

void CTakeDeposit::DrawText() {
    PlaneObject* plane = GetContentPlane();
    if (plane == nullptr) {
        return;
    }
    const int32_t W = plane->GetCanvasWidth();
    const int32_t H = plane->GetCanvasHeight();
    plane->Clear();
    DrawLabel(0, H / 7, "从保险箱中取出");
    DrawLabel(W - 26, H / 7, "两");
    DrawLabel(0, 2 * H / 5 + 5, "到");
    DrawGameName(30, 2 * H / 5 - 1, 20);
    DrawRule(4 * H / 6 + 15);
    plane->Update();
}

// First half of taking, with three outcomes. With a protection password the dialog hides and the
// key pad takes over; DoTake then waits for SAFEBOX_CMD_PASSWORD_READY. Without one, the silver is
// taken at once. Any other answer is shown as a message and the dialog stays open.
void CTakeDeposit::CheckPassword() {
    if (!TakeAmount()) {
        return;
    }
    CGameWinApp* app = GetGameWinApp();
    CGameConnect* connect = app != nullptr ? app->GetGameConnect() : nullptr;
    if (connect == nullptr) {
        return;
    }
    uint8_t answer[kCheckAnswerSize] = {};
    std::string text;
    uint32_t code = 0;
    bool protectedBox = false;
    {
        CStatusText status(*app, "正在查询保护密码，请稍等......");
        protectedBox = connect->SendRequest200043(text, answer, code);
    }
    if (protectedBox) {
        Close();
        if (auto* bar = dynamic_cast<CGameInputBar*>(FindObjectByName(kInputBarName))) {
            // The key pad is given the number held in bytes 4 to 7 of the answer, low byte first,
            // and is told that it works for this dialog.
            bar->ShowNumKeyPad(true, ReadI32Le(answer + 4), kKeyPadForTakeDialog);
        }
        return;
    }
    // Only a safe box without a protection password is taken from at once.
    if (code == kNoPasswordCode) {
        DoTake();
        Close();
        return;
    }
    ShowBoard(text, 0, kBoardOk);
}

// Reached straight from CheckPassword or after the key pad, and relies on amount_ having been set
// by CheckPassword in both cases.
void CTakeDeposit::DoTake() {
    CGameWinApp* app = GetGameWinApp();
    CGameConnect* connect = app != nullptr ? app->GetGameConnect() : nullptr;
    if (connect == nullptr) {
        return;
    }
    auto* bar = dynamic_cast<CGameInputBar*>(FindObjectByName(kInputBarName));
    // The number comes from the input bar that showed the key pad; without a bar, 0 is sent.
    const int32_t number = bar != nullptr ? bar->GetPasswordNumber() : 0;
    std::string text;
    bool ok = false;
    {
        CStatusText status(*app, "正在取银子，请您稍等......");
        ok = connect->TakeDeposit(text, amount_, number);
    }
    // A failure leaves the remembered amounts and the safe box's display as they were.
    if (!ok) {
        ShowBoard(text, 0, kBoardOk);
        return;
    }
    RememberAmount(amount_);
    RefreshSafeBox();
    ShowBoard("银子已经成功划入 " + gameName_, SAFEBOX_CMD_DONE, kBoardOk);
}

int CTakeDeposit::OnEvent(GameEvent* event) {
    if (event != nullptr && event->code == SAFEBOX_CMD_TAKE_OK) {
        CheckPassword();
    } else if (event != nullptr && event->code == SAFEBOX_CMD_PASSWORD_READY) {
        DoTake();
    }
    return CDepositTransfer::OnEvent(event);
}

// ------------------------------------------------------------ quick set

void CSetDeposit::Open() {
    SetName("SetDepositDlg");
    Create(GetPicture(kTemplate, 0), GetPicture(kTemplate, 1), kSetWidth, kSetHeight);
    SetTitle("快速设银");
    BuildContent();
    DrawText();
    // The boxes start empty; SetValues fills them and so has to be called after Open for its
    // amounts to be seen.
    CreateAmountBoxes();
    CreateButtons();
}

void CSetDeposit::BuildContent() {
    content_ = MakeContentPlane(*this, kContentInset);
}

void CSetDeposit::DrawText() {
    if (content_ == nullptr) {
        return;
    }
    const int32_t W = content_->GetCanvasWidth();
    const int32_t H = content_->GetCanvasHeight();
    content_->Clear();
    content_->SetFont(12, 400, kDefaultFace);
    content_->SetTextSpacing(0, 4);
    content_->SetTextMargins(0, 0);
    content_->DrawWrappedText("你可以直接把游戏当前银子设置为下面六个设定值中的一个。", 0);
    for (int32_t k = 1; k <= 6; ++k) {
        // Rows are 25 px apart, from 40 for the first to 165 for the sixth. CreateAmountBoxes
        // repeats this arithmetic counting from 0, so a change here must be made there too.
        const int32_t y = 40 + 25 * (k - 1);
        char label[8];
        std::snprintf(label, sizeof label, "%d.", k);
        content_->DrawText(40, y, label);
        content_->DrawText(165, y, "两");
    }
    content_->SetTextColour(kRuleColour, 1.0);
    content_->DrawLine(0, 5 * H / 6 + 5, W, 5 * H / 6 + 5);
    content_->SetTextColour(0x000000, 1.0);
    content_->Update();
}

// Makes a plain input box, as the presets have no list of recent amounts to offer.
AmountField* CSetDeposit::MakeAmountBox(double x, double y) {
    auto* box = new CGameInputBox();
    AddObject(box);
    if (!box->IsAttached()) {
        delete box;
        return nullptr;
    }
    box->MoveTo(x, y);
    box->SetWidth(kSetBoxWidth);
    PlaceZ(*box, GetZ() + kSetBoxAbove);
    box->Show();
    box->Update();
    AddChild(box, kLinkPart);
    return box;
}

void CSetDeposit::CreateAmountBoxes() {
    if (content_ == nullptr) {
        return;
    }
    for (size_t k = 0; k < boxes_.size(); ++k) {
        const int32_t y = 40 + 25 * int32_t(k);
        // The rows' y is the top of the text while MoveTo takes a centre, hence the extra 7 px:
        // the first box is centred at 47, the sixth at 172.
        boxes_[k] = MakeAmountBox(content_->GetLeft() + 110, content_->GetTop() + y + 7);
        if (boxes_[k] != nullptr) {
            boxes_[k]->SetAmountMaxLength(kAmountMaxLength);
        }
    }
}

void CSetDeposit::CreateButtons() {
    const DlgRect content = GetContentRect();
    PlaceOkCancel(*this, SAFEBOX_CMD_SET_OK, SAFEBOX_CMD_SET_CANCEL,
                  GetTop() + content.top + 9.0 * content.Height() / 10 + 2);
}

// All six values are kept even where a box is missing, so values_ can be set without any box to
// show it.
void CSetDeposit::SetValues(const std::array<int32_t, 6>& amounts) {
    values_ = amounts;
    for (size_t k = 0; k < boxes_.size(); ++k) {
        if (boxes_[k] != nullptr) {
            boxes_[k]->SetAmountText(Decimal(values_[k]));
        }
    }
}

void CSetDeposit::SaveValues() {
    CGameWinApp* app = GetGameWinApp();
    for (size_t k = 0; k < boxes_.size(); ++k) {
        // A missing box leaves both its value and its file entry unchanged.
        if (boxes_[k] == nullptr) {
            continue;
        }
        values_[k] = ReadAmountText(boxes_[k]->GetAmountText());
        if (app != nullptr) {
            // Keys count from 0 while the labels count from 1: the row marked "1." is stored as
            // Fix0, the row marked "6." as Fix5. Without an app object the values change in memory
            // only.
            plat::IniWriteString("FIXDEPOSIT", ("Fix" + std::to_string(k)).c_str(),
                                 Decimal(values_[k]).c_str(), app->GetUserDataFile());
        }
    }
    Close();
}

// Hides without touching values_ or the boxes, so text typed before cancelling stays in them until
// SetValues replaces it.
void CSetDeposit::Close() {
    Hide();
    Update();
}

int CSetDeposit::OnEvent(GameEvent* event) {
    if (event != nullptr && event->code == SAFEBOX_CMD_SET_OK) {
        SaveValues();
    } else if (event != nullptr && event->code == SAFEBOX_CMD_SET_CANCEL) {
        Close();
    }
    return CQoStandDlg::OnEvent(event);
}

}  // namespace Lumarex
