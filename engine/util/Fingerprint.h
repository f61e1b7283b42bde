#pragma once
// A running 64-bit fingerprint of bytes: eight bytes a step (most of what is hashed is long runs of
// floats), the rest one by one. Two inputs with the same fingerprint are taken to be the same.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace engine {

struct Fingerprint {
  uint64_t h = 1469598103934665603ull;
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      uint64_t word;
      std::memcpy(&word, bytes + i, 8);
      h = ((h << 23 | h >> 41) ^ word) * 0x9E3779B97F4A7C15ull;
    }
    for (; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  }
  template <typename T>
  void Put(const T& value) { Add(&value, sizeof value); }
  void Put(const std::string& s) {
    Put(s.size());
    Add(s.data(), s.size());
  }
};

}  // namespace engine
