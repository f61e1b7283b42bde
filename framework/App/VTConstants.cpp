#include "framework/App/VTConstants.h"

#include "engine/io/Settings.h"

namespace vta {

namespace {
// The defaults of data/settings.json, for a settings file that lacks the keys.
constexpr const char* kDefaultCodeLinkBiz = "http://qr.corvanta.biz/";
constexpr const char* kDefaultCodeLinkPellow = "https://qr.pellow.com/";
}  // namespace

std::string VTConstants::QRCodeLinkBiz() { return engine::Settings::GetString("qr.codeLinkBiz", kDefaultCodeLinkBiz); }

std::string VTConstants::QRCodeLinkPellow() {
  return engine::Settings::GetString("qr.codeLinkPellow", kDefaultCodeLinkPellow);
}

}  // namespace vta
