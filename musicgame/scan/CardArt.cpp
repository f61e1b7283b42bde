/*
 * Reads a character's card PNG from the bundle folder into a texture. A file that is missing, does
 * not decode or is not exactly kWidth by kHeight gives null.
 */
#include "musicgame/scan/CardArt.h"

#include "engine/device/system/Application.h"
#include "engine/io/Files.h"
#include "engine/media/images/Texture2D.h"

namespace Tessant::Gnombles {

std::shared_ptr<engine::Texture2D> CardArt::Shipped(GnombleType gnomble) {
  const int id = static_cast<int>(gnomble);
  // Numbers outside 1 to 8 are turned away before a file name is built from them.
  if (id < 1 || id > 8) return nullptr;
  const std::string name = "GN_" + ToString(gnomble);
  const auto bytes = engine::Files::ReadBytes(engine::Application::StreamingAssetsPath() +
                                              "/Asset_Bundles/Android/gnombles_resources/cards/" + name + ".png");
  if (!bytes) return nullptr;
  auto texture = std::make_shared<engine::Texture2D>(2, 2);
  if (!texture->LoadImage(*bytes) || texture->Width() != kWidth || texture->Height() != kHeight) return nullptr;
  texture->name = name;
  return texture;
}

}  // namespace Tessant::Gnombles
