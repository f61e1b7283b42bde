#pragma once
// A fresh engine for each test: a virtual clock with a fixed frame time, a temporary persistent-data,
// cache and configuration folder (removed afterwards), a fixed wall clock, the setting random.seed at 1
// (the same draws on every run), and a log capture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace vta::test {

class EngineFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 30.0f;
  // 2026-01-01 00:00:00 UTC.
  static constexpr int64_t kWallClockStartMs = 1767225600000LL;

  void SetUp() override;
  void TearDown() override;

  void TickFrames(int n, float dt = kFrame);
  void TickSeconds(float seconds, float dt = kFrame);

  engine::Engine& Eng() { return *m_engine; }
  const std::string& DataDir() const { return m_dataDir; }
  const std::string& CacheDir() const { return m_cacheDir; }
  const std::string& ConfigDir() const { return m_configDir; }

  // Log entries captured since SetUp.
  const std::vector<engine::LogEntry>& Logged() const { return m_logged; }
  int CountLogged(engine::LogLevel level, const std::string& contains = {}) const;
  void ClearLogged() { m_logged.clear(); }

  // The bytes of the copy a save moved aside because the file at `path` could not be read
  // ("<path>.unreadable-<unix seconds>" at the fixed wall clock); "<none>" when there is none.
  std::string UnreadCopyOf(const std::string& path) const;

 private:
  std::unique_ptr<engine::Engine> m_engine;
  std::string m_dataDir;
  std::string m_cacheDir;
  std::string m_configDir;
  std::vector<engine::LogEntry> m_logged;
  int m_sink = 0;
};

// A unique temporary folder, created.
std::string MakeTempDir(const std::string& prefix);

}  // namespace vta::test
