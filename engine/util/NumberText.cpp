/*
 * Turns floats and doubles into text through std::to_chars, whatever the locale.
 */
#include "engine/util/NumberText.h"

#include <charconv>

namespace engine::NumberText {

namespace {

template <class T>
std::string Write(T value) {
  char buffer[64];
  // to_chars writes no terminating zero, so written.ptr marks the end.
  const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, written.ptr);
}

}  // namespace

std::string Shortest(float value) { return Write(value); }
std::string Shortest(double value) { return Write(value); }

}  // namespace engine::NumberText
