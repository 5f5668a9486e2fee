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
  std::thread::id owner = std::this_thread::get_id();
  std::vector<std::string> shown;
  void ShowMessage(std::string_view text) override { Note("message ", text); }
  void ShowInformation(std::string_view text) override { Note("information ", text); }

 private:
  void Note(const char* kind, std::string_view text) {
    shown.push_back(kind + std::string(text) +
                    (std::this_thread::get_id() == owner ? "" : " (wrong thread)"));
  }
};

TEST(ThreadDialogs, BoxesOfTheHelperAreShownOnTheOwningThreadInOrder) {
  Boxes boxes;
  shell::ThreadDialogs dialogs(boxes);
  bool meanwhileRan = false;
  std::vector<std::string> helperSaw;
  dialogs.RunBeside(
      [&] {
        dialogs.ShowInformation("first");
        helperSaw.push_back(std::to_string(boxes.shown.size()));  // the box is closed by now
        dialogs.ShowMessage("second");
        helperSaw.push_back(std::to_string(boxes.shown.size()));
      },
      [&] { meanwhileRan = true; });
  EXPECT_TRUE(meanwhileRan);
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"information first", "message second"}));
  EXPECT_EQ(helperSaw, (std::vector<std::string>{"1", "2"}));
  // On the owning thread a box is shown directly.
  dialogs.ShowMessage("third");
  EXPECT_EQ(boxes.shown.back(), "message third");
}

TEST(ThreadDialogs, FailuresComeBackToTheOwner) {
  struct Row {
    const char* name;
    bool helperThrows;
    bool meanwhileThrows;
    const char* expected;  // what RunBeside throws
    size_t boxesShown;
  };
  const Row rows[] = {
      {"the helper fails", true, false, "helper", 1},
      {"the window fails: the helper's box goes unshown", false, true, "meanwhile", 0},
      {"both fail: the window's failure wins", true, true, "meanwhile", 0},
  };
  for (const Row& row : rows) {
    Boxes boxes;
    shell::ThreadDialogs dialogs(boxes);
    try {
      dialogs.RunBeside(
          [&] {
            dialogs.ShowMessage("box");
            if (row.helperThrows) {
              throw std::runtime_error("helper");
            }
          },
          [&] {
            if (row.meanwhileThrows) {
              throw std::runtime_error("meanwhile");
            }
          });
      ADD_FAILURE() << row.name << ": nothing thrown";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), row.expected) << row.name;
    }
    EXPECT_EQ(boxes.shown.size(), row.boxesShown) << row.name;
  }
}

}  // namespace
