// Files the game appends to for as long as it runs: kept to their limit, the
// older lines in one older file, the newest always in the file itself.
#include "engine/core/Files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Files, OlderNamesKeepTheExtension) {
  EXPECT_EQ(engine::Files::OlderName("/d/log.txt"), fs::path("/d/log.1.txt"));
  EXPECT_EQ(engine::Files::OlderName("/d/analytics.jsonl"), fs::path("/d/analytics.1.jsonl"));
  EXPECT_EQ(engine::Files::OlderName("plain"), fs::path("plain.1"));
}

TEST(Files, AnAppendedFileStaysWithinItsLimitAndKeepsTheNewestLines) {
  const fs::path dir = fs::temp_directory_path() / ("mr-files-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "log.txt";
  constexpr off_t kLimit = 1000;
  std::string why;
  int fd = engine::Files::OpenRegular(file, O_WRONLY | O_APPEND | O_CREAT, why);
  ASSERT_GE(fd, 0) << why;
  off_t size = 0;
  for (int i = 0; i < 500; ++i) {
    const std::string line = "line " + std::to_string(i) + "\n";
    fd = engine::Files::RotateWhenFull(fd, file, kLimit, size);
    ASSERT_TRUE(engine::Files::WriteAll(fd, line.data(), line.size()));
    size += static_cast<off_t>(line.size());
    ASSERT_LT(fs::file_size(file), static_cast<uintmax_t>(kLimit + 16)) << i;
  }
  ::close(fd);
  const std::string newer = Read(file), older = Read(engine::Files::OlderName(file));
  EXPECT_NE(newer.find("line 499\n"), std::string::npos);
  EXPECT_LE(older.size(), static_cast<size_t>(kLimit + 16));
  // The older file ends where the newer begins.
  const std::string lastOlder = older.substr(older.rfind("line "));
  const int n = std::stoi(lastOlder.substr(5));
  EXPECT_EQ(newer.rfind("line " + std::to_string(n + 1) + "\n", 0), 0u) << newer.substr(0, 40);
  fs::remove_all(dir);
}

}  // namespace
