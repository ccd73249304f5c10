#pragma once

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

namespace scores::testing {

// A fresh directory for one test's fixtures, removed with everything in it.
class TempDir {
public:
    TempDir() {
        // A name of our own, made with create_directory's exclusive creation: mkdtemp is POSIX.
        static std::mt19937_64 generator(std::random_device{}());
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::filesystem::path candidate = base / ("scores_" + std::to_string(generator()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error)) {
                path_ = candidate;
                return;
            }
        }
        throw std::runtime_error("cannot make a temporary directory");
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        std::error_code ignored;
        // Fixtures may have taken away permissions that removal needs.
        std::filesystem::permissions(path_ / "hsco.dat", std::filesystem::perms::owner_all,
                                     ignored);
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

} // namespace scores::testing
