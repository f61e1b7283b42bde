// The main of every test program. A program holds the tests of one area (tests/engine and the folders
// below it), so that each build links a few programs rather than one per folder; each folder keeps its own
// ctest label. `--gtest_filter=@<folder>` (a folder below tests/, e.g. `@engine/ui`) runs, or with
// `--gtest_list_tests` lists, the tests whose source file lies directly in that folder: the build lists
// each folder's tests so.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The folder a test's source file lies in. A compiler cache may hand the compiler a path relative to the
// build folder, so a relative path is taken from there.
std::filesystem::path FolderOf(const char* file) {
  return std::filesystem::weakly_canonical(std::filesystem::path(VTA_BUILD_DIR) / file).parent_path();
}

// A filter naming every test whose source lies directly in `folder`, or one that runs nothing.
std::string FolderFilter(const std::string& folder) {
  const std::filesystem::path wanted = std::filesystem::weakly_canonical(std::filesystem::path(VTA_TESTS_DIR) / folder);
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  std::string filter;
  for (int i = 0; i < unit.total_test_suite_count(); ++i) {
    const testing::TestSuite& suite = *unit.GetTestSuite(i);
    for (int j = 0; j < suite.total_test_count(); ++j) {
      const testing::TestInfo& test = *suite.GetTestInfo(j);
      if (FolderOf(test.file()) != wanted) continue;
      if (!filter.empty()) filter += ':';
      filter.append(suite.name()).append(".").append(test.name());
    }
  }
  return filter.empty() ? "-*" : filter;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const std::string filter = GTEST_FLAG_GET(filter);
  if (filter.starts_with('@')) GTEST_FLAG_SET(filter, FolderFilter(filter.substr(1)));
  return RUN_ALL_TESTS();
}
