/*
 * Joins the game's parts by callbacks and runs start-up. What the form wants shown, asked or drawn
 * goes through the hooks set here to the presentation, while questions go to the loop. The
 * constructor installs the hooks first, then hands over the language, the settings and the volume,
 * and attaches the form to the loop last. StartUp, called once all this stands, runs two steps
 * that may each fail and shows their errors afterwards.
 */
#include "shell/program.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "shell/settings_screen.h"

namespace shell {

// Members are built in the order the class declares them, `files` first although it is not named
// here. Each takes only parts declared before it, so moving a declaration could hand a constructor
// a part not yet built.
Program::Program(const Surroundings& around)
    : timers(around.clock),
      loop(timers, around.events, around.window, around.observer),
      presentation(
          loop, present::PresentationOptions{around.paths.data, around.audio == AudioStart::AtStart,
                                             around.bits, around.language}),
      sequences(around.paths, files),
      operations(around.paths, files),
      form(Form1Parts{presentation, presentation, presentation, timers, loop, sequences, operations,
                      around.devices, around.window}) {
  form.onNotice = [this](present::Notice notice) { presentation.ShowNotice(notice); };
  form.onAsk = [this](present::Question question) { return loop.Ask(question); };
  form.onDrawSettings = [this](const SettingsScreen& screen, const Settings& settings,
                               present::Language language) {
    DrawSettingsScreen(presentation, screen, settings, language);
  };
  form.onDrawSettingsGlass = [this] { DrawSettingsGlass(presentation); };
  form.onHint = [this](std::string_view text) { presentation.ShowHint(text); };
  // The volume and the language of the texts and pictures, in every host; the host adds its own.
  SettingsAppliers& appliers = form.Appliers();
  appliers.On(Setting::Volume, [this](const Settings& now) { presentation.SetVolume(now.volume); });
  // The setting may be empty, meaning the system's language, so the language to show is taken from
  // the form and not from the settings passed in.
  appliers.On(Setting::Language, [this](const Settings&) { SetLanguage(form.ShownLanguage()); });
  form.onSettingsChanged = around.settingsKept;
  if (around.present || around.audio == AudioStart::AfterFirstPicture) {
    presentation.SetPresentSink(
        [this, present = around.present, audioDue = around.audio == AudioStart::AfterFirstPicture](
            const platform::Surface& picture) mutable {
          // The picture goes out before the audio opens, so a slow search for a device cannot hold
          // back the first one.
          if (present) {
            present(picture);
          }
          if (audioDue) {  // once: a machine without a device would wait again every frame
            audioDue = false;
            presentation.OpenAudio();
          }
        });
  }
  if (around.played) {
    presentation.SetPlayObserver(around.played);
  }
  loop.SetLanguage(around.language);
  form.SetShownLanguage(around.language);
  form.SetSettings(around.settings);
  presentation.SetVolume(around.settings.volume);
  loop.Attach(form);
}

void Program::SetLanguage(present::Language language) {
  presentation.SetLanguage(language);
  loop.SetLanguage(language);
}

bool Program::StartUp(uint32_t seed, const std::function<void()>& show) {
  // Each error is shown after both steps have run, like a handler's error after the handler.
  std::optional<std::string> createError;
  std::optional<std::string> surfaceError;
  try {
    // Caught here so that the surface step below runs even when this one throws.
    form.FormCreate(seed);
  } catch (const std::exception& e) {
    createError = e.what();
  }
  try {
    presentation.DXDraw1Initialize(form.State());
  } catch (const std::exception& e) {
    surfaceError = e.what();
  }
  if (createError) {
    loop.ShowError(*createError);
  }
  // Asked only after the first error's box, during which the program may have ended. In that case
  // `show` is not called and a surface error is dropped.
  if (form.QuitRequested() || loop.Stopped()) {
    return false;
  }
  if (show) {
    show();
  }
  if (surfaceError) {
    loop.ShowError(*surfaceError);
  }
  return true;
}

}  // namespace shell
