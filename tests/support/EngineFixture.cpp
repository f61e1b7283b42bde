/*
 * Surrounds each test with its own engine, folders, wall clock and log sink, and takes them down
 * again. SetUp installs the sink and the three paths before it builds the engine, so the engine
 * starts with them in place. TearDown destroys the engine first and only then resets the clock,
 * sink and paths and deletes the folders. These settings are made through static calls, so one
 * left behind would reach the next test.
 */
#include "tests/support/EngineFixture.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Time.h"
#include "engine/device/system/Application.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"

namespace vta::test {

std::string MakeTempDir(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  // mkdtemp overwrites the six X in place and returns a pointer into pattern, so pattern must be
  // writable; the return copies it into a new string.
  char* made = ::mkdtemp(pattern.data());
  if (!made) throw std::runtime_error("mkdtemp failed");
  return made;
}

void EngineFixture::SetUp() {
  engine::Log::SetConsoleOutput(std::getenv("VTA_TEST_LOG") != nullptr);
  engine::Log::SetEnabled(true);
  m_sink = engine::Log::AddSink([this](const engine::LogEntry& e) { m_logged.push_back(e); });
  m_dataDir = MakeTempDir("vta-data-");
  m_cacheDir = MakeTempDir("vta-cache-");
  m_configDir = MakeTempDir("vta-config-");
  engine::Application::SetPersistentDataPath(m_dataDir);
  engine::Application::SetTemporaryCachePath(m_cacheDir);
  engine::Application::SetConfigurationPath(m_configDir);
  m_engine = std::make_unique<engine::Engine>();
  engine::Clock::SetFixed(kWallClockStartMs);
  // The same draws on every run and machine; a test may set another seed before its first draw.
  engine::Settings::Set("random.seed", "1");
}

void EngineFixture::TearDown() {
  // Clears read and write failures a test may have asked for, before the engine shuts down.
  engine::Files::FailReadsOf(std::nullopt);
  engine::Files::FailAtomicWritesAt(std::nullopt);
  m_engine.reset();
  engine::Clock::SetFixed(std::nullopt);
  engine::Log::RemoveSink(m_sink);
  engine::Application::SetPersistentDataPath("");
  engine::Application::SetTemporaryCachePath("");
  engine::Application::SetConfigurationPath("");
  engine::Files::DeleteTree(m_dataDir);
  engine::Files::DeleteTree(m_cacheDir);
  engine::Files::DeleteTree(m_configDir);
}

void EngineFixture::TickFrames(int n, float dt) { m_engine->RunFrames(n, dt); }
void EngineFixture::TickSeconds(float seconds, float dt) { m_engine->RunSeconds(seconds, dt); }

int EngineFixture::CountLogged(engine::LogLevel level, const std::string& contains) const {
  int n = 0;
  for (auto& e : m_logged)
    if (e.level == level && (contains.empty() || e.message.find(contains) != std::string::npos)) ++n;
  return n;
}

std::string EngineFixture::UnreadCopyOf(const std::string& path) const {
  // The wall clock is fixed, so the suffix is known: 1767225600000 / 1000 gives
  // ".unreadable-1767225600".
  return engine::Files::ReadText(path + ".unreadable-" + std::to_string(kWallClockStartMs / 1000)).value_or("<none>");
}

}  // namespace vta::test
