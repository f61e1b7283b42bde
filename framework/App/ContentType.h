#pragma once
// Identifies each content module; a member's name is also the name of the module's data folder.

namespace vta {

enum class ContentType : int {
  PlayRoom = 0,
  Surpriseland = 1,
  UserDashboard = 2,
  AvatarGallery = 3,
  Planet = 4,
  StoryPlayer = 5,
  DrawingsMagic = 150,
  DrawingsFree = 160,
  DrawingsPhoto = 170,
  DrawingsPhysics = 180,
  DrawingsAnimated = 190,
  PellowMiniSafari = 201903,
  Gnombles = 201905,
};

}  // namespace vta
