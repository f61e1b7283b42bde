// Start-up: from starting `vta` (a second start: the parents' warning was accepted by a first start on the
// same folder) until its log says "All done, Opening Main Menu.", against an empty program that loads the
// same shared libraries (/bin/true with vta's needed libraries preloaded): what loading them alone costs.
// Both are whole processes timed in real time from the spawn; the app's folder is made once, outside the
// timing, and each start is stopped (not timed) once it has said the line.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/Compare.h"

extern char** environ;

namespace {

const std::string kLine = "All done, Opening Main Menu.";

// Runs `argv` with `env`, its standard error read by `watch` until it returns true; then the process is
// ended. Returns the seconds from the spawn until `watch` said yes (or the process ended).
double Run(const std::vector<std::string>& args, const std::vector<std::string>& env, bool readUntilLine,
           bool& sawLine) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", 0, 0);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return -1;
  }
  sawLine = false;
  std::string seen;
  char buffer[4096];
  ssize_t n = 0;
  while (!sawLine && (n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
    if (!readUntilLine) continue;
    seen.append(buffer, static_cast<size_t>(n));
    sawLine = seen.find(kLine) != std::string::npos;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  close(pipeFds[0]);
  if (sawLine) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  return seconds;
}

std::vector<std::string> Environment() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  return env;
}

// The app's folder after a first start (the warning accepted), made once.
const std::string& Folder() {
  static const std::string folder = [] {
    const std::string dir = (std::filesystem::temp_directory_path() / ("vta-bench-startup-" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    bool saw = false;
    Run({VTA_EXECUTABLE, "--frames", "600", "--fast", "--quiet", "--data-dir", dir, "--input",
         std::string(VTA_SOURCE_DIR) + "/tests/app/data/FirstStart.input"},
        Environment(), false, saw);
    return dir;
  }();
  return folder;
}

// vta's needed libraries, by name, as its dynamic section lists them.
std::string NeededLibraries() {
  std::string out;
  FILE* p = popen((std::string("readelf -d ") + VTA_EXECUTABLE).c_str(), "r");
  if (!p) return out;
  char line[512];
  while (std::fgets(line, sizeof line, p)) {
    const std::string s = line;
    const auto open = s.find("Shared library: ["), close = s.rfind(']');
    if (open == std::string::npos || close == std::string::npos) continue;
    const size_t from = open + 17;
    out += (out.empty() ? "" : " ") + s.substr(from, close - from);
  }
  pclose(p);
  return out;
}

void BM_StartToMenu(benchmark::State& state) {
  const std::vector<std::string> args = {VTA_EXECUTABLE, "--frames", "100", "--fast", "--data-dir", Folder()};
  const std::vector<std::string> env = Environment();
  for (auto _ : state) {
    bool saw = false;
    const double seconds = Run(args, env, true, saw);
    if (!saw) {
      state.SkipWithError("vta did not reach the main menu");
      return;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_StartToMenu)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EmptyProgramSameLibraries(benchmark::State& state) {
  const std::string libraries = NeededLibraries();
  if (libraries.empty()) {
    state.SkipWithError("vta's needed libraries could not be read");
    return;
  }
  std::vector<std::string> env = Environment();
  env.push_back("LD_PRELOAD=" + libraries);
  for (auto _ : state) {
    bool saw = false;
    state.SetIterationTime(Run({"/bin/true"}, env, false, saw));
  }
}
BENCHMARK(BM_EmptyProgramSameLibraries)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCH_COMPARE("BM_StartToMenu/manual_time", "BM_EmptyProgramSameLibraries/manual_time");

}  // namespace
