#include "shell/session.h"

#include <cstdio>
#include <exception>

#include "level/level.h"
#include "platform/clock.h"
#include "present/presentation.h"
#include "shell/form1.h"
#include "shell/game_operations.h"
#include "shell/loop.h"
#include "shell/timers.h"
#include "shell/window_host.h"

namespace shell {

struct WindowSession::Parts {
  Parts(WindowHost& host, const SessionOptions& options)
      : timers(host),
        loop(timers, options.events != nullptr ? *options.events : host, host, options.observer),
        presentation(loop),
        form(Form1Parts{presentation, presentation, presentation, timers, loop, sequences,
                        operations, options.devices != nullptr ? *options.devices : host,
                        host}) {}

  TimerScheduler timers;
  Loop loop;
  present::Presentation presentation;
  level::LevelSequences sequences;
  GameOperations operations;
  Form1 form;
};

WindowSession::WindowSession() : host_(std::make_unique<WindowHost>()) {}

WindowSession::~WindowSession() = default;

void WindowSession::Start(const SessionOptions& options) {
  parts_ = std::make_unique<Parts>(*host_, options);
  loop_ = &parts_->loop;
  form_ = &parts_->form;
  presentation_ = &parts_->presentation;
  seed_ = options.seed;
  loop_->Attach(*form_);
  WindowHost& host = *host_;
  host.SetFont(presentation_->TextFont());
  presentation_->SetPresentSink([&host](const platform::Surface& picture) {
    host.ShowFrame(picture);
  });
  host.onScreenMode = [this](int bits) { presentation_->StartSurface(bits, form_->State()); };
}

bool WindowSession::Run() {
  if (!parts_) {
    Start();
  }
  Loop& loop = *loop_;
  Form1& form = *form_;
  loop.Guarded([&] { form.FormCreate(seed_ ? *seed_ : platform::MillisecondsOfDay()); });
  if (form.QuitRequested() || loop.Stopped()) {
    return form.QuitRequested();
  }
  host_->Show();
  // The drawing surface starts on the first showing and makes the backdrop.
  loop.Guarded([&] { presentation_->StartSurface(32, form.State()); });
  return loop.Run();
}

int PlayInWindow() {
  try {
    WindowSession session;
    session.Run();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "scrollin: %s\n", e.what());
    return 1;
  }
}

}  // namespace shell
