#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "editor/model.h"
#include "editor/proof.h"
#include "game/types.h"
#include "present/editor_view.h"
#include "present/language.h"

// The level editor's screen without the window: what the mouse and the keys do to the layout and
// the view, the proof kept running on the layout as it is, and the picture of it all. The editor
// session (editor_session.h) hands it the window's events and ticks and carries out what it asks
// for: a save, a test play, the end.
namespace shell {

// Virtual-key codes the editor reads beside those of host.h.
constexpr uint16_t kKeyBackspace = 8;
constexpr uint16_t kKeyPageUp = 33;
constexpr uint16_t kKeyPageDown = 34;
constexpr uint16_t kKeyEnd = 35;
constexpr uint16_t kKeyHome = 36;
constexpr uint16_t kKeyDelete = 46;
constexpr uint16_t kKeyPlus = 107;
constexpr uint16_t kKeyMinus = 109;
constexpr uint16_t kKeyF1 = 112;
constexpr uint16_t kKeyF5 = 116;

// The width of a platform a click adds, and the grid the editor starts with (G switches it).
constexpr int32_t kEditorNewWidth = 80;
constexpr int32_t kEditorGrid = 10;
// How far the view moves: per tick while an arrow is held, per wheel notch, per Page key.
constexpr int32_t kEditorScrollPerTick = 12;
constexpr int32_t kEditorScrollPerNotch = 40;
constexpr int32_t kEditorScrollPerPage = 560;
// A press this close to an end of a platform (and inside it) takes that end; a press that moves
// farther than kEditorDragSlop before its release drags instead of clicking.
constexpr int32_t kEditorEndGrip = 6;
constexpr int32_t kEditorDragSlop = 4;
// A platform dragged this close to the left or right edge of the picture scrolls the view.
constexpr int32_t kEditorEdgeScroll = 24;

class EditorScreen {
 public:
  enum class Request : uint8_t { None, TestPlay, Save, Quit };

  // The layout as opened, the file a save writes (shown in the help and the notes), and whether
  // the layout came from a file (else the editor says it starts a new one).
  EditorScreen(const editor::Layout& layout, std::filesystem::path saveTo, bool opened);

  // The window's events, in surface pixels. A press on the world takes the platform under it
  // (its end near one: the width), or empty space: released where it was pressed it adds a
  // platform, moved it drags the view. The right button deletes the platform under it.
  void KeyDown(uint16_t key, bool ctrl);
  void MouseDown(int32_t x, int32_t y, bool secondary);
  void MouseUp(int32_t x, int32_t y, bool secondary);
  void MouseMove(int32_t x, int32_t y);
  void Wheel(int32_t notches);
  // One tick: `scroll` -1, 0 or 1 from the arrows held, then a slice of the proof, restarted
  // first when the layout changed.
  void Tick(int scroll);

  // What the screen asks of the session since the last call; None when nothing.
  Request TakeRequest();
  // The session's save: written or not. Written, the layout counts as saved.
  void Saved(bool written);
  void TestPlayFailed(std::string why);
  // The layout differs from the one opened or last saved (undone back to it, it is saved).
  bool Unsaved() const { return model_.Platforms() != saved_; }

  const editor::Model& Model() const { return model_; }
  const editor::Proof& Proof() const { return proof_; }
  int32_t ScrollX() const { return scroll_; }
  std::optional<int> Chosen() const { return chosen_; }
  bool NewSwinging() const { return newSwinging_; }
  const std::filesystem::path& SaveTo() const { return saveTo_; }

  // The screen as it is, its texts in `language`; it points into the screen, so it lives no
  // longer than the next change.
  present::EditorPicture Picture(present::Language language) const;

 private:
  enum class Drag : uint8_t { None, Pending, View, Move, LeftEnd, RightEnd };
  // What the note line says: the last refusal, save or other outcome.
  enum class Note : uint8_t {
    None,
    Opened,
    NewFile,
    Refused,
    Saved,
    SaveFailed,
    NothingToUndo,
    NothingToRedo,
    NothingChosen,
    TestPlayFailed,
  };

  game::TPoint World(int32_t x, int32_t y) const;
  void ScrollTo(int32_t scroll);
  // Notes an edit's outcome: a refusal with the platform it would have made, else clears both.
  void Took(const editor::EditResult& result, int slot, const game::PlatformSpan& wanted);
  void DragTo(game::TPoint world);
  void AddAt(game::TPoint world);
  void Delete(int slot);
  void DeleteChosen();
  void Widen(int32_t by);
  void Say(Note note) { note_ = note; }
  // A choice that no longer names a platform (after an undo, say) is dropped.
  void KeepChoiceValid();
  std::string NoteText(present::Language language) const;

  editor::Model model_;
  editor::Proof proof_;
  std::optional<uint64_t> provenRevision_;
  editor::Layout saved_;
  std::filesystem::path saveTo_;
  int32_t scroll_ = 0;
  game::TPoint pointer_{-1, -1};  // surface pixels; off the picture until the first move
  std::optional<int> chosen_;
  bool newSwinging_ = false;
  bool longHelp_ = false;
  Drag drag_ = Drag::None;
  game::TPoint pressedAt_;     // surface pixels
  int32_t pressedScroll_ = 0;  // the view when the press came
  game::TPoint grip_;          // where in the platform it was taken
  Note note_ = Note::None;
  editor::Refusal refusal_ = editor::Refusal::None;
  bool refusedSwinging_ = false;
  std::optional<game::TRect> refusedAt_;  // world
  std::string testPlayError_;
  Request request_ = Request::None;
};

}  // namespace shell
