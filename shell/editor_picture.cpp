/*
 * Builds what the editor shows from the state its screen keeps, and changes nothing in doing so.
 * Picture copies the plain values, points at the platforms and the proven route where they lie,
 * and words the status line, help and note in the language it is given. The note is kept as a code
 * and worded by NoteText, which passes refusals on to RefusalText. Because the words are made on
 * each call, a picture has to be built again after a change.
 */
#include <string>

#include "game/game_state.h"
#include "platform/os/files.h"
#include "present/text_catalogue.h"
#include "shell/editor_screen.h"

// The editor's picture: what the screen holds, put into the words of the player's language.
namespace shell {
namespace {

using present::Language;
using present::Text;

// One slot in each started group of five counts as swinging: 20 slots give (20 + 4) / 5 = 4
// swinging and 16 fixed, 21 give 5 and 16. Here the two numbers are only told to the player, so
// they have to agree with the slots the game really swings.
constexpr int kFixedSlots = game::kPlatformSlots - (game::kPlatformSlots + 4) / 5;
constexpr int kSwingingSlots = game::kPlatformSlots - kFixedSlots;

// Searching leaves the switch by its break, so a value outside the enum also reads as undecided
// and not as a proof.
present::EditorPicture::Verdict VerdictOf(editor::Proof::Verdict verdict) {
  switch (verdict) {
    case editor::Proof::Verdict::Finishable:
      return present::EditorPicture::Verdict::Finishable;
    case editor::Proof::Verdict::Unfinishable:
      return present::EditorPicture::Verdict::Unfinishable;
    case editor::Proof::Verdict::Searching:
      break;
  }
  return present::EditorPicture::Verdict::Searching;
}

// Falls back to searching just as VerdictOf does, which keeps the words of the status line in step
// with the verdict in the picture.
Text VerdictText(editor::Proof::Verdict verdict) {
  switch (verdict) {
    case editor::Proof::Verdict::Finishable:
      return Text::EditorFinishable;
    case editor::Proof::Verdict::Unfinishable:
      return Text::EditorUnfinishable;
    case editor::Proof::Verdict::Searching:
      break;
  }
  return Text::EditorSearching;
}

// `swinging` matters to NoFreeSlot alone, where each kind has its own sentence and count. The
// limits are put in from the constants, so the sentences follow when one changes. None gives an
// empty text.
std::string RefusalText(Language language, editor::Refusal refusal, bool swinging) {
  using editor::Refusal;
  switch (refusal) {
    case Refusal::None:
      return {};
    case Refusal::NoSuchPlatform:
      return std::string(present::Say(language, Text::EditorRefusedNoSuchPlatform));
    case Refusal::NoFreeSlot:
      return swinging ? present::Say(language, Text::EditorRefusedNoSwingingSlot,
                                     {std::to_string(kSwingingSlots)})
                      : present::Say(language, Text::EditorRefusedNoFixedSlot,
                                     {std::to_string(kFixedSlots)});
    case Refusal::OutsideWorld:
      return present::Say(language, Text::EditorRefusedOutsideWorld,
                          {std::to_string(game::kWorldWidth)});
    case Refusal::OutsidePicture:
      return present::Say(language, Text::EditorRefusedOutsidePicture,
                          {std::to_string(game::kScreenHeight)});
    case Refusal::TooNarrow:
      return present::Say(language, Text::EditorRefusedTooNarrow,
                          {std::to_string(editor::kMinWidth)});
    case Refusal::OnPad:
      return std::string(present::Say(language, Text::EditorRefusedOnPad));
  }
  return {};
}

// Shown in this order. The line about saving is not among them, as it needs the file's name;
// Picture adds it last.
constexpr Text kLongHelp[] = {Text::EditorHelpAdd,    Text::EditorHelpDrag,  Text::EditorHelpScroll,
                              Text::EditorHelpDelete, Text::EditorHelpWidth, Text::EditorHelpKind,
                              Text::EditorHelpUndo,   Text::EditorHelpPlay};

}  // namespace

std::string EditorScreen::NoteText(Language language) const {
  const std::string file = platform::Utf8(saveTo_);
  switch (note_) {
    case Note::None:
      return {};
    case Note::Opened:
      return present::Say(language, Text::EditorOpened, {file});
    case Note::NewFile:
      return present::Say(language, Text::EditorNewFile, {file});
    case Note::Refused:
      // Uses the kind stored when the edit was refused, so switching the kind for new platforms
      // afterwards does not reword the note.
      return RefusalText(language, refusal_, refusedSwinging_);
    case Note::Saved:
      return present::Say(language, Text::EditorSaved, {file});
    case Note::SaveFailed:
      return present::Say(language, Text::EditorSaveFailed, {file});
    case Note::NothingToUndo:
      return std::string(present::Say(language, Text::EditorNothingToUndo));
    case Note::NothingToRedo:
      return std::string(present::Say(language, Text::EditorNothingToRedo));
    case Note::NothingChosen:
      return std::string(present::Say(language, Text::EditorNothingChosen));
    case Note::TestPlayFailed:
      // The reason is put in as it was handed over, in whatever language it came.
      return present::Say(language, Text::EditorTestPlayFailed, {testPlayError_});
  }
  return {};
}

present::EditorPicture EditorScreen::Picture(Language language) const {
  present::EditorPicture picture;
  picture.platforms = &model_.Platforms();
  picture.scrollX = scroll_;
  picture.chosen = chosen_;
  // The status bar's rows are left out at the top and the screen's height and width are exclusive.
  // The pointer starts at -1, -1, so until the mouse first moves nothing is hovered and no
  // position is shown.
  const bool onWorld = pointer_.y >= present::kEditorStatusBottom &&
                       pointer_.y < game::kScreenHeight && pointer_.x >= 0 &&
                       pointer_.x < game::kScreenWidth;
  const game::TPoint world = World(pointer_.x, pointer_.y);
  if (onWorld) {
    picture.hovered = model_.SlotAt(world);
  }
  picture.refused = refusedAt_;
  picture.grid = model_.Grid();
  picture.verdict = VerdictOf(proof_.Result());
  picture.route = &proof_.Route();
  picture.unreachable = proof_.FirstUnreachable();

  const auto say = [language](Text text) { return std::string(present::Say(language, text)); };
  // Every part but the verdict brings the separator that follows it. The verdict ends the line, so
  // the unsaved mark after it has to bring its own in front.
  std::string status;
  if (onWorld) {
    status += present::Say(language, Text::EditorPointer,
                           {std::to_string(world.x), std::to_string(world.y)}) +
              " · ";
  }
  status += present::Say(language, Text::EditorCount, {std::to_string(model_.Count())}) + " · ";
  // The parentheses give both choices the separator; without them it would be joined to the
  // grid-off text alone.
  status += (model_.Grid() > 0
                 ? present::Say(language, Text::EditorGridOn, {std::to_string(model_.Grid())})
                 : say(Text::EditorGridOff)) +
            " · ";
  status += say(newSwinging_ ? Text::EditorNewSwinging : Text::EditorNewFixed) + " · ";
  status += say(VerdictText(proof_.Result()));
  if (Unsaved()) {
    status += " · " + say(Text::EditorUnsaved);
  }
  picture.status = status;
  picture.help = say(Text::EditorHelpLine);
  picture.note = NoteText(language);
  if (longHelp_) {
    for (const Text text : kLongHelp) {
      picture.longHelp.push_back(say(text));
    }
    picture.longHelp.push_back(
        present::Say(language, Text::EditorHelpSave, {platform::Utf8(saveTo_)}));
  }
  return picture;
}

}  // namespace shell
