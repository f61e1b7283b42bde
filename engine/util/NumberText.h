#pragma once
// Numbers as log and label texts: the shortest text that reads back as the same value ("120", "30.5",
// "0.5"), in single or double precision.

#include <string>

namespace engine::NumberText {

std::string Shortest(float value);
std::string Shortest(double value);

}  // namespace engine::NumberText
