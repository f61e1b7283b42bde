// Every prompt and message of the camera service and its AR games has a text in each shipped language.

#include <gtest/gtest.h>

#include "appbase/localization/VTLanguageManager.h"
#include "camservice/QRConstants.h"
#include "camservice/argames/ARConstants.h"
#include "tests/support/ShellFixture.h"

namespace vta {
namespace {

class CameraServiceTextsTest : public test::ShellFixture {};

TEST_F(CameraServiceTextsTest, EveryKeyHasATextInEveryLanguage) {
  const char* keys[] = {QRConstants::PlaceQRCode,     QRConstants::QRUsed,          ARConstants::FindSurface,
                        ARConstants::SuggestMoreLight, ARConstants::SuggestFlat,     ARConstants::GreatJob,
                        ARConstants::LookAround,       ARConstants::Congratulation,  ARConstants::PointBoxes,
                        ARConstants::ClickBoxes,       ARConstants::YouRock,         ARConstants::TryAgain,
                        ARConstants::InstallARCore,    ARConstants::ParentWarning};
  VTLanguageManager* manager = VTLanguageManager::Instance();
  for (const char* language : {"en", "es", "he", "ar"})
    for (const char* key : keys) EXPECT_NE(manager->GetTextValue(key, language), "") << language << " " << key;
}

}  // namespace
}  // namespace vta
