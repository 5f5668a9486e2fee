/*
 * Runs a helper thread that asks for message boxes and checks that the thread which owns the
 * window shows them. Begin starts the helper, whose box calls wait until the owner calls Finish;
 * Finish shows the boxes on the target in order, waits for the helper and rethrows what it threw.
 * The target must be set before Finish shows anything, but may come after Begin. Abandoning the
 * helper or destroying the dialogs releases a waiting box without showing it.
 */
#include "shell/thread_dialogs.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Notes each box with whether it was shown on the thread that made it.
class Boxes final : public game::Dialogs {
 public:
  // Taken when the object is built, so it must be built on the thread that is to show the boxes.
  std::thread::id owner = std::this_thread::get_id();
  std::vector<std::string> shown;
  void ShowMessage(std::string_view text) override { Note("message ", text); }
  void ShowInformation(std::string_view text) override { Note("information ", text); }

 private:
  void Note(const char* kind, std::string_view text) {
    // The suffix makes a box from the wrong thread differ from the expected text, so the ordinary
    // comparisons catch it.
    shown.push_back(kind + std::string(text) +
                    (std::this_thread::get_id() == owner ? "" : " (wrong thread)"));
  }
};

TEST(ThreadDialogs, BoxesOfTheHelperAreShownOnTheOwningThreadInOrder) {
  Boxes boxes;
  shell::ThreadDialogs dialogs;
  std::vector<std::string> helperSaw;
  dialogs.Begin([&] {
    dialogs.ShowInformation("first");
    // A count of 1 here proves that the call came back only after its box had been shown.
    helperSaw.push_back(std::to_string(boxes.shown.size()));  // the box is closed by now
    dialogs.ShowMessage("second");
    helperSaw.push_back(std::to_string(boxes.shown.size()));
  });
  // The owner sets the target only now; the helper's first box has been waiting for Finish.
  dialogs.SetTarget(boxes);
  dialogs.Finish();
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"information first", "message second"}));
  EXPECT_EQ(helperSaw, (std::vector<std::string>{"1", "2"}));
  // On the owning thread a box is shown directly.
  dialogs.ShowMessage("third");
  EXPECT_EQ(boxes.shown.back(), "message third");
}

TEST(ThreadDialogs, AFailureOfTheHelperComesBackAndAbandonedBoxesGoUnshown) {
  struct Row {
    const char* name;
    bool helperThrows;
    bool abandon;
    size_t boxesShown;
  };
  const Row rows[] = {
      {"the helper fails after its box", true, false, 1},
      {"no window: the helper's box goes unshown", false, true, 0},
      {"no window and the helper fails", true, true, 0},
  };
  for (const Row& row : rows) {
    Boxes boxes;
    shell::ThreadDialogs dialogs;
    dialogs.SetTarget(boxes);
    dialogs.Begin([&] {
      dialogs.ShowMessage("box");
      if (row.helperThrows) {
        throw std::runtime_error("helper");
      }
    });
    bool threw = false;
    try {
      // Finish may throw the helper's exception on this thread, and does so even when its box was
      // abandoned.
      dialogs.Finish(row.abandon);
    } catch (const std::runtime_error& e) {
      threw = true;
      EXPECT_STREQ(e.what(), "helper") << row.name;
    }
    EXPECT_EQ(threw, row.helperThrows) << row.name;
    EXPECT_EQ(boxes.shown.size(), row.boxesShown) << row.name;
  }
}

TEST(ThreadDialogs, EndingWithAHelperStillWaitingReleasesIt) {
  Boxes boxes;
  bool returned = false;
  {
    shell::ThreadDialogs dialogs;
    dialogs.Begin([&] {
      dialogs.ShowMessage("never shown");
      returned = true;
    });
  }
  // Reading a plain bool is sound only because the destructor at the end of the block waits for
  // the helper to finish.
  EXPECT_TRUE(returned);
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
