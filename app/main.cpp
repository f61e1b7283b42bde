// vta: the app as a program. Options are parsed from one table (app/RunOptions.cpp); the run itself is
// app/AppRunner.cpp.

#include <cstdio>
#include <string>
#include <vector>

#include "app/AppRunner.h"
#include "app/RunOptions.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  vta::ParsedRunOptions parsed = vta::ParseRunOptions(args);
  if (parsed.error) {
    std::fprintf(stderr, "vta: %s\n%s\n", parsed.error->c_str(), vta::UsageLine().c_str());
    return vta::kExitUsage;
  }
  return vta::RunApp(parsed.options);
}
