#include "shell/session.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <future>
#include <optional>
#include <string>

#include "level/level.h"
#include "platform/clock.h"
#include "platform/system_folders.h"
#include "platform/window.h"
#include "present/presentation.h"
#include "shell/form1.h"
#include "shell/game_operations.h"
#include "shell/loop.h"
#include "shell/settings_screen.h"
#include "shell/thread_dialogs.h"
#include "shell/timers.h"
#include "shell/window_host.h"

namespace shell {

struct WindowSession::Parts {
  Parts(WindowHost& host, game::Dialogs& presentationDialogs, const SessionOptions& options)
      : timers(host),
        loop(timers, options.events != nullptr ? *options.events : host, host, options.observer),
        presentation(presentationDialogs,
                     present::PresentationOptions{options.paths.data, true, 32, options.language}),
        sequences(options.paths),
        operations(options.paths),
        form(Form1Parts{presentation, presentation, presentation, timers, loop, sequences,
                        operations, options.devices != nullptr ? *options.devices : host, host}) {}

  TimerScheduler timers;
  Loop loop;
  present::Presentation presentation;
  level::LevelSequences sequences;
  GameOperations operations;
  Form1 form;
};

WindowSession::WindowSession()
    : host_(std::make_unique<WindowHost>()), startupDialogs_(std::make_unique<ThreadDialogs>()) {}

WindowSession::~WindowSession() {
  // A start-up still running (Start failed half-way) must end before the parts it uses go.
  try {
    startupDialogs_->Finish(true);
  } catch (...) {
    // Its failure was reported, or is moot now.
  }
}

void WindowSession::Start(const SessionOptions& options) {
  // The opening of the window and the making of the game (the sound device, the font, then the
  // start-up sequence with the catalogue load and the surface's first start) are the long steps
  // before the first menu frame; they run side by side. The game is made on a helper thread
  // that goes straight on with start-up; its boxes wait for the window's thread (Run).
  const uint32_t seed = options.seed ? *options.seed : platform::MillisecondsOfDay();
  settings_ = options.settings;
  settingsFile_ = options.settingsFile;
#ifdef __EMSCRIPTEN__
  // The web build has no threads: the window, then the game, one after the other. This thread
  // owns the window, so start-up's boxes show at once instead of waiting for Run.
  host_->OpenWindow(options.present);
  parts_ = std::make_unique<Parts>(*host_, *startupDialogs_, options);
  Wire();
  startupDialogs_->SetTarget(parts_->loop);
  try {
    parts_->form.FormCreate(seed);
  } catch (const std::exception& e) {
    createError_ = e.what();
  }
  try {
    parts_->presentation.DXDraw1Initialize(parts_->form.State());
  } catch (const std::exception& e) {
    surfaceError_ = e.what();
  }
  loop_ = &parts_->loop;
  form_ = &parts_->form;
  presentation_ = &parts_->presentation;
  return;
#endif
  std::promise<void> made;
  std::future<void> madeFuture = made.get_future();
  startupDialogs_->Begin([this, options, seed, &made] {
    try {
      parts_ = std::make_unique<Parts>(*host_, *startupDialogs_, options);
      Wire();
    } catch (...) {
      made.set_exception(std::current_exception());
      platform::EndSdlThread();
      return;
    }
    made.set_value();  // `made` is not touched after this
    Form1& form = parts_->form;
    try {
      form.FormCreate(seed);
    } catch (const std::exception& e) {
      createError_ = e.what();
    }
    // The back surface already has the window's depth and the catalogue cut its frames for it,
    // so of the surface's first start only the surface-started handler is left to run.
    try {
      parts_->presentation.DXDraw1Initialize(form.State());
    } catch (const std::exception& e) {
      surfaceError_ = e.what();
    }
    platform::EndSdlThread();
  });
  host_->SetLanguage(options.language);
  try {
    host_->OpenWindow(options.present, options.window);
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    try {
      startupDialogs_->Finish(true);
    } catch (...) {
      // The window's failure is the one to report.
    }
    std::rethrow_exception(failure);
  }
  madeFuture.get();
  parts_->loop.SetLanguage(options.language);
  startupDialogs_->SetTarget(parts_->loop);
  loop_ = &parts_->loop;
  form_ = &parts_->form;
  presentation_ = &parts_->presentation;
}

std::filesystem::path SettingsFileFor(const std::optional<std::filesystem::path>& chosen,
                                      const level::DataPaths& paths, bool keptWithData) {
  if (chosen) {
    return *chosen;
  }
  if (paths.portable || keptWithData) {
    return paths.user / kSettingsFileName;
  }
  const std::optional<std::filesystem::path> folder = platform::ConfigFolder("scrollin");
  return folder ? *folder / kSettingsFileName : std::filesystem::path();
}

void WireSettings(Form1& form, present::Presentation& presentation) {
  form.onDrawSettings = [&presentation](const SettingsScreen& screen, const Settings& settings,
                                        present::Language language) {
    DrawSettingsScreen(presentation, screen, settings, language);
  };
  form.onHint = [&presentation](std::string_view text) { presentation.ShowHint(text); };
}

void WindowSession::Wire() {
  Parts& parts = *parts_;
  parts.loop.Attach(parts.form);
  WindowHost& host = *host_;
  host.SetFont(parts.presentation.TextFont());
  parts.presentation.SetPresentSink([&host](const platform::Surface& picture) {
    host.ShowFrame(picture);
  });
  parts.form.onNotice = [&parts](present::Notice notice) { parts.presentation.ShowNotice(notice); };
  WireSettings(parts.form, parts.presentation);
  parts.form.SetSettings(settings_);
  parts.presentation.SetVolume(settings_.volume);
  parts.form.onSettingsChanged = [this, &parts](const Settings& now, const Settings& before) {
    parts.presentation.SetVolume(now.volume);
    if (now.language != before.language && now.language) {
      SetLanguage(*now.language);
    }
    if (now.windowScale != before.windowScale) {
      host_->SetWindowScale(now.windowScale != 0 ? now.windowScale : host_->LargestWindowScale());
    }
    if (now.scaling != before.scaling) {
      host_->SetScaling(now.scaling);
    }
    if (!settingsFile_.empty() && !SaveSettings(settingsFile_, now)) {
      std::fprintf(stderr, "scrollin: the settings could not be written to %s\n",
                   settingsFile_.string().c_str());
    }
  };
  host.onScreenMode = [&parts](int bits) {
    parts.presentation.StartSurface(bits, parts.form.State());
  };
}

void WindowSession::SetLanguage(present::Language language) {
  parts_->presentation.SetLanguage(language);
  parts_->loop.SetLanguage(language);
  host_->SetLanguage(language);
}

bool WindowSession::Run() {
  Loop& loop = *loop_;
  Form1& form = *form_;
  // Start-up's boxes, then its errors in the order they happened, like any handler's.
  startupDialogs_->Finish();
  if (createError_) {
    loop.ShowError(*createError_);
  }
  if (form.QuitRequested() || loop.Stopped()) {
    return form.QuitRequested();
  }
  host_->Show();
  if (surfaceError_) {
    loop.ShowError(*surfaceError_);
  }
  return loop.Run();
}

int PlayInWindow(const SessionOptions& options) {
  try {
    WindowSession session;
    session.Start(options);
    session.Run();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "scrollin: %s\n", e.what());
    return 1;
  }
}

}  // namespace shell
