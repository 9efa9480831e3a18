#pragma once
// Opening the files the game keeps (its log, analytics, settings, the data
// folder's lock) so that whatever someone put in their place cannot hang or
// flood it: the open never waits (a FIFO without a writer or reader), and
// anything that is not a regular file (a FIFO, a device such as /dev/zero, a
// folder) is refused. The descriptor returned blocks as usual.
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace engine::Files {

// `flags` as for open(2) (O_CLOEXEC is added). Returns the descriptor, or -1
// with `why` saying what is wrong in a few words ("it is not a regular file")
// and errno set (ENOENT when there is nothing at `path`).
int OpenRegular(const std::filesystem::path& path, int flags, std::string& why, mode_t mode = 0644);

// Writes all of `bytes`; false with errno set on failure.
bool WriteAll(int fd, const char* bytes, size_t size);

// Files the game appends to for as long as it runs (its log, its analytics)
// are kept to a size: once one reaches its limit it moves to OlderName (over
// the one before) and a new one begins, so the two never hold much more than
// twice the limit and the newest lines are always kept.
//   "log.txt" -> "log.1.txt", "analytics.jsonl" -> "analytics.1.jsonl"
std::filesystem::path OlderName(const std::filesystem::path& path);

// When `size` (what `fd`, appending to `path`, holds) has reached `limit`:
// moves the file aside and returns a descriptor on a new one, closing `fd`,
// with `size` set to 0. Where the move or the new file fails, `fd` is emptied
// instead (the newest lines are still to come) and returned. Else returns `fd`.
int RotateWhenFull(int fd, const std::filesystem::path& path, off_t limit, off_t& size);

}  // namespace engine::Files
