#include "shell/session.h"

#include <cstdio>
#include <exception>

#include "platform/clock.h"
#include "platform/window.h"
#include "shell/program.h"
#include "shell/window_host.h"

namespace shell {

WindowSession::WindowSession() : host_(std::make_unique<WindowHost>()) {}

WindowSession::~WindowSession() = default;

Loop& WindowSession::GetLoop() { return program_->loop; }
Form1& WindowSession::Form() { return program_->form; }
present::Presentation& WindowSession::Presentation() { return program_->presentation; }

void WindowSession::Start(const SessionOptions& options) {
  // Everything runs on the window's thread, also in the web build where there is no other one.
  seed_ = options.seed ? *options.seed : platform::MillisecondsOfDay();
  host_->OpenWindow(options.present);
  WindowHost& host = *host_;
  program_ = std::make_unique<Program>(Surroundings{
      host, options.events != nullptr ? *options.events : host, host,
      options.devices != nullptr ? *options.devices : host, options.observer, options.paths});
  Wire();
}

void WindowSession::Wire() {
  Program& program = *program_;
  WindowHost& host = *host_;
  host.SetFont(program.presentation.TextFont());
  program.presentation.SetPresentSink(
      [&host](const platform::Surface& picture) { host.ShowFrame(picture); });
  host.onScreenMode = [&program](int bits) {
    program.presentation.StartSurface(bits, program.form.State());
  };
}

bool WindowSession::Run() {
  Program& program = *program_;
  if (!program.StartUp(seed_, [this] { host_->Show(); })) {
    return program.form.QuitRequested();
  }
  return program.loop.Run();
}

int PlayInWindow(const level::DataPaths& paths, platform::PresentPath present) {
  try {
    WindowSession session;
    SessionOptions options;
    options.paths = paths;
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
