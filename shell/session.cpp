#include "shell/session.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "level/level.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "present/presentation.h"
#include "shell/form1.h"
#include "shell/game_operations.h"
#include "shell/loop.h"
#include "shell/thread_dialogs.h"
#include "shell/timers.h"
#include "shell/window_host.h"

namespace shell {

struct WindowSession::Parts {
  Parts(WindowHost& host, const SessionOptions& options)
      : timers(host),
        loop(timers, options.events != nullptr ? *options.events : host, host, options.observer),
        startupDialogs(loop),
        presentation(startupDialogs),
        form(Form1Parts{presentation, presentation, presentation, timers, loop, sequences,
                        operations, options.devices != nullptr ? *options.devices : host,
                        host}) {}

  TimerScheduler timers;
  Loop loop;
  // The presentation's boxes: at start-up its catalogue load runs on a helper thread.
  ThreadDialogs startupDialogs;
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
  // Start-up (with the first start of the drawing surface, which makes the backdrop) and the
  // opening of the window are the two long steps before the first menu frame; they run side by
  // side. Only the catalogue load's boxes cross over, to the window's thread. A window that
  // cannot open ends the program (thrown from here); an error of either start-up step is shown
  // in the error box like any handler's, in the order they happened.
  std::optional<std::string> createError;
  std::optional<std::string> surfaceError;
  parts_->startupDialogs.RunBeside(
      [&] {
        try {
          form.FormCreate(seed_ ? *seed_ : platform::MillisecondsOfDay());
        } catch (const std::exception& e) {
          createError = e.what();
        }
        // The back surface already has the window's depth and the catalogue cut its frames
        // for it, so of the surface's start only the surface-started handler is left to run.
        try {
          presentation_->DXDraw1Initialize(form.State());
        } catch (const std::exception& e) {
          surfaceError = e.what();
        }
        platform::EndSdlThread();
      },
      [&] { host_->OpenWindow(); });
  if (createError) {
    loop.ShowError(*createError);
  }
  if (form.QuitRequested() || loop.Stopped()) {
    return form.QuitRequested();
  }
  host_->Show();
  if (surfaceError) {
    loop.ShowError(*surfaceError);
  }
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
