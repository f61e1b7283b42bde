#pragma once
// Layout and reference records of the story document: placement, sizes, paddings, game-unit vectors and
// references to pages and elements.

#include <optional>
#include <string>
#include <string_view>

#include "engine/io/Json.h"

namespace vta {

enum class HorizontalAlignment { Left = 0, Center = 1, Right = 2 };
enum class VerticalAlignment { Top = 0, Center = 1, Bottom = 2 };
enum class StoryElementTransformHorizontalPivot { Left = 0, Center = 1, Right = 2 };
enum class StoryElementTransformVerticalPivot { Top = 0, Center = 1, Bottom = 2 };

// Distances run from the aligned edge towards the inside of the page (for Center: right and up).
struct StoryElementPosition {
  vta::HorizontalAlignment HorizontalAlignment = vta::HorizontalAlignment::Center;
  vta::VerticalAlignment VerticalAlignment = vta::VerticalAlignment::Center;
  int HorizontalDistance = 0;
  int VerticalDistance = 0;

  bool operator==(const StoryElementPosition&) const = default;
  VTA_FIELDS(HorizontalAlignment, VerticalAlignment, HorizontalDistance, VerticalDistance)
};

// The point of the element that the position places.
struct StoryElementTransformPivot {
  StoryElementTransformHorizontalPivot HorizontalPivot = StoryElementTransformHorizontalPivot::Center;
  StoryElementTransformVerticalPivot VerticalPivot = StoryElementTransformVerticalPivot::Center;

  bool operator==(const StoryElementTransformPivot&) const = default;
  VTA_FIELDS(HorizontalPivot, VerticalPivot)
};

struct StoryElementTransform {
  StoryElementPosition Position;
  // Degrees; positive turns counter-clockwise on screen.
  int Rotation = 0;
  StoryElementTransformPivot Pivot;

  // The shared buttons' corners, pivot centre, both distances = padding.
  static StoryElementTransform TopRight(int padding);
  static StoryElementTransform BottomRight(int padding);
  static StoryElementTransform BottomLeft(int padding);

  bool operator==(const StoryElementTransform&) const = default;
  VTA_FIELDS(Position, Rotation, Pivot)
};

enum class StoryElementSizeType { Absolute = 0, FitContent = 1 };

// Design pixels; a negative value means "fit content".
struct StoryElementSize {
  int Width = -1;
  int Height = -1;

  static constexpr StoryElementSize FitContent() { return {-1, -1}; }
  StoryElementSizeType WidthType() const { return Width < 0 ? StoryElementSizeType::FitContent : StoryElementSizeType::Absolute; }
  StoryElementSizeType HeightType() const { return Height < 0 ? StoryElementSizeType::FitContent : StoryElementSizeType::Absolute; }
  StoryElementSize CopyFrom() const { return {Width, Height}; }

  bool operator==(const StoryElementSize&) const = default;
  VTA_FIELDS(Width, Height)
};

struct StoryElementPadding {
  int Left = 0;
  int Right = 0;
  int Top = 0;
  int Bottom = 0;

  static constexpr StoryElementPadding NoPadding() { return {}; }
  bool operator==(const StoryElementPadding&) const = default;
  VTA_FIELDS(Left, Right, Top, Bottom)
};

// Sizes and vectors in game units.
struct StoryGameElementSize {
  float Width = 10;
  float Height = 10;
  VTA_FIELDS(Width, Height)
};

struct StoryGameElementVector {
  float x = 10;
  float y = 10;
  VTA_FIELDS(x, y)
};

// Only PageId is used (by a go-to-page action).
struct StoryPageRef {
  std::string PageId;
  int PageIndex = 0;
  VTA_FIELDS(PageId, PageIndex)
};

struct StorySiblingElementRef {
  std::string ElementId;
  VTA_FIELDS(ElementId)
};

struct StoryMilestonePageRef {
  int PageIndex = 0;
  VTA_FIELDS(PageIndex)
};

struct StoryPageActionsRef {
  template <class V>
  void Fields(V&) {}
};

// Three decimal integers "Major.Minor.Fix".
struct SemanticVersion {
  int Major = 0;
  int Minor = 0;
  int Fix = 0;

  // Nullopt when the text is not three dot-separated decimal integers.
  static std::optional<SemanticVersion> Parse(std::string_view text);
  bool IsGreaterThan(const SemanticVersion& other) const;
  bool IsEqualTo(const SemanticVersion& other) const;
  bool IsEqualOrGreaterThan(const SemanticVersion& other) const { return IsGreaterThan(other) || IsEqualTo(other); }
};

}  // namespace vta
