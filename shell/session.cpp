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
#include "shell/timers.h"
#include "shell/window_host.h"

namespace shell {

struct WindowSession::Parts {
  Parts(WindowHost& host, const SessionOptions& options)
      : timers(host),
        loop(timers, options.events != nullptr ? *options.events : host, host, options.observer),
        presentation(loop),
        form(Form1Parts{presentation, presentation, presentation, timers, loop, sequences,
                        operations, options.devices != nullptr ? *options.devices : host, host}) {}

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
  // One thread: through the window surface the window opens in a few milliseconds, so nothing
  // is left to hide behind it (and the web build has no threads).
  seed_ = options.seed ? *options.seed : platform::MillisecondsOfDay();
  host_->OpenWindow(options.present);
  parts_ = std::make_unique<Parts>(*host_, options);
  Wire();
  loop_ = &parts_->loop;
  form_ = &parts_->form;
  presentation_ = &parts_->presentation;
}

void WindowSession::Wire() {
  Parts& parts = *parts_;
  parts.loop.Attach(parts.form);
  WindowHost& host = *host_;
  host.SetFont(parts.presentation.TextFont());
  parts.presentation.SetPresentSink([&host](const platform::Surface& picture) {
    host.ShowFrame(picture);
  });
  host.onScreenMode = [&parts](int bits) {
    parts.presentation.StartSurface(bits, parts.form.State());
  };
}

bool WindowSession::Run() {
  if (!parts_) {
    Start();
  }
  Loop& loop = *loop_;
  Form1& form = *form_;
  // Start-up (the catalogue load and the level build, its boxes shown as they come) and the
  // surface-started handler: the back surface already has the window's depth and the catalogue
  // cut its frames for it. Their errors are shown afterwards, in the order they happened.
  std::optional<std::string> createError;
  std::optional<std::string> surfaceError;
  try {
    form.FormCreate(seed_);
  } catch (const std::exception& e) {
    createError = e.what();
  }
  try {
    parts_->presentation.DXDraw1Initialize(form.State());
  } catch (const std::exception& e) {
    surfaceError = e.what();
  }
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

int PlayInWindow(platform::PresentPath present) {
  try {
    WindowSession session;
    SessionOptions options;
    options.present = present;
    session.Start(options);
    session.Run();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "scrollin: %s\n", e.what());
    return 1;
  }
}

}  // namespace shell
