#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

// The temporary files ReplaceFileAtomically writes beside its target, named ".NAME.tmpPID-N", and
// what tells one that a killed program left from one that is still being written. The names are
// made and read the same way on every system; only the processes are the system's.
namespace platform {

// The game's own process, and whether another one runs. True when the system cannot tell (a
// process of another user, say): its file is then kept.
uint32_t ThisProcess();
bool ProcessRunning(uint32_t pid);

// A name of the pattern beside `target` that this process has not used before.
std::filesystem::path TempPathBeside(const std::filesystem::path& target);

// The PID of a file name (UTF-8) of the pattern whose NAME `ours` accepts; 0 for any other name.
// PID and N are decimal digits, the PID at most 10 of them and below 2^32.
uint32_t TempFileOwner(std::string_view name, const std::function<bool(std::string_view)>& ours);

}  // namespace platform
