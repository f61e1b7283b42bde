/*
 * Runs the developer console's window and builds it in code. RegisterDiagnosticsTemplates ties
 * template names to the builder functions; AddDiagnosticHub then brings up the hub when developer
 * tools are on. BuildHub lays out the canvas and its pages and stores references to them in a
 * DiagnosticHub, whose Initialize finds the pages under the content root and makes a tab button
 * for each. From then on a pressed button swaps the active page, a three-finger drag opens the
 * window and Close hides it. Builders and runtime code meet only in those stored references and
 * template names.
 */
#include "devtools/console/DiagnosticHub.h"

#include <cmath>

#include "devtools/console/ConsoleTab.h"
#include "devtools/console/InfoTabs.h"
#include "engine/core/Scene.h"
#include "engine/device/input/Input.h"
#include "engine/device/screen/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "framework/App/DeveloperTools.h"
#include "services/parental/ParentGate.h"

namespace Pallomir::Diagnostics {

// ---- the hub -------------------------------------------------------------------------------------------

void DiagnosticHub::Initialize() {
  // Hidden from the start; the window appears only through Open.
  if (auto* root = _RootCanvas.Get()) root->SetActive(false);
  // The old records are dropped first, so buttons from an earlier run are not mixed with the new
  // ones.
  _RuntimeTabDatabase.clear();
  m_order.clear();
  _ActiveTab = nullptr;
  TabButton* active = nullptr;
  if (engine::Transform* content = _TabContentRoot.Get()) {
    bool first = true;
    // Passing true includes inactive objects, so a page that is switched off still gets its
    // button. The first page found becomes the active one.
    for (DiagnosticTab* tab : content->Object().GetComponentsInChildren<DiagnosticTab>(true)) {
      tab->Initialize();
      tab->Toggle(first);
      TabButton* button = AddButton(tab);
      if (first) {
        _ActiveTab = tab;
        active = button;
      }
      first = false;
    }
    // Pages named as templates are added after those already under the content root. Empty names
    // and objects without a DiagnosticTab are skipped.
    for (const std::string& name : _TemplateTabs) {
      if (name.empty()) continue;
      engine::SceneObject* object = engine::Instantiate(name, content);
      DiagnosticTab* tab = object ? object->GetComponent<DiagnosticTab>() : nullptr;
      if (!tab) continue;
      tab->Initialize();
      TabButton* button = AddButton(tab);
      tab->Toggle(false);
      // A template page opens first only when the content root held no page of its own.
      if (!_ActiveTab) {
        _ActiveTab = tab;
        active = button;
      }
    }
  }
  if (DiagnosticTab* tab = _ActiveTab.Get()) {
    tab->Toggle(true);
    // The button can be null when its template failed, even though the page itself is usable.
    if (active && active->_ToggleButton) active->_ToggleButton->SetIsOn(true);
  }
}

// Returns null, and records nothing, when the template gives no TabButton; the page then exists
// without a button. The callback captures this hub, so the buttons must not outlive it.
TabButton* DiagnosticHub::AddButton(DiagnosticTab* tab) {
  engine::SceneObject* object = engine::Instantiate(_TabButtonTemplate, _TabButtonRoot.Get());
  TabButton* button = object ? object->GetComponent<TabButton>() : nullptr;
  if (!button) return nullptr;
  button->Initialize([this](TabButton* b) { OnTabButtonActivated(b); }, tab, _ToggleGroup.Get());
  _RuntimeTabDatabase[button] = tab;
  m_order.push_back(button);
  return button;
}

void DiagnosticHub::OnTabButtonActivated(TabButton* button) {
  // The old page goes off before the new one goes on. Pressing the button of the page already
  // shown therefore leaves it on; the reverse order would hide it.
  if (DiagnosticTab* current = _ActiveTab.Get()) current->Toggle(false);
  _ActiveTab = button->Tab();
  DiagnosticTab* tab = _ActiveTab.Get();
  // A button whose page is gone leaves no page active, and the header keeps its last text.
  if (!tab) return;
  tab->Toggle(true);
  if (auto* header = _HeaderText.Get()) header->text = tab->_HeaderName;
  // The log controls sit in a row outside the log page, so switching that page off does not hide
  // them. The page's type decides here, not its name.
  if (auto* buttons = _ConsoleButtonsContainer.Get()) buttons->SetActive(dynamic_cast<ConsoleTab*>(tab) != nullptr);
}

// The canvas's own active flag is the open state, so there is no second flag to keep in step.
bool DiagnosticHub::IsOpen() const { return _RootCanvas && _RootCanvas->ActiveSelf(); }

// Saves the current orientation before forcing landscape, so that Close can restore it. Call it
// only while closed, as Update does: a second call would save the forced orientation over the
// user's.
void DiagnosticHub::Open() {
  _ScreenOrientation = engine::Screen::Orientation();
  engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
  if (auto* root = _RootCanvas.Get()) root->SetActive(true);
}

void DiagnosticHub::Close() {
  // Without this check, closing a window that was never opened would apply an orientation Open had
  // not saved. It also ensures that _RootCanvas is set for the last line.
  if (!IsOpen()) return;
  engine::Screen::SetOrientation(_ScreenOrientation);
  _RootCanvas->SetActive(false);
}

void DiagnosticHub::Load() { Object().SetName("[DiagnosticHub]"); }

// Start and end heights are read from touch 0, and only in frames with exactly three touches.
// Travel counts up or down: a start at 200 and an end at 350 give 150, which opens the window if
// _DragMinimum is below that.
void DiagnosticHub::Update() {
  if (IsOpen() || engine::Input::TouchCount() != 3) return;
  const engine::Touch touch = engine::Input::GetTouch(0);
  if (touch.phase == engine::TouchPhase::Began) _StartY = touch.position.y;
  if (touch.phase == engine::TouchPhase::Ended && std::abs(_StartY - touch.position.y) > _DragMinimum) Open();
}

// Acts only when the canvas size changes. The match value depends on the screen alone: 1 when it
// is wider than tall, otherwise 0, a square included. If the new scale alters the canvas size
// again, the next pass sets the same value.
void DiagnosticCanvasScaler::Update() {
  auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform());
  if (!rect) return;
  const engine::Vector2 size = rect->Size();
  if (size.x == m_size.x && size.y == m_size.y) return;
  m_size = size;
  if (auto* scaler = Object().GetComponent<engine::CanvasScaler>())
    scaler->matchWidthOrHeight = engine::Screen::Width() > engine::Screen::Height() ? 1.0f : 0.0f;
}

// ---- the console built in code ---------------------------------------------------------------------------

namespace {

using engine::DefaultControls::CreateButton;
using engine::DefaultControls::CreateImage;
using engine::DefaultControls::CreateText;
using engine::DefaultControls::CreateUIObject;

// Each name is used twice, once to register the builder and once to instantiate it, so both places
// must share the constant.
constexpr const char* kTabButtonTemplate = "Templates/DiagnosticTabButton";
constexpr const char* kRowTemplate = "Templates/DiagnosticConsoleRow";

// The cast is unchecked: the object's transform must already be a RectTransform, as it is for
// objects made by the UI helpers.
engine::RectTransform& Rect(engine::SceneObject& object) { return static_cast<engine::RectTransform&>(object.GetTransform()); }

// A rectangle spanning the parent between anchors (fractions of the parent).
engine::SceneObject* Area(const std::string& name, engine::Transform* parent, engine::Vector2 min, engine::Vector2 max) {
  engine::SceneObject* object = CreateUIObject(name, parent);
  Rect(*object).SetAnchors(min, max);
  // A zero size delta adds nothing to the anchored span, so the area follows its parent's size.
  Rect(*object).SetSizeDelta({0, 0});
  return object;
}

engine::Toggle* MakeToggle(const std::string& name, engine::Transform* parent, const std::string& label, bool on) {
  engine::Image* back = CreateImage(name, parent, {150, 60});
  back->color = {0.3f, 0.3f, 0.3f, 1};
  auto* toggle = back->Object().AddComponent<engine::Toggle>();
  // The strip is 8 high and centred 26 below the middle, so it ends at -30, the bottom edge of the
  // 60-high box.
  engine::Image* check = CreateImage("Checkmark", &back->GetTransform(), {150, 8}, {0, -26});
  check->color = {1, 0.8f, 0.2f, 1};
  toggle->graphic = check;
  // The starting state is set silently. Callers add their listeners afterwards, so the state must
  // already agree with whatever the toggle controls.
  toggle->SetIsOnWithoutNotify(on);
  CreateText("Label", &back->GetTransform(), label, {150, 60})->fontSize = 24;
  return toggle;
}

engine::Button* MakeButton(const std::string& name, engine::Transform* parent, const std::string& label) {
  return CreateButton(name, parent, {220, 60}, {}, label);
}

// Builds the object that AddButton instantiates. The title stays empty and no page is attached
// here; AddButton passes the page to TabButton's Initialize.
void BuildTabButton(engine::SceneObject& root) {
  root.AddComponent<engine::RectTransform>()->SetSizeDelta({220, 70});
  auto* back = root.AddComponent<engine::Image>();
  back->color = {0.15f, 0.15f, 0.15f, 1};
  auto* toggle = root.AddComponent<engine::Toggle>();
  // Centred at -31 with a height of 8, the mark ends at -35, the bottom edge of the 70-high
  // button.
  engine::Image* mark = CreateImage("Selected", &root.GetTransform(), {220, 8}, {0, -31});
  mark->color = {1, 0.8f, 0.2f, 1};
  toggle->graphic = mark;
  engine::Text* title = CreateText("Title", &root.GetTransform(), "", {220, 70});
  title->fontSize = 28;
  auto* button = root.AddComponent<TabButton>();
  button->_Title = title;
  button->_ToggleButton = toggle;
}

void BuildRow(engine::SceneObject& root) {
  // The height of 100 equals ConsoleScroller's default _CellSize, from which the number of rows is
  // worked out. Change both together.
  root.AddComponent<engine::RectTransform>()->SetSizeDelta({0, 100});
  auto* back = root.AddComponent<engine::Image>();
  auto* row = root.AddComponent<ConsoleItemRenderer>();
  row->_BackImg = back;
  engine::Image* code = CreateImage("Code", &root.GetTransform(), {16, 80});
  Rect(code->Object()).SetAnchors({0, 0.5f}, {0, 0.5f});
  // With a centred pivot, the 16-wide marker covers 6 to 22 from the left edge.
  Rect(code->Object()).SetAnchoredPosition({14, 0});
  row->_CodeImg = code;
  engine::Text* text = CreateText("Log", &root.GetTransform(), "");
  Rect(text->Object()).SetAnchors({0, 0}, {1, 1});
  // Being 40 narrower than the row and shifted 20 to the right, the text starts 40 in, clear of
  // the marker, and still reaches the right edge.
  Rect(text->Object()).SetSizeDelta({-40, 0});
  Rect(text->Object()).SetAnchoredPosition({20, 0});
  text->fontSize = 24;
  text->alignment = engine::TextAnchor::MiddleLeft;
  row->_LogText = text;
}

// Each page fills the whole content area, so pages lie on top of each other and the hub must keep
// just one switched on. The header given here is what OnTabButtonActivated shows.
template <class Tab>
Tab* MakePage(engine::Transform* content, const std::string& name, const std::string& header) {
  engine::SceneObject* page = Area(name, content, {0, 0}, {1, 1});
  auto* tab = page->AddComponent<Tab>();
  tab->_TabName = name;
  tab->_HeaderName = header;
  return tab;
}

engine::Text* PageText(engine::SceneObject& page) {
  engine::Text* text = CreateText("Info", &page.GetTransform(), "");
  Rect(text->Object()).SetAnchors({0, 0}, {1, 1});
  // With a centred pivot this leaves a margin of 20 at each side and 10 above and below.
  Rect(text->Object()).SetSizeDelta({-40, -20});
  text->fontSize = 26;
  text->supportRichText = true;
  text->alignment = engine::TextAnchor::UpperLeft;
  return text;
}

void BuildConsolePage(engine::Transform* content, engine::SceneObject* buttonsRow) {
  auto* tab = MakePage<ConsoleTab>(content, "Console", "Console");
  engine::SceneObject& page = tab->Object();
  // The list takes the upper 70 percent of the page and the stack trace the rest. At a canvas
  // height of 1080 the content area is 799.2 high and the list about 559, so the scroller starts
  // with 6 rows.
  engine::SceneObject* list = Area("List", &page.GetTransform(), {0, 0.3f}, {1, 1});
  list->AddComponent<engine::Image>()->color = {0, 0, 0, 0.6f};
  auto* scroller = list->AddComponent<ConsoleScroller>();
  scroller->_ItemTemplate = kRowTemplate;
  scroller->_RectTransform = &Rect(*list);
  // Spare rows wait here, outside the list, under an inactive parent that keeps them hidden.
  engine::SceneObject* bin = CreateUIObject("RecycleBin", &page.GetTransform());
  bin->SetActive(false);
  scroller->_RecycleBin = &bin->GetTransform();
  tab->_Scroller = scroller;
  tab->_StackTraceTxt = PageText(*Area("StackTrace", &page.GetTransform(), {0, 0}, {1, 0.3f}));
  engine::SceneObject* full = Area("FullScreenStackTrace", &page.GetTransform(), {0, 0}, {1, 1});
  tab->_FullScreenStackTraceTxt = PageText(*full);
  full->SetActive(false);

  // The log page's own controls, shown only while it is the active page.
  auto* row = &buttonsRow->GetTransform();
  engine::Button* clear = MakeButton("Clear", row, "Clear");
  // This listener and those below hold a plain pointer to the page, though the controls live in
  // another branch of the canvas. Page and controls must go away together.
  clear->onClick.AddListener([tab] { tab->Clear(); });
  engine::Button* last = MakeButton("Last", row, "Last");
  last->onClick.AddListener([tab] { tab->GoToLastEntry(); });
  // The starting states of the three level toggles repeat the scroller's defaults: info on,
  // warnings off, errors on. If they differed, a toggle would show the wrong state until pressed.
  MakeToggle("Info", row, "Info", true)->onValueChanged.AddListener([tab](bool on) { tab->ToggleInfoLog(on); });
  tab->_InfoCountTxt = CreateText("InfoCount", row, "0", {60, 60});
  MakeToggle("Warnings", row, "Warn", false)->onValueChanged.AddListener([tab](bool on) { tab->ToggleWarningLog(on); });
  tab->_WarningCountTxt = CreateText("WarningCount", row, "0", {60, 60});
  MakeToggle("Errors", row, "Error", true)->onValueChanged.AddListener([tab](bool on) { tab->ToggleErrorLog(on); });
  tab->_ErrorCountTxt = CreateText("ErrorCount", row, "0", {60, 60});
  MakeToggle("Filter", row, "Filter", false)->onValueChanged.AddListener([tab](bool on) { tab->ToggleFilter(on); });
  // Created visible although its toggle starts off; ConsoleTab::Initialize hides it.
  engine::SceneObject* filterRoot = CreateUIObject("FilterRoot", row);
  Rect(*filterRoot).SetSizeDelta({300, 60});
  engine::Image* field = CreateImage("FilterInput", &filterRoot->GetTransform(), {300, 60});
  auto* input = field->Object().AddComponent<engine::InputField>();
  input->textComponent = CreateText("Text", &field->GetTransform(), "", {290, 60});
  // The filter runs when editing ends, not at each keystroke, because a change goes through the
  // whole message history again.
  input->onEndEdit.AddListener([tab](const std::string&) { tab->ApplyFilter(); });
  tab->_FilterRoot = filterRoot;
  tab->_FilterInput = input;
}

void BuildCommandsPage(engine::Transform* content) {
  auto* tab = MakePage<VTCommandsTab>(content, "Commands", "Developer commands");
  engine::SceneObject* grid = Area("Buttons", &tab->GetTransform(), {0, 0}, {1, 1});
  auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
  layout->cellSize = {300, 80};
  layout->spacing = {20, 20};
  struct Command {
    const char* name;
    void (*run)();
    bool guestOnly;
    bool gated;  // opens the parents' area or changes the child's stars or data: an adult's action
  };
  // Each entry spells out its type so that the compiler can deduce the list's element type. A new
  // command needs only a new entry, with gated set if it is an adult's action.
  for (const Command& c : {Command{"Play room", &VTCommandsTab::NavigatePlayroom, false, false},
                           Command{"SurpriseLand", &VTCommandsTab::NavigateSurpriseLand, false, false},
                           Command{"Planet", &VTCommandsTab::NavigatePlanet, false, false},
                           Command{"Dashboard", &VTCommandsTab::NavigateDashboard, false, true},
                           Command{"Add 100 stars", &VTCommandsTab::AddStars, false, true},
                           Command{"Use 100 stars", &VTCommandsTab::UseStars, false, true},
                           Command{"Clear stars", &VTCommandsTab::ClearStars, false, true},
                           Command{"Reset child", &VTCommandsTab::ResetChild, true, true}}) {
    engine::Button* button = CreateButton(c.name, &grid->GetTransform(), {300, 80}, {}, c.name);
    if (c.gated) {
      // The function pointer is copied into the listener because the table is gone once the loop
      // ends.
      button->onClick.AddListener([run = c.run] {
        // The gate shows over the app, so the console steps aside for it.
        if (DiagnosticHub::HasInstance()) DiagnosticHub::Instance()->Close();
        // The command is handed to the gate and not called here, so without a gate nothing runs.
        if (vta::ParentGate* gate = vta::ParentGate::Instance()) gate->ShowGate(run);
      });
    } else {
      button->onClick.AddListener(c.run);
    }
    if (c.guestOnly) tab->_GuestUserOnly.emplace_back(&button->Object());
  }
}

void BuildHub(engine::SceneObject& root) {
  root.SetName("[DiagnosticHub]");
  engine::SceneObject* canvasObject = CreateUIObject("Canvas", &root.GetTransform());
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
  canvas->sortingOrder = 32000;  // over everything the app shows
  auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920, 1080};
  canvasObject->AddComponent<DiagnosticCanvasScaler>();
  canvasObject->AddComponent<engine::GraphicRaycaster>();
  engine::Transform* c = &canvasObject->GetTransform();

  engine::SceneObject* back = Area("Background", c, {0, 0}, {1, 1});
  back->AddComponent<engine::Image>()->color = {0.05f, 0.05f, 0.08f, 0.92f};

  // The bands stack without gaps: top from 0.9 to 1, tabs from 0.82, log controls from 0.74, pages
  // below. At a height of 1080 they measure 108, 86.4, 86.4 and 799.2, enough for the 70-high tab
  // buttons and 60-high controls.
  engine::SceneObject* top = Area("Top", c, {0, 0.9f}, {1, 1});
  engine::Text* header = CreateText("Header", &top->GetTransform(), "", {900, 100});
  header->fontSize = 40;
  engine::Button* close = CreateButton("Close", &top->GetTransform(), {160, 80}, {}, "Close");
  Rect(close->Object()).SetAnchors({1, 0.5f}, {1, 0.5f});
  // Centred 100 in from the right edge, the 160-wide button keeps a margin of 20.
  Rect(close->Object()).SetAnchoredPosition({-100, 0});

  engine::SceneObject* tabs = Area("Tabs", c, {0, 0.82f}, {1, 0.9f});
  auto* tabsLayout = tabs->AddComponent<engine::HorizontalLayoutGroup>();
  tabsLayout->spacing = 10;
  tabsLayout->childForceExpandWidth = false;
  // AddButton gives this group to each tab button, which ties their toggles together as one
  // choice.
  auto* group = tabs->AddComponent<engine::ToggleGroup>();

  engine::SceneObject* buttons = Area("ConsoleButtons", c, {0, 0.74f}, {1, 0.82f});
  auto* buttonsLayout = buttons->AddComponent<engine::HorizontalLayoutGroup>();
  buttonsLayout->spacing = 10;
  buttonsLayout->childForceExpandWidth = false;

  engine::SceneObject* content = Area("Content", c, {0, 0}, {1, 0.74f});
  // The order of these calls sets the order of the tabs, and the log page, being first, is the one
  // shown at the start.
  BuildConsolePage(&content->GetTransform(), buttons);
  BuildCommandsPage(&content->GetTransform());
  auto* info = MakePage<VTInfoTab>(&content->GetTransform(), "User", "User and contents");
  info->_InfoText = PageText(info->Object());
  auto* system = MakePage<SystemTab>(&content->GetTransform(), "System", "System");
  system->_InfoText = PageText(system->Object());

  // The hub is added once everything it refers to exists. Its Initialize reads these fields, so it
  // must run after they are filled; without _TabContentRoot it would find no pages.
  auto* hub = root.AddComponent<DiagnosticHub>();
  hub->_RootCanvas = canvasObject;
  hub->_TabButtonRoot = &tabs->GetTransform();
  hub->_TabContentRoot = &content->GetTransform();
  hub->_ConsoleButtonsContainer = buttons;
  hub->_HeaderText = header;
  hub->_ToggleGroup = group;
  hub->_TabButtonTemplate = kTabButtonTemplate;
  close->onClick.AddListener([hub] { hub->Close(); });
}

}  // namespace

// Must run before the hub, its tab buttons or the log rows are instantiated, as they are looked up
// by these names.
void RegisterDiagnosticsTemplates(engine::TemplateRegistry& templates) {
  templates.Register(DiagnosticHub::Template.Name.data(), BuildHub);
  templates.Register(kTabButtonTemplate, BuildTabButton);
  templates.Register(kRowTemplate, BuildRow);
}

void AddDiagnosticHub() {
  // Does nothing when developer tools are off or a hub already exists, so repeated calls do not
  // add a second one.
  if (!vta::DeveloperToolsOn() || DiagnosticHub::HasInstance()) return;
  if (DiagnosticHub* hub = DiagnosticHub::Instance()) hub->Load();
}

}  // namespace Pallomir::Diagnostics
