/*
 * Runs the game binary as a child process and collects its exit status, output and peak memory.
 * StartGame forks and execs with the output going to files in the scratch folder, or into a pipe
 * when a file size limit is set. The pipe's read end waits in Pipes() under the pid until WaitGame
 * takes it, so both calls belong in the same process, with the same scratch folder. The map has no
 * lock.
 */
#include "tests/reliability/Child.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

#ifndef MR_BINARY
#error "MR_BINARY must name the morph-runner binary"
#endif

namespace fs = std::filesystem;

namespace reliability {
namespace {

// Children whose output comes through a pipe: a file size limit would cut
// their stderr short if it went to a file.
std::map<pid_t, int>& Pipes() {
  static std::map<pid_t, int> pipes;
  return pipes;
}

// Stops at end of file and also on an error, which includes a non-blocking pipe that is empty for
// now; only StartGame's O_NONBLOCK keeps it from hanging.
void Drain(int fd, std::string& into) {
  char buf[4096];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return;
    into.append(buf, static_cast<size_t>(n));
  }
}

}  // namespace

std::string GameBinary() {
  const char* env = std::getenv("MR_BINARY");
  return env && *env ? env : MR_BINARY;
}

pid_t StartGame(const std::vector<std::string>& args, const fs::path& scratch, const ChildOptions& options) {
  fs::create_directories(scratch);
  std::vector<std::string> argStrings = {GameBinary()};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv only points into argStrings, which must not change or go away before execv.
  for (auto& s : argStrings) argv.push_back(s.data());
  argv.push_back(nullptr);
  const std::string outPath = (scratch / "stdout").string();
  const std::string errPath = (scratch / "stderr").string();

  int pipeFds[2] = {-1, -1};
  // Close-on-exec keeps the pipe's own descriptors out of the game; the copies made by dup and
  // dup2 lack the flag and stay open.
  if (options.fileSizeLimit && pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  // The child leaves only through execv or _exit, so it never returns into the test program: 126
  // means the setup failed, 127 that the exec did.
  if (pid == 0) {
    int out = pipeFds[1] >= 0 ? dup(pipeFds[1]) : open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = pipeFds[1] >= 0 ? dup(pipeFds[1]) : open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0) _exit(126);
    dup2(out, 1);
    dup2(err, 2);
    close(out);
    close(err);
    if (options.fileSizeLimit) {
      // A write past the limit then fails with EFBIG instead of killing the game.
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    if (options.uid) {
      // Groups go first, as after setuid the process no longer has the right to change them. The
      // uid's number serves as the group id too.
      if (setgroups(0, nullptr) != 0 || setgid(*options.uid) != 0 || setuid(*options.uid) != 0) _exit(126);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pipeFds[0] >= 0) {
    close(pipeFds[1]);
    fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    Pipes()[pid] = pipeFds[0];
  }
  return pid;
}

Outcome WaitGame(pid_t pid, const fs::path& scratch, double timeoutSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  int status = 0;
  int piped = -1;
  if (auto it = Pipes().find(pid); it != Pipes().end()) {
    piped = it->second;
    Pipes().erase(it);
  }
  std::string pipedText;
  rusage usage{};
  for (;;) {
    // Emptied on every pass: a full pipe would block the game in its write, and it would never
    // exit.
    if (piped >= 0) Drain(piped, pipedText);
    pid_t done = wait4(pid, &status, WNOHANG, &usage);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Reaps the killed child, so the outcome normally shows signal 9 and exit code -1.
      wait4(pid, &status, 0, &usage);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  Outcome o;
  o.peakRssKb = usage.ru_maxrss;
  if (WIFEXITED(status)) o.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) o.signal = WTERMSIG(status);
  if (piped >= 0) {
    // Picks up what was written between the last pass and the exit.
    Drain(piped, pipedText);
    close(piped);
    o.err = pipedText;  // stdout and stderr together
    return o;
  }
  o.out = ReadFile(scratch / "stdout");
  o.err = ReadFile(scratch / "stderr");
  return o;
}

Outcome RunGame(const std::vector<std::string>& args, const fs::path& scratch, const ChildOptions& options,
                double timeoutSeconds) {
  return WaitGame(StartGame(args, scratch, options), scratch, timeoutSeconds);
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  // A file that can't be opened reads as an empty string.
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A newline at the end adds no empty line: "a\nb\n" gives two.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> LinesWith(const std::string& text, const std::vector<std::string>& needles) {
  std::vector<std::string> found;
  for (const std::string& line : Lines(text)) {
    bool all = true;
    for (const std::string& n : needles) all = all && line.find(n) != std::string::npos;
    if (all) found.push_back(line);
  }
  return found;
}

std::string SanitizerReport(const std::string& err) {
  // The first marker in this list that occurs wins, even if another stands earlier in the text.
  for (const char* marker : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "terminate called",
                             "SUMMARY: UndefinedBehaviorSanitizer"}) {
    size_t at = err.find(marker);
    if (at != std::string::npos) return err.substr(at, 2000);
  }
  return "";
}

TempFolder::TempFolder(const std::string& tag) {
  std::string pattern = (fs::temp_directory_path() / ("mr-reliab-" + tag + "-XXXXXX")).string();
  // mkdtemp fills in the X's in place, so pattern holds the real path only afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // With an error code remove_all reports failure without throwing, which a destructor must not
  // do.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

}  // namespace reliability
