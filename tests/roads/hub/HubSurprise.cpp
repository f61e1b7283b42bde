/*
 * Sets up both ends of one find: a server double that lists and unlocks the lion, and a folder
 * with the picture of its code. The two meet in LION-1, listed in the catalog and ending the
 * encoded address, so change them together. The replies are fixed when the routes are set.
 */
#include "tests/roads/hub/HubSurprise.h"

#include "camservice/QRCodec.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/media/images/Texture2D.h"
#include "tests/support/server/AppServerDouble.h"

namespace vta::test::hub {

std::string LionPicture() {
  const auto bytes = engine::Files::ReadBytes(engine::Files::Combine(
      engine::Resources::Root(), "StreamingAssets/Asset_Bundles/Android/pellowminisafari_resources/pictures/lion.png"));
  // Copied by range, so zero bytes inside the PNG do not cut it short.
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

void ServeTheLion(AppServerDouble& server) {
  // The catalog appends `lion` to this, so the link must end as the files/lion route below does.
  const std::string files = server.BaseUrl() + AppServerDouble::ApiRoot + "files/";
  const std::string catalog =
      R"({"Timestamp":"100","SurpriseList":[{"SurpriseID":5,"Name":"Lion","AssetName":"Lion","IslandType":1,"IslandPositionID":101,)"
      R"("Is2D":true,"ThumbnailLink":")" + files + R"(lion","RemoteThumbVersion":1,"GameType":1,"QRCodes":["LION-1"]}]})";
  // The handler holds its own copy of the catalog, as it outlives this call.
  server.Route("GET", "v3/surprisery", Credential::None, [catalog](const LoggedRequest&) {
    return Reply{200, catalog, {}};
  });
  // A missing picture is still served with status 200, its body empty.
  const std::string thumbnail = LionPicture();
  server.Route("GET", "files/lion", Credential::None, [thumbnail](const LoggedRequest&) {
    return Reply{200, thumbnail, {}};
  });
  // The game's questions come with the unlock; the answer's trailing space has no cube.
  const Reply unlocked{200,
                       R"({"Timestamp":900,"SurpriseID":5,"State":1,"GameType":1,"GameParams":)"
                       R"("{\"Question_1\":\"Which big cat has a mane?\",\"Question_1_info\":\"It lives in a pride.\",)"
                       R"(\"Question_1_answer\":\"LION \"}"})",
                       {}};
  // Both paths give the same reply, whatever code the request carries.
  for (const char* path : {"v3/validateqr", "v3/unlocksurprise"})
    server.Route("GET", path, Credential::None, [unlocked](const LoggedRequest&) { return unlocked; });
}

std::string LionCodeFolder(const std::string& folder) {
  engine::Files::CreateDirectories(folder);
  engine::Texture2D picture(480, 480);
  // The writer's size must match the texture's, or the pixels would not fit it.
  picture.SetPixels32(QRBarcodeWriter(480, 480).Write("http://qr.corvanta.biz/LION-1"));
  engine::Files::WriteBytes(folder + "/frame.png", picture.EncodeToPNG());
  return folder;
}

}  // namespace vta::test::hub
