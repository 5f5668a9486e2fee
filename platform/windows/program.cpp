#include "platform/program.h"

// windows.h first: shellapi.h needs its definitions.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/os/files.h"

namespace platform {

namespace {

// The starter's console's code page before ours, given back when the program ends; 0: untouched.
UINT starterCodePage = 0;

void RestoreCodePage() { ::SetConsoleOutputCP(starterCodePage); }

bool HasStream(DWORD which) {
  HANDLE handle = ::GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// A GUI-subsystem program gets no console: started from Explorer or the Start menu it opens
// none. Started from a console, it borrows that one for --help, --version and a headless run's
// lines. Streams the starter redirected (a file, a pipe) are kept as they are.
void AttachStarterConsole() {
  const bool out = HasStream(STD_OUTPUT_HANDLE);
  const bool err = HasStream(STD_ERROR_HANDLE);
  if ((out && err) || !::AttachConsole(ATTACH_PARENT_PROCESS)) {
    return;
  }
  if (!out) {
    std::freopen("CONOUT$", "w", stdout);
  }
  if (!err) {
    std::freopen("CONOUT$", "w", stderr);
  }
  // Our text is UTF-8 (the Czech and German help, names like Hráč); a console shows bytes in its
  // own code page, by default an OEM one, so the letters would come out wrong. The console is the
  // starter's, so its code page is put back at the end.
  const UINT before = ::GetConsoleOutputCP();
  if (before != 0 && before != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) {
    starterCodePage = before;
    std::atexit(RestoreCodePage);
  }
}

}  // namespace

std::vector<std::string> StartProgram(int, char**) {
  AttachStarterConsole();
  // Text mode would write \r\n for every \n, and a read would stop at Ctrl-Z.
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
  ::_setmode(::_fileno(stdin), _O_BINARY);
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) {
    return arguments;
  }
  for (int i = 1; i < count; ++i) {
    arguments.push_back(Utf8(std::filesystem::path(wide[i])));
  }
  ::LocalFree(wide);
  return arguments;
}

std::string UserInterfaceLocale() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  // "cs-CZ" as Windows writes it; the language rule reads what comes before any of _ . @
  const LANGID language = ::GetUserDefaultUILanguage();
  if (::LCIDToLocaleName(MAKELCID(language, SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) == 0) {
    return {};
  }
  std::string text = Utf8(std::filesystem::path(name));
  for (char& c : text) {
    if (c == '-') {
      c = '_';
    }
  }
  return text;
}

}  // namespace platform
