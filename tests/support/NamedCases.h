#pragma once
// The cases of a value-parameterised suite, named: each instance takes the case's name, and the case
// prints as that name. ctest's name for an instance of a named case carries the case as gtest prints it
// ("Flux/Suite.Test/Unchanged  # GetParam() = ..."); a struct gtest cannot print shows as its raw bytes,
// pointers among them, so without a printer the name would change from one build or run to the next.
//
//   struct WalkCase { const char* name; ... };
//   VTA_CASE_PRINTS_AS(WalkCase, name)
//   INSTANTIATE_TEST_SUITE_P(Flux, RemovalSafeWalk, ::testing::Values(...), vta::test::CaseName());

#include <ostream>
#include <string>

// Declares how gtest prints `Type`: as its `field` (a name); put it beside the struct, in its namespace.
#define VTA_CASE_PRINTS_AS(Type, field) \
  [[maybe_unused]] inline void PrintTo(const Type& c, std::ostream* os) { *os << c.field; }

namespace vta::test {

// The instance name generator of a suite whose cases have a `name`.
struct CaseName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return std::string(info.param.name);
  }
};

}  // namespace vta::test
