/*
 * Builds the portable helpers on std::filesystem and on the per-system GetEnv, SetEnv and
 * UnsetEnv. The file system questions are answered by trying: a Probe makes a folder, one
 * operation is attempted inside it, and the destructor clears it away. Child's moves pass on the
 * running process, so that one object at a time ends and frees it.
 */
#include "tests/system/system.h"

#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>
#include <utility>

// The parts that std::filesystem answers the same way everywhere; the rest is in posix/ and
// windows/.
namespace test_system {

namespace fs = std::filesystem;

fs::path MakeTempFolder(const std::string& prefix) {
  std::random_device entropy;
  const fs::path temp = fs::temp_directory_path();
  // Errors such as a missing parent folder also come back as false, so the count is what ends the
  // loop.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path folder = temp / (prefix + "-" + std::to_string(entropy()));
    std::error_code ec;
    // False when the name is taken: another one is tried.
    if (fs::create_directory(folder, ec)) {
      return folder;
    }
  }
  throw std::runtime_error("cannot make a temporary folder under " + temp.string());
}

void SetEnvUnlessSet(const std::string& name, const std::string& value) {
  if (!GetEnv(name)) {
    SetEnv(name, value);
  }
}

// saved_ is read through name_, so name_ must stay declared before it in the class.
ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)), saved_(GetEnv(name_)) {
  value ? SetEnv(name_, *value) : UnsetEnv(name_);
}

ScopedEnv::~ScopedEnv() { saved_ ? SetEnv(name_, *saved_) : UnsetEnv(name_); }

namespace {

// A folder for one probe, gone afterwards whatever the probe did to it.
class Probe {
 public:
  explicit Probe(const fs::path& folder) : path_(folder / ".scrollin-probe") {
    // A folder left by an interrupted run would carry its old contents and permissions into this
    // probe.
    fs::remove_all(path_);
    fs::create_directory(path_);
  }
  ~Probe() {
    std::error_code ec;
    // PermissionsBindUs takes away write permission, without which the contents could not be
    // deleted. The error_code forms report failure without throwing out of the destructor.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

bool MakesSymlinks(const fs::path& folder) {
  const Probe probe(folder);
  std::error_code ec;
  // The target need not exist: is_symlink looks at the link itself.
  fs::create_symlink("target", probe.Path() / "link", ec);
  return !ec && fs::is_symlink(probe.Path() / "link", ec);
}

bool KeepsPermissionBits(const fs::path& folder) {
  const Probe probe(folder);
  std::error_code ec;
  fs::permissions(probe.Path(), fs::perms::owner_all, fs::perm_options::replace, ec);
  // Reads the bits back, since a call that reports success may not have stored them.
  return !ec && fs::status(probe.Path(), ec).permissions() == fs::perms::owner_all;
}

bool IgnoresLetterCase(const fs::path& folder) {
  const Probe probe(folder);
  // The temporary stream closes at the end of this statement, so the file exists before the
  // lookup.
  std::ofstream(probe.Path() / "case") << "x";
  std::error_code ec;
  return fs::exists(probe.Path() / "CASE", ec);
}

bool PermissionsBindUs(const fs::path& folder) {
  const Probe probe(folder);
  std::error_code ec;
  fs::permissions(probe.Path(), fs::perms::owner_read | fs::perms::owner_exec,
                  fs::perm_options::replace, ec);
  if (ec) {
    return false;
  }
  // A refused open raises no exception here, so the file's absence is the answer.
  std::ofstream(probe.Path() / "file") << "x";
  return !fs::exists(probe.Path() / "file", ec);
}

}  // namespace test_system

namespace test_system {

Child::Child(Child&& other) noexcept
    : running_(std::exchange(other.running_, nullptr)), id_(other.id_), status_(other.status_) {}

// Swapping hands this object's former process to other, whose destructor then kills it.
Child& Child::operator=(Child&& other) noexcept {
  std::swap(running_, other.running_);
  std::swap(id_, other.id_);
  std::swap(status_, other.status_);
  return *this;
}

// WaitFor clears running_ on reaping, so the stored status keeps this true afterwards.
bool Child::Started() const { return running_ != nullptr || status_.has_value(); }

}  // namespace test_system
