/*
 * Fills three console pages: one whose static commands open content or dispatch actions, and two
 * that show a single string of rich text put together line by line. The user page rebuilds its
 * text whenever it is enabled, the system page once at start. Both text pages run their colours
 * through HexRgb and read their facts afresh while building, keeping nothing between builds. A
 * missing user, child or content manager leads to fallback values or an empty section.
 */
#include "devtools/console/InfoTabs.h"

#include <fmt/format.h>

#include <any>
#include <cmath>

#include "appbase/model/ContentInfo.h"
#include "content/manager/ContentManager.h"
#include "engine/device/system/Application.h"
#include "engine/device/system/Device.h"
#include "engine/device/screen/Screen.h"
#include "engine/device/system/SystemInfo.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Text.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "services/accounts/Child.h"
#include "services/accounts/User.h"
#include "services/accounts/VTBeginRegistration.h"

namespace Pallomir::Diagnostics {

namespace {

void Open(vta::ContentType type) { vta::ContentManager::OpenContent(type, {}, {}, {}, std::any()); }

template <class A, class... Args>
void Dispatch(Args&&... args) {
  // The action type is named by the caller, since it cannot be deduced; the arguments go to its
  // constructor.
  vta::VTDispatcher::Instance().Dispatch(std::make_shared<A>(std::forward<Args>(args)...));
}

// One page of rich text: section titles and "label<tabs>value" lines in their colours.
class Page {
 public:
  // The colours become hex text once here, so each line only inserts ready strings.
  Page(const engine::Color& title, const engine::Color& label, const engine::Color& value)
      : m_title(HexRgb(title)), m_label(HexRgb(label)), m_value(HexRgb(value)) {}

  Page& Title(const std::string& name, bool first = false) {
    // The first title leaves out the leading blank lines, which would otherwise push the page down
    // from its top.
    m_text += fmt::format("{}<color=#{}><size=50>{}</size></color>\n\n", first ? "" : "\n\n", m_title, name);
    return *this;
  }
  // `label` carries its tabs ("User ID:\t\t").
  Page& Line(const std::string& label, const std::string& value) {
    // Splits the label at its first tab: "User ID:\t\t" gives 8, so the eight characters before it
    // are coloured and both tabs follow outside the tag. Without a tab the whole label is
    // coloured, and the second substr is avoided because it would throw for npos.
    const size_t tabs = label.find('\t');
    m_text += fmt::format("<color=#{}>{}</color>{}<color=#{}>{}</color>\n", m_label, label.substr(0, tabs),
                          tabs == std::string::npos ? "" : label.substr(tabs), m_value, value);
    return *this;
  }
  // The explicit std::string matters: a plain character pointer converts to bool before it
  // converts to std::string, so this overload would call itself without end.
  Page& Line(const std::string& label, bool value) { return Line(label, std::string(value ? "True" : "False")); }
  Page& Line(const std::string& label, int value) { return Line(label, std::to_string(value)); }
  // Adds neither colour nor line break; the caller brings both.
  Page& Raw(const std::string& text) {
    m_text += text;
    return *this;
  }
  // Refers to text inside the page, so BuildPage hands out a copy before its local page is gone.
  const std::string& Text() const { return m_text; }

 private:
  std::string m_title, m_label, m_value, m_text;
};

}  // namespace

std::string HexRgb(const engine::Color& color) {
  // Clamping comes before scaling so that a channel fits two hex digits. The default title colour
  // {1, 0.8, 0.2} becomes 255, 204, 51 and so FFCC33; a channel of 0.5 gives 127.5, rounded to
  // 128, or 80. Alpha is dropped.
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return fmt::format("{:02X}{:02X}{:02X}", byte(color.r), byte(color.g), byte(color.b));
}

// ---- developer commands ----------------------------------------------------------------------------------

void VTCommandsTab::NavigatePlayroom() { Open(vta::ContentType::PlayRoom); }
void VTCommandsTab::NavigateSurpriseLand() { Open(vta::ContentType::Surpriseland); }
void VTCommandsTab::NavigatePlanet() { Open(vta::ContentType::Planet); }
void VTCommandsTab::NavigateDashboard() { vta::ContentManager::OpenParentalDashboard(); }
void VTCommandsTab::AddStars() { Dispatch<vta::VTAddStars>(100, "Debug Added Stars"); }
void VTCommandsTab::UseStars() { Dispatch<vta::VTUseStars>(100, "Debug Used Stars"); }

void VTCommandsTab::ClearStars() {
  const auto child = vta::Child::Current();
  // Clearing is a spend of the whole balance: a child with 250 stars sends 250. Without a current
  // child the action still goes out, with 0.
  Dispatch<vta::VTUseStars>(child ? child->Stars() : 0, "Debug Clear Stars");
}

void VTCommandsTab::ResetChild() { Dispatch<vta::DebugClearGuestSurprises>(); }

void VTCommandsTab::OnEnable() {
  if (_GuestUserOnly.empty()) return;
  const auto user = vta::User::Current();
  // No current user counts as not being the guest here, so the listed objects are hidden;
  // VTInfoTab::BuildPage treats that case the other way round.
  const bool guest = user && user->IsGuest();
  for (const auto& object : _GuestUserOnly)
    if (auto* o = object.Get()) o->SetActive(guest);
}

// ---- user, child and contents -----------------------------------------------------------------------------

std::string VTInfoTab::BuildPage() const {
  Page page(_TitleColor, _ItemTitleColor, _ItemColor);
  const auto user = vta::User::Current();
  const auto child = vta::Child::Current();
  // A missing user is shown as the guest. This also means that user is set whenever guest is
  // false, which the else branch below relies on.
  const bool guest = !user || user->IsGuest();
  page.Title("User:", true);
  if (guest) {
    page.Line("User Email:\t\t", std::string("Guest"));
  } else {
    page.Line("User Email:\t\t", user->Email());
    page.Line("User ID:\t\t", user->UserID());
  }
  // Asks for the user again, since the guest case covers both a guest account and no user at all.
  page.Line("Locale:\t\t", user ? user->LocaleText() : std::string());
  page.Line("Country ID:\t\t", user ? user->CountryID() : std::string());

  page.Title("Child:");
  page.Line("Child Name:\t\t", child ? child->Name() : std::string());
  // A guest's child still shows its name, avatar and counts, but not these personal lines.
  if (!guest && child) {
    page.Line("Child ID:\t\t", child->ChildID());
    page.Line("Gender:\t\t", child->Gender());
    page.Line("Birthday:\t\t", child->Birthday());
  }
  page.Line("Avatar ID:\t\t", child ? child->AvatarID() : 0);
  // The cast picks the int overload; a size_t would be ambiguous between int and bool.
  page.Line("Surprises:\t\t", child ? static_cast<int>(child->UnlockedSurprises().size()) : 0);
  page.Line("Stars:\t\t\t", child ? child->Stars() : 0);

  page.Title("Content:");
  // Asked before Instance() is used, so without a manager the section keeps its title and lists
  // nothing.
  if (vta::ContentManager::HasInstance()) {
    const std::string content = HexRgb(_ContentColor);
    for (const auto& info : vta::ContentManager::Instance()->InstalledContent()) {
      if (!info) continue;
      page.Raw(fmt::format("\t<color=#{}>{}</color>\n", content, vta::ContentTypeName(info->ContentType)));
      page.Line("\t\tContent ID:\t", info->ContentID);
      // Bundle lines appear only for contents that name one, while the ID and both versions are
      // printed for each entry.
      if (!info->BundleName.empty()) page.Line("\t\tBundle:\t\t", info->BundleName);
      if (!info->ResourcesBundleName.empty()) page.Line("\t\tResources:\t", info->ResourcesBundleName);
      page.Line("\t\tCode ver:\t", info->CodeVersion);
      page.Line("\t\tAsset ver:\t", info->AssetVersion());
      page.Raw("\n");
    }
  }
  return page.Text();
}

// Changes made while the page is open show only after it is disabled and enabled again.
void VTInfoTab::OnEnable() {
  if (auto* text = _InfoText.Get()) text->text = BuildPage();
}

// ---- system facts -----------------------------------------------------------------------------------------

std::string SystemTab::BuildPage() const {
  using engine::SystemInfo;
  Page page(_TitleColor, _ItemTitleColor, _ItemColor);
  page.Title("System:", true);
  page.Line("Operating System:\t", SystemInfo::OperatingSystem());
  page.Line("Device Name:\t\t", SystemInfo::DeviceName());
  page.Line("Device Type:\t\t", SystemInfo::DeviceType());
  page.Line("Device Model:\t\t", SystemInfo::DeviceModel());
  page.Line("CPU Type:\t\t\t", SystemInfo::ProcessorType());
  page.Line("CPU Count:\t\t\t", SystemInfo::ProcessorCount());
  page.Line("System Memory:\t\t", std::to_string(SystemInfo::SystemMemorySize()) + " MB");

  // Held as one local value, so the lines below all describe the same query.
  const engine::GraphicsFacts gpu = engine::RenderDevice::Get().Facts();
  page.Title("Graphics:");
  page.Line("Device Name:\t\t", gpu.deviceName);
  page.Line("Device Vendor:\t\t", gpu.deviceVendor);
  page.Line("Device Version:\t\t", gpu.deviceVersion);
  page.Line("Max Tex Size:\t\t", gpu.maxTextureSize);
  // Zero or a negative rate means no usable figure and prints as "Unknown".
  page.Line("Fill Rate:\t\t\t", gpu.pixelFillrate > 0 ? std::to_string(gpu.pixelFillrate) : std::string("Unknown"));
  page.Line("NPOT Support:\t\t", gpu.npotSupport);
  page.Line("3D Textures:\t\t", gpu.supports3DTextures);
  page.Line("Compute Shaders:\t", gpu.supportsComputeShaders);
  page.Line("Vertex Programs:\t", gpu.supportsVertexPrograms);
  page.Line("Image Effects:\t\t", gpu.supportsImageEffects);
  page.Line("Cubemaps:\t\t\t", gpu.supportsCubemaps);
  page.Line("Shadows:\t\t\t", gpu.supportsShadows);
  page.Line("Stencil:\t\t\t", gpu.supportsStencil);
  page.Line("Sparse Textures:\t", gpu.supportsSparseTextures);

  page.Title("Display:");
  page.Line("Resolution:\t\t", std::to_string(engine::Screen::Width()) + "x" + std::to_string(engine::Screen::Height()));
  // The g format drops trailing zeros: 160.0 prints as 160, 160.5 stays 160.5.
  page.Line("DPI:\t\t\t\t", fmt::format("{:g}", engine::Screen::Dpi()));

  page.Title(engine::Application::EngineName() + ":");
  page.Line("Version:\t\t\t", engine::Application::EngineVersion());
  page.Line("Debug:\t\t\t", engine::Application::IsDebugBuild());
  page.Line("System Language:\t", engine::Device::Language());
  // A fixed text, not a query. Passed as a bare literal it would select the bool overload and
  // print "True".
  page.Line("Platform:\t\t\t", std::string("LinuxPlayer"));
  page.Line("Application Version:\t", engine::Application::Version());

  page.Title("Device Features:");
  page.Line("Location:\t\t\t", SystemInfo::SupportsLocationService());
  page.Line("Accelerometer:\t\t", SystemInfo::SupportsAccelerometer());
  page.Line("Gyroscope:\t\t", SystemInfo::SupportsGyroscope());
  page.Line("Vibration:\t\t\t", SystemInfo::SupportsVibration());

  // The system keeps no play-time or level figures: these lines show the device features they stand beside.
  page.Title(engine::Application::ProductName() + ":");
  page.Line("Play Time:\t\t\t", SystemInfo::SupportsLocationService());
  page.Line("Level Play Time:\t", SystemInfo::SupportsAccelerometer());
  page.Line("Current Level:\t\t", SystemInfo::SupportsGyroscope());
  page.Line("Vibration:\t\t\t", SystemInfo::SupportsVibration());
  return page.Text();
}

// Runs once, so the resolution and the other values stay as they were when the page started.
void SystemTab::Start() {
  if (auto* text = _InfoText.Get()) text->text = BuildPage();
}

}  // namespace Pallomir::Diagnostics
