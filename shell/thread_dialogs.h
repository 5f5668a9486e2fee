#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "game/services.h"

// Boxes asked for by a helper thread (the start-up's catalogue load runs beside the opening of
// the window) but shown by the thread that owns the window, one at a time. The asking thread
// waits until its box is closed, as it would for a box of its own.
namespace shell {

class ThreadDialogs final : public game::Dialogs {
 public:
  // `target` shows the boxes; this object must be made on the thread that owns it.
  explicit ThreadDialogs(game::Dialogs& target);

  void ShowMessage(std::string_view text) override;
  void ShowInformation(std::string_view text) override;

  // On the owning thread: runs `work` on a thread of its own and `meanwhile` on this one, then
  // shows the boxes `work` asks for until it has finished. What `meanwhile` throws is thrown
  // here once `work` is over (its boxes then go unshown); else what `work` throws.
  void RunBeside(const std::function<void()>& work, const std::function<void()>& meanwhile);

 private:
  struct Request {
    bool information = false;
    std::string text;
  };
  void Ask(bool information, std::string_view text);

  game::Dialogs& target_;
  std::thread::id owner_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Request> request_;
  bool workDone_ = false;
  bool abandoned_ = false;  // no box can be shown: requests return at once
};

}  // namespace shell
