#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "game/services.h"

// Boxes asked for by a helper thread (the start-up runs beside the opening of the window) but
// shown by the thread that owns the window, one at a time. The asking thread waits until its box
// is closed, as it would for a box of its own.
namespace shell {

class ThreadDialogs final : public game::Dialogs {
 public:
  // Made on the owning thread. Boxes are shown by the target (SetTarget) once it is set.
  ThreadDialogs() : owner_(std::this_thread::get_id()) {}
  ~ThreadDialogs() override;
  ThreadDialogs(const ThreadDialogs&) = delete;
  ThreadDialogs& operator=(const ThreadDialogs&) = delete;

  void SetTarget(game::Dialogs& target) { target_ = &target; }

  void ShowMessage(std::string_view text) override;
  void ShowInformation(std::string_view text) override;

  // Runs `work` on a helper thread; its boxes wait until Finish shows them.
  void Begin(std::function<void()> work);
  // On the owning thread: shows the helper's boxes until it has finished, then rethrows what it
  // threw. With `abandon` its boxes go unshown (no window to show them in).
  void Finish(bool abandon = false);

 private:
  struct Request {
    bool information = false;
    std::string text;
  };
  void Ask(bool information, std::string_view text);
  void Show(const Request& request);

  game::Dialogs* target_ = nullptr;
  std::thread::id owner_;
  std::thread helper_;
  std::exception_ptr failure_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Request> request_;
  bool workDone_ = false;
  bool abandoned_ = false;  // no box can be shown: requests return at once
};

}  // namespace shell
