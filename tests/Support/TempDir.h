/*
 * Creates a uniquely named directory and deletes it with all its contents on destruction. Creation
 * can fail without throwing, so callers check Made() before they use the path.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace Tests {

// A private directory that goes away with its owner.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "inkguard-test") {
        // mkdtemp writes the final name over the X's in place, so it needs a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr) _path = pattern;
    }
    ~TempDir() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    bool Made() const { return !_path.empty(); }
    const std::filesystem::path& Path() const { return _path; }
    std::string operator/(const std::string& name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

} // namespace Tests
