#pragma once
// Runs the real morph-runner binary in a child process, the way a player's
// phone would: its own data folder, nothing shared but the files.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace reliability {

struct ChildOptions {
  // Drop to this user and group before exec (a root test wanting a read-only folder).
  std::optional<uid_t> uid;
  // RLIMIT_FSIZE for the child: writes past it fail as on a full disk.
  std::optional<size_t> fileSizeLimit;
};

struct Outcome {
  int exitCode = -1;  // -1 when killed by a signal
  int signal = 0;
  std::string out;
  std::string err;
  long peakRssKb = 0;  // the child's peak resident memory
};

// Where the binary is (MR_BINARY, overridable with the environment variable of that name).
std::string GameBinary();

// Starts the game with `args`; stdout and stderr go to files in `scratch`.
pid_t StartGame(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                const ChildOptions& options = {});
// Waits for it and collects the outcome; gives up (killing it) after `timeoutSeconds`.
Outcome WaitGame(pid_t pid, const std::filesystem::path& scratch, double timeoutSeconds = 300);
Outcome RunGame(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                const ChildOptions& options = {}, double timeoutSeconds = 300);

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& bytes);
std::vector<std::string> Lines(const std::string& text);
// Lines holding every one of `needles`.
std::vector<std::string> LinesWith(const std::string& text, const std::vector<std::string>& needles);
// A sanitizer report or an uncaught exception in a child's stderr, or "".
std::string SanitizerReport(const std::string& err);

// A fresh folder under the system temp folder, removed by the destructor.
class TempFolder {
 public:
  explicit TempFolder(const std::string& tag);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace reliability
