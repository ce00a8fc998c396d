// The painters of the name table: each draws every frame of one picture.
#pragma once

#include <vector>

#include "tools/skingen/SkinTable.h"

namespace skingen {

using Frames = std::vector<Canvas>;

// The table and the window frame.
Frames PaintFelt(const PictureSpec& spec);         // seamless felt tile
Frames PaintTableHalo(const PictureSpec& spec);    // light in the middle of the table
Frames PaintTableCorner(const PictureSpec& spec);  // colour: 0 LT, 1 RT, 2 LB, 3 RB
Frames PaintTableEmblem(const PictureSpec& spec);  // the scene's centre piece
Frames PaintFrameBar(const PictureSpec& spec);     // colour: 0 top, 1 bottom, 2 left, 3 right
Frames PaintFrameOrnament(const PictureSpec& spec);
Frames PaintGameIcon(const PictureSpec& spec);
Frames PaintSplitter(const PictureSpec& spec);

// Cards.
Frames PaintCardFaces(const PictureSpec& spec);  // 54 frames: id mod 54
Frames PaintCardBack(const PictureSpec& spec);
Frames PaintCardMark(const PictureSpec& spec);   // the bottom-card mark
Frames PaintCardRanks(const PictureSpec& spec);  // frame rank - 1: the 2 ... the A, jokers

// Widgets.
Frames PaintButton(const PictureSpec& spec);       // 4 frames, caption text
Frames PaintBlankButton(const PictureSpec& spec);  // 4 frames, caption drawn by the program
Frames PaintCheckBox(const PictureSpec& spec);     // 2 frames
Frames PaintArrowButton(const PictureSpec& spec);  // frames; colour: 0 up 1 down 2 left 3 right
Frames PaintScrollTrack(const PictureSpec& spec);  // colour: 0 vertical, 1 horizontal
Frames PaintScrollThumb(const PictureSpec& spec);  // 3 frames; colour as the track
Frames PaintScrollGrip(const PictureSpec& spec);   // colour as the track
Frames PaintListRows(const PictureSpec& spec);     // frames of row backgrounds
Frames PaintDivider(const PictureSpec& spec);
Frames PaintProgress(const PictureSpec& spec);  // frame 0 track, 1 fill

// Boards and dialogs.
Frames PaintPanel(const PictureSpec& spec);         // a board, optional title text
Frames PaintColumnSlices(const PictureSpec& spec);  // a column board: top, middle, bottom
Frames PaintBar(const PictureSpec& spec);           // a bar background strip
Frames PaintChatPaper(
    const PictureSpec& spec);  // the chat box's paper; colour: 0 the top, 1 the rest
Frames PaintDialogSkin(const PictureSpec& spec);  // frame 0 nine-region skin, 1 content
// The dialog skin's border: the title band above the clear hole and the
// edge on its other three sides.
inline constexpr int kDialogTitleBand = 30;
inline constexpr int kDialogEdge = 6;
Frames PaintNameplate(const PictureSpec& spec);  // the player's board

// The notice and ask boxes.
// Frame 0 the border around a clear hole, 1 the parchment; colour: 0 the
// titled information box, 1 the slim notice box.
Frames PaintNoticeTemplate(const PictureSpec& spec);
inline constexpr int kNoticeTitleBand = 30;
inline constexpr int kNoticeSlimBand = 12;
inline constexpr int kNoticeEdge = 6;
Frames PaintHeadPlate(const PictureSpec& spec);    // behind a player's head picture
Frames PaintAmountFrame(const PictureSpec& spec);  // the safe box's frame round its amount
Frames PaintCloseButton(const PictureSpec& spec);  // 4 frames, round with a cross
// The hand-result box; text "title|heading@x|..." (headings centred at x).
Frames PaintResultBox(const PictureSpec& spec);
Frames PaintLightBoard(const PictureSpec& spec);  // a parchment board, optional title

// Glyphs and texts.
Frames PaintDigits(const PictureSpec& spec);  // one frame per character of text
Frames PaintWord(const PictureSpec& spec);    // one frame per character, cell-wide
Frames PaintLabel(const PictureSpec& spec);   // one frame with the text
Frames PaintPrompt(const PictureSpec& spec);  // a text on a soft plate, pulsing frames

// Marks, icons and animations.
Frames PaintIcon(const PictureSpec& spec);    // a round badge with a character
Frames PaintGrades(const PictureSpec& spec);  // rank badges, one frame per grade
Frames PaintShovel(const PictureSpec& spec);
Frames PaintBomb(const PictureSpec& spec);
Frames PaintRocket(const PictureSpec& spec);
Frames PaintFace(const PictureSpec& spec);  // a chat face; frames animate it
Frames PaintBanner(const PictureSpec& spec);
// A player's character: 135 x 270 the standing figure, any other size the
// head-and-shoulders badge; colour: the variant.
Frames PaintCharacter(const PictureSpec& spec);

// The replay player's board (ReplayPainters.cpp). A button's colour field
// names its symbol.
enum class ReplaySymbol : uint32_t { Play, Pause, Stop, Previous, Next, Open };
Frames PaintReplayBoard(const PictureSpec& spec);
Frames PaintReplayButton(const PictureSpec& spec);    // 4 frames
Frames PaintReplayProgress(const PictureSpec& spec);  // frame 0 track, 1 fill
Frames PaintReplayThumb(const PictureSpec& spec);

}  // namespace skingen
