#include "shell/thread_dialogs.h"

#include <exception>

namespace shell {

ThreadDialogs::ThreadDialogs(game::Dialogs& target)
    : target_(target), owner_(std::this_thread::get_id()) {}

void ThreadDialogs::ShowMessage(std::string_view text) { Ask(false, text); }

void ThreadDialogs::ShowInformation(std::string_view text) { Ask(true, text); }

void ThreadDialogs::Ask(bool information, std::string_view text) {
  if (std::this_thread::get_id() == owner_) {
    if (information) {
      target_.ShowInformation(text);
    } else {
      target_.ShowMessage(text);
    }
    return;
  }
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return !request_.has_value(); });
  if (abandoned_) {
    return;
  }
  request_ = Request{information, std::string(text)};
  changed_.notify_all();
  // The owner clears the request once the box has been closed.
  changed_.wait(lock, [&] { return !request_.has_value(); });
}

void ThreadDialogs::RunBeside(const std::function<void()>& work,
                              const std::function<void()>& meanwhile) {
  {
    std::lock_guard lock(mutex_);
    workDone_ = false;
    abandoned_ = false;
  }
  std::exception_ptr failure;
  std::thread helper([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    std::lock_guard lock(mutex_);
    workDone_ = true;
    changed_.notify_all();
  });
  std::exception_ptr ownFailure;
  try {
    meanwhile();
  } catch (...) {
    ownFailure = std::current_exception();
  }
  std::unique_lock lock(mutex_);
  abandoned_ = ownFailure != nullptr;
  for (;;) {
    changed_.wait(lock, [&] { return request_.has_value() || workDone_; });
    if (request_ && abandoned_) {
      request_.reset();
      changed_.notify_all();
      continue;
    }
    if (request_) {
      const Request request = *request_;
      lock.unlock();
      if (request.information) {
        target_.ShowInformation(request.text);
      } else {
        target_.ShowMessage(request.text);
      }
      lock.lock();
      request_.reset();
      changed_.notify_all();
      continue;
    }
    break;
  }
  lock.unlock();
  helper.join();
  if (ownFailure) {
    std::rethrow_exception(ownFailure);
  }
  if (failure) {
    std::rethrow_exception(failure);
  }
}

}  // namespace shell
