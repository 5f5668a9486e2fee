#pragma once

#include <filesystem>
#include <string>

#include "editor/model.h"
#include "platform/os/file_writer.h"

// Layout files as the editor writes them. They are ordinary layout files: the level build reads
// them like the shipped ones.
namespace editor {

// Exactly the bytes a save writes, laid out as the shipped layout files are: sections [X], [Y] and
// [X2] apart by an empty line, each with the key x<i> (y<i> in [Y]) of every slot 0 to 250 in slot
// order, LF line ends. Empty slots are written too, with what they hold (kEmptySlot after the
// editor emptied them): left out, they would read as 0.
std::string LayoutText(const Layout& layout);

// Writes LayoutText to `path` through `files`, all or nothing. False when the write failed (the
// old file, if any, is as it was).
[[nodiscard]] bool SaveLayout(platform::FileWriter& files, const std::filesystem::path& path,
                              const Layout& layout);

// Reads a layout file with the level build's own reader (every missing or unreadable value 0). A
// missing file is a new level: EmptyLayout().
Layout LoadLayout(const std::filesystem::path& path);

}  // namespace editor
