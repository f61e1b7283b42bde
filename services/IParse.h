#pragma once
// A parser of a server answer into a value: keeps the text it parsed and the value it made.

#include <string>

namespace vta {

template <class T>
class IParse {
 public:
  virtual ~IParse() = default;
  // The text given to Parse.
  std::string Json;
  // The value made by Parse.
  T Result{};
  virtual T Parse(const std::string& json) = 0;
};

}  // namespace vta
