/*
 * Passes boxes from a helper thread to the owning thread through a single slot, request_. Ask
 * fills the slot and waits for it to empty; Finish shows the box, empties the slot and repeats
 * until the work is done. The mutex guards the slot, both flags and the stored failure, and one
 * condition variable announces every change to them.
 */
#include "shell/thread_dialogs.h"

#include <exception>

namespace shell {

ThreadDialogs::~ThreadDialogs() {
  // Still joinable means Finish has not joined the helper. Emptying the slot frees a waiting Ask,
  // without which the join would never return.
  if (helper_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      abandoned_ = true;
      request_.reset();
      changed_.notify_all();
    }
    helper_.join();
  }
}

void ThreadDialogs::ShowMessage(std::string_view text) { Ask(false, text); }

void ThreadDialogs::ShowInformation(std::string_view text) { Ask(true, text); }

void ThreadDialogs::Show(const Request& request) {
  if (target_ == nullptr) {
    return;
  }
  if (request.information) {
    target_->ShowInformation(request.text);
  } else {
    target_->ShowMessage(request.text);
  }
}

void ThreadDialogs::Ask(bool information, std::string_view text) {
  // The owner shows its box directly: waiting here would block the very thread that empties the
  // slot.
  if (std::this_thread::get_id() == owner_) {
    Show({information, std::string(text)});
    return;
  }
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return !request_.has_value() || abandoned_; });
  if (abandoned_) {
    return;
  }
  request_ = Request{information, std::string(text)};
  changed_.notify_all();
  // The owner clears the request once the box has been closed.
  changed_.wait(lock, [&] { return !request_.has_value(); });
}

void ThreadDialogs::Begin(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    workDone_ = false;
    abandoned_ = false;
    failure_ = nullptr;
  }
  helper_ = std::thread([this, work = std::move(work)] {
    std::exception_ptr failure;
    // An exception leaving a thread's function would end the program, so it is stored for Finish.
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    std::lock_guard lock(mutex_);
    failure_ = failure;
    workDone_ = true;
    changed_.notify_all();
  });
}

void ThreadDialogs::Finish(bool abandon) {
  if (!helper_.joinable()) {
    return;
  }
  std::unique_lock lock(mutex_);
  abandoned_ = abandon;
  for (;;) {
    changed_.wait(lock, [&] { return request_.has_value() || workDone_; });
    if (!request_) {
      break;
    }
    const Request request = *request_;
    if (!abandoned_) {
      // The lock is not held while the box is open.
      lock.unlock();
      Show(request);
      lock.lock();
    }
    request_.reset();
    changed_.notify_all();
  }
  const std::exception_ptr failure = failure_;
  lock.unlock();
  helper_.join();
  if (failure) {
    std::rethrow_exception(failure);
  }
}

}  // namespace shell
