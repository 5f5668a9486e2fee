#pragma once

#include <filesystem>
#include <string>

#include "editor/model.h"
#include "platform/os/file_writer.h"

// Layout files as the editor writes them. They are ordinary layout files: the level build reads
// them like the shipped ones.
namespace editor {

// Exactly the bytes a save writes: sections [X], [Y] and [X2], each with the key x<i> (y<i> in
// [Y]) of every slot that holds a platform (X2 > X), in slot order, LF line ends. Empty slots are
// left out: the reader takes a missing key as 0, which is what an empty slot holds.
std::string LayoutText(const Layout& layout);

// Writes LayoutText to `path` through `files`, all or nothing. False when the write failed (the
// old file, if any, is as it was).
[[nodiscard]] bool SaveLayout(platform::FileWriter& files, const std::filesystem::path& path,
                              const Layout& layout);

// Reads a layout file with the level build's own reader: a missing or unreadable file gives an
// empty layout, every missing or unreadable value is 0.
Layout LoadLayout(const std::filesystem::path& path);

}  // namespace editor
