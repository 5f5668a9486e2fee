#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace datagen {

// Writes the whole data set into `folder` (created as needed): the fixed pictures, those with
// words once for every language, the level folders level0 .. level5, the sounds and the two
// layouts. Returns the paths written, relative to `folder`, in the order written. Throws
// std::runtime_error on any failure, including a written picture that fails its own check (a
// backdrop pixel that decodes to black, say).
std::vector<std::string> WriteDataSet(const std::filesystem::path& folder);

}  // namespace datagen
