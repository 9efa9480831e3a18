// Where there are no threads (the web build), the analytics writer is a pump
// the shell runs between frames. A binary of its own: threads are turned off
// before the writer first exists.
#include "engine/core/BetweenFrames.h"
#include "sdk/analytics/Analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace BF = engine::BetweenFrames;

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(NoThreadsTest, PumpsRunInOrderAndMayRemoveThemselvesOrAddOthers) {
  std::vector<std::string> ran;
  int second = 0, added = 0;
  int first = BF::AddPump([&] { ran.push_back("first"); });
  second = BF::AddPump([&] {
    ran.push_back("second");
    BF::RemovePump(second);
    added = BF::AddPump([&] { ran.push_back("added"); });
  });
  BF::RunPumps();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  ran.clear();
  BF::RunPumps();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "added"}));
  BF::RemovePump(first);
  BF::RemovePump(added);
  ran.clear();
  BF::RunPumps();
  EXPECT_TRUE(ran.empty());
}

TEST(NoThreadsTest, AnalyticsLinesAreWrittenBetweenFramesOrOnFlush) {
  BF::UseNoThreads();
  ASSERT_FALSE(BF::ThreadsAvailable());
  auto dir = std::filesystem::temp_directory_path() / ("mr-no-threads-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  const auto file = dir / "analytics.jsonl";
  sdk::Analytics::SetOutputFile(file);
  sdk::Analytics::Append("test", "Log", "one", 1.0, nullptr);
  sdk::Analytics::Append("test", "Log", "two", std::nullopt, nullptr);
  // Nothing runs behind the game's back: no thread wrote anything yet.
  EXPECT_TRUE(Lines(file).empty());
  BF::RunPumps();
  std::vector<std::string> lines = Lines(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("\"one\""), std::string::npos);
  EXPECT_NE(lines[1].find("\"two\""), std::string::npos);
  sdk::Analytics::Append("test", "Log", "three", std::nullopt, nullptr);
  sdk::Analytics::Flush();  // a quit writes what waits without a frame
  EXPECT_EQ(Lines(file).size(), 3u);
  std::filesystem::remove_all(dir);
}

}  // namespace
