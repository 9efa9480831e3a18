#include "engine/prefs/PrefsFile.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>

namespace engine::prefs_file {
namespace {

using json = nlohmann::json;

// Our own writer never nests, so anything this deep is not a prefs file.
constexpr int kMaxDepth = 64;

std::string ErrnoText() { return std::strerror(errno); }

// Builds the key -> value map straight from the parser's events, so a hostile
// file never becomes a document tree and nesting costs nothing but a counter.
class EntryReader {
 public:
  std::map<std::string, int> values;
  std::vector<std::string> badKeys;
  bool sawObject = false;
  bool notObject = false;
  bool tooDeep = false;
  std::string parseError;

  bool null() { return Bad(); }
  bool boolean(bool) { return Bad(); }
  bool number_integer(json::number_integer_t v) {
    constexpr auto lo = std::numeric_limits<int32_t>::min();
    constexpr auto hi = std::numeric_limits<int32_t>::max();
    if (v < lo || v > hi) return Bad();
    return Good(static_cast<int>(v));
  }
  bool number_unsigned(json::number_unsigned_t v) {
    if (v > static_cast<json::number_unsigned_t>(std::numeric_limits<int32_t>::max())) return Bad();
    return Good(static_cast<int>(v));
  }
  bool number_float(json::number_float_t, const json::string_t&) { return Bad(); }
  bool string(json::string_t&) { return Bad(); }
  bool binary(json::binary_t&) { return Bad(); }

  bool start_object(std::size_t) {
    if (depth_ == 0) sawObject = true;
    else if (depth_ == 1) MarkBad();
    return Enter();
  }
  bool start_array(std::size_t) {
    if (depth_ == 0) {
      notObject = true;
      return false;
    }
    if (depth_ == 1) MarkBad();
    return Enter();
  }
  bool end_object() { return Leave(); }
  bool end_array() { return Leave(); }
  bool key(json::string_t& k) {
    if (depth_ == 1) key_ = k;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    parseError = e.what();
    return false;
  }

 private:
  bool Enter() {
    if (++depth_ > kMaxDepth) {
      tooDeep = true;
      return false;
    }
    return true;
  }
  bool Leave() {
    --depth_;
    return true;
  }
  // A scalar at the top is not an object; inside a nested value it is ignored.
  bool Good(int v) {
    if (depth_ == 0) return NotObject();
    if (depth_ == 1) {
      values[key_] = v;  // a repeated key: the last one wins
      std::erase(badKeys, key_);
    }
    return true;
  }
  bool Bad() {
    if (depth_ == 0) return NotObject();
    if (depth_ == 1) MarkBad();
    return true;
  }
  bool NotObject() {
    notObject = true;
    return false;
  }
  void MarkBad() {
    values.erase(key_);
    if (std::find(badKeys.begin(), badKeys.end(), key_) == badKeys.end()) badKeys.push_back(key_);
  }

  int depth_ = 0;
  std::string key_;
};

ReadResult Unreadable(std::string reason) {
  ReadResult r;
  r.status = ReadResult::Status::Unreadable;
  r.reason = std::move(reason);
  return r;
}

class FileCloser {
 public:
  explicit FileCloser(int fd) : fd_(fd) {}
  ~FileCloser() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileCloser(const FileCloser&) = delete;
  FileCloser& operator=(const FileCloser&) = delete;

 private:
  int fd_;
};

}  // namespace

ReadResult Read(const std::filesystem::path& file) {
  // O_NONBLOCK: a fifo in the file's place must not hang the game at start.
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return Unreadable("cannot open it: " + ErrnoText());
  }
  FileCloser closer(fd);

  struct stat st {};
  if (::fstat(fd, &st) != 0) return Unreadable("cannot stat it: " + ErrnoText());
  if (!S_ISREG(st.st_mode)) return Unreadable("it is not a regular file");
  if (static_cast<uint64_t>(st.st_size) > kMaxBytes) return Unreadable("it is larger than 1 MiB");

  // Read at most one byte past the cap, in case the size changes under us.
  std::string text(kMaxBytes + 1, '\0');
  size_t got = 0;
  while (got < text.size()) {
    ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Unreadable("cannot read it: " + ErrnoText());
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  if (got > kMaxBytes) return Unreadable("it is larger than 1 MiB");
  text.resize(got);
  if (text.empty()) return Unreadable("it is empty");

  EntryReader reader;
  bool ok = json::sax_parse(text.begin(), text.end(), &reader);
  if (reader.tooDeep) return Unreadable("it is nested too deeply");
  if (reader.notObject || (ok && !reader.sawObject)) return Unreadable("it is not a JSON object");
  if (!ok) return Unreadable("it is not valid JSON (" + reader.parseError + ")");

  ReadResult r;
  r.status = ReadResult::Status::Ok;
  r.values = std::move(reader.values);
  r.badKeys = std::move(reader.badKeys);
  return r;
}

std::string Serialize(const std::map<std::string, int>& values) {
  json doc = json::object();
  for (const auto& [key, value] : values) doc[key] = value;
  // Keys come from game code; a stray invalid UTF-8 byte must not throw here.
  return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

namespace {

// Follows symbolic links to the file they end at (which may not exist yet).
std::filesystem::path FinalTarget(const std::filesystem::path& file) {
  std::filesystem::path at = file;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    std::error_code ec;
    std::filesystem::path next = std::filesystem::read_symlink(at, ec);
    if (ec) return at;
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  return at;  // a loop: the rename below fails and says so
}

std::string TempPrefix(const std::filesystem::path& file) { return file.filename().string() + ".tmp"; }

}  // namespace

bool IsTempFor(const std::filesystem::path& file, const std::filesystem::path& candidate) {
  if (candidate.parent_path() != file.parent_path()) return false;
  return candidate.filename().string().rfind(TempPrefix(file), 0) == 0;
}

std::vector<std::filesystem::path> TempsOf(const std::filesystem::path& given) {
  const std::filesystem::path file = FinalTarget(given);
  std::filesystem::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  const std::string prefix = TempPrefix(file);
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().rfind(prefix, 0) == 0) found.push_back(it->path());
  }
  return found;
}

void RemoveLeftoverTemps(const std::filesystem::path& file) {
  for (const std::filesystem::path& tmp : TempsOf(file)) {
    std::error_code ec;
    // Never a folder or anything else someone put there.
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(tmp, ec))) {
      std::filesystem::remove(tmp, ec);
    }
  }
}

bool WriteAtomically(const std::filesystem::path& given, const std::string& text, std::string& error) {
  const std::filesystem::path file = FinalTarget(given);
  // Unique among processes and among the saves of this one; a name already
  // taken (by anything at all) is simply skipped.
  static std::atomic<unsigned> counter{0};
  std::filesystem::path tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp = file;
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = "cannot create " + tmp.string() + ": " + ErrnoText();
    return false;
  }

  auto fail = [&](const std::string& what) {
    error = what + ": " + ErrnoText();  // before close and unlink touch errno
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  };

  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write " + tmp.string());
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) return fail("cannot sync " + tmp.string());
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail("cannot close " + tmp.string());
  if (::rename(tmp.c_str(), file.c_str()) != 0) return fail("cannot rename " + tmp.string() + " to " + file.string());

  // Makes the rename itself durable. The new file is already in place, so a
  // file system that cannot sync folders is no reason to report a failure.
  std::filesystem::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

  std::string base = file.string() + ".broken-" + stamp;
  std::string candidate = base;
  struct stat st {};
  for (int n = 1; ::lstat(candidate.c_str(), &st) == 0; ++n) {
    if (n > 999) {
      error = "too many broken files named " + base;
      return {};
    }
    candidate = base + "-" + std::to_string(n);
  }
  if (::rename(file.c_str(), candidate.c_str()) != 0) {
    error = ErrnoText();
    return {};
  }
  return candidate;
}

}  // namespace engine::prefs_file
