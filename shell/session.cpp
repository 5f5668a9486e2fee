/*
 * Runs the game in the window and works out what such a run starts with. WindowOptionsFor merges
 * the command line's choices with the settings file into SessionOptions; Start builds the Program
 * on the window host from them and ties the two together; Run does start-up and then the loop. The
 * host serves as clock and window, and also as events and devices unless the options bring their
 * own. A change of the settings flows from the form through the appliers to the program and the
 * host, and then to the keeper, which writes it.
 */
#include "shell/session.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/clock.h"
#include "platform/system_folders.h"
#include "platform/window.h"
#include "present/language_rule.h"
#include "shell/program.h"
#include "shell/window_host.h"

namespace shell {

WindowSession::WindowSession() : host_(std::make_unique<WindowHost>()) {}

// Defined here because the header only declares WindowHost and Program, and a unique_ptr needs the
// whole type to delete what it holds.
WindowSession::~WindowSession() = default;

// program_ is null until Start has made it, so none of these three may be called earlier.
Program& WindowSession::Game() { return *program_; }
Form1& WindowSession::Form() { return program_->form; }
present::Presentation& WindowSession::Presentation() { return program_->presentation; }

void WindowSession::Start(const SessionOptions& options) {
  // Everything runs on the window's thread, also in the web build where there is no other one.
  seed_ = options.seed ? *options.seed : platform::MillisecondsOfDay();
  // Made before the program, whose settingsKept callback below uses it.
  settingsKeeper_.emplace(options.settingsFile, [](const std::string& line) {
    std::fprintf(stderr, "scrollin: %s\n", line.c_str());
  });
  host_->SetLanguage(options.language);
  host_->ChooseWindow(options.present, options.window);
  WindowHost& host = *host_;
  // The list stops at the audio choice; the surface depth and `played` keep their defaults, and
  // the rest is set by name below.
  Surroundings around{host,
                      options.events != nullptr ? *options.events : host,
                      host,
                      options.devices != nullptr ? *options.devices : host,
                      options.observer,
                      options.paths,
                      AudioStart::AfterFirstPicture};
  around.language = options.language;
  around.settings = options.settings;
  around.present = [&host](const platform::Surface& picture) { host.ShowFrame(picture); };
  // The callback brings the new settings first but Keep takes the old ones first, hence the
  // crossed arguments.
  around.settingsKept = [this](const Settings& now, const Settings& before) {
    settingsKeeper_->Keep(before, now);
  };
  program_ = std::make_unique<Program>(around);
  Program& program = *program_;
  program.form.SetSystemLanguage(options.systemLanguage);
  SettingsAppliers& appliers = program.form.Appliers();
  // Appliers of one setting run in the order they were added, so the program has already switched
  // its own texts when this one tells the host.
  appliers.On(Setting::Language, [this, &program](const Settings&) {
    host_->SetLanguage(program.form.ShownLanguage());
  });
  // A scale of 0 stands for the size that fits, so the host is asked for its largest scale at the
  // moment of the change.
  appliers.On(Setting::WindowScale, [this](const Settings& now) {
    host_->SetWindowScale(now.windowScale != 0 ? now.windowScale : host_->LargestWindowScale());
  });
  appliers.On(Setting::Scaling, [this](const Settings& now) { host_->SetScaling(now.scaling); });
  // The boxes are written in the game's font; a switch of the screen mode restarts its surface.
  host.SetFontSource([&program] { return program.presentation.TextFont(); });
  host.onScreenMode = [&program](int bits) {
    program.presentation.StartSurface(bits, program.form.State());
  };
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
  // With an empty path WindowOptionsFor starts from the defaults without reading a file, and the
  // keeper reports on the first change that it cannot be kept.
  return folder ? *folder / kSettingsFileName : std::filesystem::path();
}

// Makes the same two switches as the language appliers do when the setting changes.
void WindowSession::SetLanguage(present::Language language) {
  program_->SetLanguage(language);
  host_->SetLanguage(language);
}

bool WindowSession::Run() {
  Program& program = *program_;
  // The window is shown from inside StartUp, after the start-up sequence's error and before the
  // surface's. On false the loop is not run, and the result tells a quit by the form from a stop
  // by the loop.
  if (!program.StartUp(seed_, [this] { host_->Show(); })) {
    return program.form.QuitRequested();
  }
  return program.loop.Run();
}

int PlayInWindow(const SessionOptions& options) {
  try {
    // Inside the try, so that a failure to start the video is caught too and the session is gone
    // before the error is printed. Run's result is not used: the status is 0 whichever way the
    // game ended.
    WindowSession session;
    session.Start(options);
    session.Run();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "scrollin: %s\n", e.what());
    return 1;
  }
}

platform::WindowSetup WindowSetupFrom(const WindowChoices& choices, const Settings& settings) {
  platform::WindowSetup setup;
  // With --scale 3 over a stored 2 the window gets 3 and sayIfLowered is true; without the option
  // it gets 2 and the flag is false.
  setup.scale = choices.scale.value_or(settings.windowScale);
  setup.sayIfLowered = choices.scale.has_value();
  setup.fullScreen = choices.fullScreen.value_or(settings.fullScreen);
  setup.scaling = settings.scaling;
  return setup;
}

SessionOptions WindowOptionsFor(const WindowChoices& choices, const level::DataPaths& paths,
                                const std::filesystem::path& settingsFile) {
  SessionOptions session;
  session.paths = paths;
  session.present = choices.present;
  session.settingsFile = settingsFile;
  session.settings = settingsFile.empty() ? Settings{} : LoadSettings(settingsFile);
  // Only the window takes the command line's scale: with --scale 3 over a stored 2,
  // session.settings.windowScale stays 2.
  session.window = WindowSetupFrom(choices, session.settings);
  // The settings screen shows the window as it is; a later change there writes it.
  session.settings.fullScreen = session.window.fullScreen;
  session.language = present::ChooseLanguage(choices.language, session.settings.language,
                                             present::MessagesLocale());
  // The settings' language is left out on purpose: with Czech in the file and no --lang,
  // `language` follows the file while this one follows the locale.
  session.systemLanguage =
      present::ChooseLanguage(choices.language, std::nullopt, present::MessagesLocale());
  return session;
}

}  // namespace shell
