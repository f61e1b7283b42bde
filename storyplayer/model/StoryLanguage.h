#pragma once
// The languages a story can be played in.

namespace vta {

enum class StoryLanguage {
  English = 0,
  Arabic = 1,
  ChineseSimplified = 2,
  French = 3,
  German = 4,
  Hebrew = 5,
  Indonesian = 6,
  Italian = 7,
  Korean = 8,
  Polish = 9,
  BrazilianPortuguese = 10,
  Russian = 11,
  Spanish = 12,
  Turkish = 13,
  Ukrainian = 14,
  Czech = 15,
  Slovak = 16,
  Romanian = 17,
};

}  // namespace vta
