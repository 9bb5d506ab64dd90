#include "engine/store/data_folder.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/log/log.h"
#include "engine/object/static_reset.h"

namespace engine::DataFolder {
namespace {

std::string gPath;  // empty until SetPath() or the first Path()

std::string StripTrailingSeparators(std::string dir) {
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    return dir;
}

bool CreateFolder(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        Log::Error("data folder: cannot create '" + dir + "': " + (ec ? ec.message() : "not a directory"));
        return false;
    }
    return true;
}

std::string DefaultPath() {
    if (char* pref = SDL_GetPrefPath("Wildtown", "wildtown")) {
        std::string dir = StripTrailingSeparators(pref);
        SDL_free(pref);
        return dir;
    }
    Log::Warning(std::string("data folder: no per-user folder (") + SDL_GetError() +
                 "); using ./wildtown-data");
    std::string dir = "./wildtown-data";
    CreateFolder(dir);
    return dir;
}

std::string ErrnoText() { return std::strerror(errno); }

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes a finished rename durable: the directory entry lives in the folder, not in the file.
void SyncFolder(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void SetPath(std::string dir) {
    if (dir.empty()) dir.push_back('.');  // the working folder
    gPath = StripTrailingSeparators(std::move(dir));
    CreateFolder(gPath);
}

const std::string& Path() {
    if (gPath.empty()) gPath = DefaultPath();
    return gPath;
}

std::string Resolve(std::string_view fileName) {
    bool plain = !fileName.empty() && fileName != "." &&
                 fileName.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
                 fileName.find("..") == std::string_view::npos;
    if (!plain) {
        // Printable form only: the name may carry a NUL or other control bytes.
        std::string shown;
        for (char c : fileName) shown += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
        Log::Warning("data folder: refused file name '" + shown + "' (plain names only)");
        return {};
    }
    std::string path = Path();
    path += '/';
    path.append(fileName);
    return path;
}

bool Exists(std::string_view fileName) {
    std::string path = Resolve(fileName);
    if (path.empty()) return false;
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool WriteFileAtomic(std::string_view fileName, std::string_view bytes) {
    std::string path = Resolve(fileName);
    if (path.empty()) return false;

    static std::atomic<unsigned> counter{0};
    std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("data folder: cannot create '" + temp + "': " + ErrnoText());
        return false;
    }
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    std::string why = ok ? "" : ErrnoText();
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = ErrnoText();
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        why = ErrnoText();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Log::Error("data folder: cannot write '" + path + "': " + why);
        return false;
    }
    SyncFolder(Path());
    return true;
}

std::optional<std::string> ReadFile(std::string_view fileName) {
    std::string path = Resolve(fileName);
    if (path.empty()) return std::nullopt;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Error("data folder: cannot read '" + path + "': " + ErrnoText());
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

bool Remove(std::string_view fileName) {
    std::string path = Resolve(fileName);
    if (path.empty()) return false;
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    Log::Error("data folder: cannot remove '" + path + "': " + ErrnoText());
    return false;
}

}  // namespace engine::DataFolder

namespace engine::DataFolder {
namespace {
void ForgetPath() { gPath.clear(); }  // back to the default folder
}  // namespace
WT_STATIC_RESET(ForgetPath)
}  // namespace engine::DataFolder
