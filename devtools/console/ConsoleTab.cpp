/*
 * Collects engine log messages and shows them as a scrolling list that reuses a small set of rows.
 * A message enters through LogCallback on the logging thread and waits in m_arrived under
 * _threadLock; ConsoleTab::Update then takes the whole batch and passes it to ConsoleScroller, so
 * UI work stays out of the callback. The scroller keeps the full history beside a filtered copy,
 * and positions such as _TopIndex and _SelectedIndex count in the filtered copy. Most changes only
 * set _ShouldRefresh, and the scroller's next Update redraws the rows. A click travels back from
 * row to scroller to SelectItem.
 */
#include "devtools/console/ConsoleTab.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/events/EventData.h"

namespace Pallomir::Diagnostics {

// ---- rows ----------------------------------------------------------------------------------------------

engine::Color ConsoleItemRenderer::MarkerColor(ConsoleLogType type) {
  switch (type) {
    case ConsoleLogType::Warning: return {1.0f, 235 / 255.0f, 4 / 255.0f, 1};
    case ConsoleLogType::Log: return {0, 1, 1, 1};
    case ConsoleLogType::Exception: return {1, 0, 1, 1};
    case ConsoleLogType::Error:
    case ConsoleLogType::Assert: return {1, 0, 0, 1};
  }
  // Reached only by a value outside the enum, which gets the same red as an error.
  return {1, 0, 0, 1};
}

void ConsoleItemRenderer::Initialize(std::function<void(int)> onClick) {
  _ClickCallback = std::move(onClick);
  _Initialized = true;
}

void ConsoleItemRenderer::RefreshData(int index, engine::Color backColor, const ConsoleItem& item) {
  _ItemIndex = index;
  if (auto* text = _LogText.Get()) text->text = item.Log;
  if (auto* code = _CodeImg.Get()) {
    code->color = MarkerColor(item.LogType);
    code->SetEnabled(true);
  }
  if (auto* back = _BackImg.Get()) {
    back->color = backColor;
    back->SetEnabled(true);
  }
}

// Blanks the row but leaves its object active and _ItemIndex unchanged, so a click on it still
// reports the old number. Once the list has been emptied, the range check in OnItemClick rejects
// that number.
void ConsoleItemRenderer::Clear() {
  if (auto* text = _LogText.Get()) text->text.clear();
  if (auto* code = _CodeImg.Get()) code->SetEnabled(false);
  if (auto* back = _BackImg.Get()) back->SetEnabled(false);
}

void ConsoleItemRenderer::OnPointerClick(engine::PointerEventData&) {
  if (_ClickCallback) _ClickCallback(_ItemIndex);
}

// ---- the list ------------------------------------------------------------------------------------------

void ConsoleScroller::Initialize(std::function<void(const ConsoleItem&)> callback) {
  _ConsoleItems.clear();
  _FilteredConsoleItems.clear();
  _ClickCallback = std::move(callback);
}

// An entry must pass both tests: its level's switch, then the text filter. Error, Assert and
// Exception share one switch. The text match is a case-sensitive substring search in the message
// alone, not in the stack trace, and an empty filter lets everything through.
bool ConsoleScroller::Passes(const ConsoleItem& item) const {
  bool level = false;
  switch (item.LogType) {
    case ConsoleLogType::Log: level = _ShowInfo; break;
    case ConsoleLogType::Warning: level = _ShowWarnings; break;
    case ConsoleLogType::Error:
    case ConsoleLogType::Assert:
    case ConsoleLogType::Exception: level = _ShowErrors; break;
  }
  if (!level) return false;
  return _FilterString.empty() || item.Log.find(_FilterString) != std::string::npos;
}

// Both sizes become floats before the subtraction because unsigned sizes would wrap round. With 25
// entries and 10 rows the result is 15; with 3 entries and 10 rows, -7 is raised to 0.
float ConsoleScroller::LastTop() const {
  return std::max(0.0f, static_cast<float>(_FilteredConsoleItems.size()) - static_cast<float>(_ActiveItems.size()));
}

void ConsoleScroller::Start() { StartCoroutine(StartRows()); }

engine::Routine ConsoleScroller::StartRows() {
  // Yields once before the rectangle is measured, so the height is not read inside Start itself.
  co_yield nullptr;
  if (!_RectTransform) _RectTransform = dynamic_cast<engine::RectTransform*>(&GetTransform());
  _ContainerHeight = _RectTransform ? _RectTransform->Size().y : 0;
  // A cell size of 0 would make the division below infinite and the row loop endless, so the size
  // is at least 1. A height of 450 with cells of 100 gives 5 rows, the last one partly visible.
  const int cell = std::max(1, _CellSize);
  while (static_cast<float>(_ActiveItems.size()) < _ContainerHeight / static_cast<float>(cell)) CreateRow();
  // Messages may have arrived before the rows existed, when LastTop still returned the whole
  // filtered count. It is worked out again now that the row count is known.
  _TopIndex = LastTop();
  Redraw();
  _AutoScroll = true;
  _SelectedIndex = -1;
  // Set last, since Update does nothing until the first rows are in place.
  m_started = true;
}

// Takes a spare row before instantiating a new one. A reused row keeps the click callback from its
// first creation, so only new rows are initialized. Returns null when the template yields no
// usable row, which ends the growing loop in Refit.
ConsoleItemRenderer* ConsoleScroller::CreateRow() {
  ConsoleItemRenderer* row = nullptr;
  while (!_InactiveActiveItems.empty() && !row) {
    // A spare whose object is gone gives null here; it is dropped from the list and the loop tries
    // the next one.
    row = _InactiveActiveItems.front().Get();
    _InactiveActiveItems.erase(_InactiveActiveItems.begin());
  }
  if (row) {
    row->GetTransform().SetParent(&GetTransform(), false);
    row->Object().SetActive(true);
  } else {
    engine::SceneObject* object = engine::Instantiate(_ItemTemplate, &GetTransform());
    row = object ? object->GetComponent<ConsoleItemRenderer>() : nullptr;
    if (!row) {
      engine::Log::Error("[Diagnostics] The console row template " + _ItemTemplate + " has no row");
      if (object) engine::Destroy(object);
      return nullptr;
    }
    row->Initialize([this](int index) { OnItemClick(index); });
  }
  _ActiveItems.emplace_back(row);
  return row;
}

// Parks a row for CreateRow to reuse. It does not take the row out of _ActiveItems; the caller
// must do that, as Refit does with pop_back.
void ConsoleScroller::Recycle(ConsoleItemRenderer* row) {
  if (!row) return;
  row->GetTransform().SetParent(_RecycleBin.Get(), false);
  row->Object().SetActive(false);
  _InactiveActiveItems.emplace_back(row);
}

// Only raises the flag for a height that changed while the list was disabled; the next Update does
// the refit.
void ConsoleScroller::OnEnable() {
  if (_RectTransform && _RectTransform->Size().y != _ContainerHeight) _OrientationChanged = true;
}

void ConsoleScroller::Refit() {
  _OrientationChanged = false;
  _ContainerHeight = _RectTransform ? _RectTransform->Size().y : 0;
  // Whole rows only: a height of 650 with cells of 100 wants 6. The clamp to 0 comes before the
  // cast because a negative float cannot be converted to size_t.
  const auto wanted = static_cast<size_t>(std::max(0.0f, std::floor(_ContainerHeight / std::max(1, _CellSize))));
  while (_ActiveItems.size() < wanted && CreateRow()) {
  }
  while (_ActiveItems.size() > wanted) {
    Recycle(_ActiveItems.back().Get());
    _ActiveItems.pop_back();
  }
  Redraw();
}

void ConsoleScroller::Update() {
  if (!m_started) return;
  // Compared each frame because nothing here is notified of a resize.
  if (_RectTransform && _RectTransform->Size().y != _ContainerHeight) _OrientationChanged = true;
  if (_OrientationChanged) Refit();
  if (_ShouldRefresh) {
    // However many messages, drags or clicks came since the last frame, they cost one redraw.
    _ShouldRefresh = false;
    Redraw();
  }
}

// Maps row i to entry i + top, where top is _TopIndex cut to a whole number: at 12.7 the first row
// shows entry 12. A top beyond the end, as after a stricter filter, is pulled back first. Rows
// past the last entry are blanked.
void ConsoleScroller::Redraw() {
  if (_TopIndex >= static_cast<float>(_FilteredConsoleItems.size())) _TopIndex = LastTop();
  const auto top = static_cast<size_t>(_TopIndex);
  for (size_t i = 0; i < _ActiveItems.size(); ++i) {
    ConsoleItemRenderer* row = _ActiveItems[i].Get();
    if (!row) continue;
    const size_t entry = i + top;
    if (entry >= _FilteredConsoleItems.size()) {
      row->Clear();
      continue;
    }
    // Stripes follow the entry number, not the row, so an entry keeps its shade while the list
    // scrolls. Selection wins over the stripe.
    const engine::Color back = static_cast<int>(entry) == _SelectedIndex ? _SelectedColor
                               : entry % 2 == 0                          ? _PairColor
                                                                         : _OddColor;
    row->RefreshData(static_cast<int>(entry), back, _FilteredConsoleItems[entry]);
  }
}

void ConsoleScroller::LogItem(const ConsoleItem& item) {
  // The full history is kept even for hidden entries, since Rebuild filters it again whenever a
  // switch or the text changes.
  _ConsoleItems.push_back(item);
  if (Passes(item)) _FilteredConsoleItems.push_back(item);
  if (_AutoScroll) {
    _TopIndex = LastTop();
    _ShouldRefresh = true;
  }
}

void ConsoleScroller::Rebuild() {
  _FilteredConsoleItems.clear();
  // The selection is a position in the filtered list, so it would point at another entry after a
  // rebuild.
  _SelectedIndex = -1;
  for (const ConsoleItem& item : _ConsoleItems)
    if (Passes(item)) _FilteredConsoleItems.push_back(item);
  _AutoScroll = true;
  _ShouldRefresh = true;
}

void ConsoleScroller::GoToLastEntry() {
  _TopIndex = LastTop();
  _AutoScroll = true;
  _ShouldRefresh = true;
}

void ConsoleScroller::SetFilter(const std::string& value) {
  // Ending an edit without changing the text keeps the selection and scroll position, which
  // Rebuild would reset.
  if (value == _FilterString) return;
  _FilterString = value;
  Rebuild();
}

void ConsoleScroller::ToggleInfo(bool value) {
  _ShowInfo = value;
  Rebuild();
}

void ConsoleScroller::ToggleWarnings(bool value) {
  _ShowWarnings = value;
  Rebuild();
}

void ConsoleScroller::ToggleErrors(bool value) {
  _ShowErrors = value;
  Rebuild();
}

void ConsoleScroller::Clear() {
  _ConsoleItems.clear();
  _FilteredConsoleItems.clear();
  _TopIndex = 0;
  _SelectedIndex = -1;
  _AutoScroll = true;
  Redraw();
}

void ConsoleScroller::OnDrag(engine::PointerEventData& eventData) {
  if (!eventData.dragging) return;
  // The fraction is kept so that slow drags add up: at a sensitivity of 0.1, three moves of 4
  // units give 1.2, which moves the list by one entry.
  float top = _TopIndex + eventData.delta.y * _DragSensitivity;
  top = std::min(top, static_cast<float>(_FilteredConsoleItems.size()) - static_cast<float>(_ActiveItems.size()));
  // Must come after the upper limit. With 3 entries and 10 rows that limit is -7, and this lifts
  // it back to 0.
  top = std::max(top, 0.0f);
  // Dragging stops the list following new messages; GoToLastEntry, Rebuild and Clear turn that on
  // again.
  _AutoScroll = false;
  if (top != _TopIndex) {
    _TopIndex = top;
    _ShouldRefresh = true;
  }
}

void ConsoleScroller::OnItemClick(int index) {
  // The index comes from the row's last refresh, and the filtered list may have shrunk since then.
  if (index < 0 || index >= static_cast<int>(_FilteredConsoleItems.size())) return;
  _SelectedIndex = index;
  _ShouldRefresh = true;
  _AutoScroll = false;
  if (_ClickCallback) _ClickCallback(_FilteredConsoleItems[static_cast<size_t>(index)]);
}

engine::Routine ConsoleScroller::SelfTest() {
  for (;;) {
    engine::WaitForSeconds wait{0.2f};
    co_yield wait;
    const std::string text = "Count " + std::to_string(_Count);
    // Counts 0 to 5 give info, warning, info, error, info, warning.
    if (_Count % 2 == 0)
      engine::Log::Info(text);
    else if (_Count % 3 != 0)
      engine::Log::Warning(text);
    else
      engine::Log::Error(text);
    ++_Count;
    if (_AutoScroll) GoToLastEntry();
  }
}

// ---- the page ------------------------------------------------------------------------------------------

namespace {
// Debug and Info both become Log. No engine level maps to Assert.
ConsoleLogType TypeOf(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Warning: return ConsoleLogType::Warning;
    case engine::LogLevel::Error: return ConsoleLogType::Error;
    case engine::LogLevel::Exception: return ConsoleLogType::Exception;
    case engine::LogLevel::Debug:
    case engine::LogLevel::Info: return ConsoleLogType::Log;
  }
  return ConsoleLogType::Log;
}
}  // namespace

void ConsoleTab::Initialize() {
  if (auto* scroller = _Scroller.Get()) scroller->Initialize([this](const ConsoleItem& item) { SelectItem(item); });
  if (auto* filter = _FilterRoot.Get()) filter->SetActive(false);
  // Zero means no sink is registered. The check keeps a second Initialize from adding another one,
  // which would list and count each message twice.
  if (m_sink == 0)
    m_sink = engine::Log::AddSink([this](const engine::LogEntry& entry) { LogCallback(entry.message, {}, TypeOf(entry.level)); });
}

void ConsoleTab::OnDestroy() {
  // The sink's lambda holds this object's pointer, so it has to be removed before the object goes
  // away.
  if (m_sink != 0) engine::Log::RemoveSink(m_sink);
  m_sink = 0;
}

// Touches only the counters and the queue, never the UI. Messages are counted by level whatever
// the filters hide.
void ConsoleTab::LogCallback(const std::string& message, const std::string& stackTrace, ConsoleLogType level) {
  std::lock_guard guard(_threadLock);
  switch (level) {
    case ConsoleLogType::Warning: ++_WarningCount; break;
    case ConsoleLogType::Log: ++_InfoCount; break;
    case ConsoleLogType::Error:
    case ConsoleLogType::Assert:
    case ConsoleLogType::Exception: ++_ErrorCount; break;
  }
  m_countsChanged = true;
  m_arrived.push_back({message, stackTrace, level, false});
}

void ConsoleTab::Update() {
  std::vector<ConsoleItem> arrived;
  int info = 0, warnings = 0, errors = 0;
  bool counts = false;
  {
    std::lock_guard guard(_threadLock);
    // The swap empties the queue in one short step. Rows and texts are updated after the lock is
    // released, so logging threads do not wait for them.
    arrived.swap(m_arrived);
    counts = std::exchange(m_countsChanged, false);
    info = _InfoCount, warnings = _WarningCount, errors = _ErrorCount;
  }
  if (counts) {
    if (auto* t = _InfoCountTxt.Get()) t->text = std::to_string(info);
    if (auto* t = _WarningCountTxt.Get()) t->text = std::to_string(warnings);
    if (auto* t = _ErrorCountTxt.Get()) t->text = std::to_string(errors);
  }
  if (auto* scroller = _Scroller.Get())
    for (const ConsoleItem& item : arrived) scroller->LogItem(item);
}

void ConsoleTab::Clear() {
  std::lock_guard guard(_threadLock);
  for (auto* t : {_InfoCountTxt.Get(), _ErrorCountTxt.Get(), _WarningCountTxt.Get()})
    if (t) t->text = "0";
  if (auto* t = _StackTraceTxt.Get()) t->text.clear();
  if (auto* t = _FullScreenStackTraceTxt.Get()) t->text.clear();
  _ErrorCount = _WarningCount = _InfoCount = 0;
  // Messages still waiting are dropped too, or the next Update would put them into the list just
  // cleared.
  m_arrived.clear();
  m_countsChanged = false;
  if (auto* scroller = _Scroller.Get()) scroller->Clear();
}

void ConsoleTab::GoToLastEntry() {
  if (auto* scroller = _Scroller.Get()) scroller->GoToLastEntry();
}

void ConsoleTab::ToggleInfoLog(bool state) {
  if (auto* scroller = _Scroller.Get()) scroller->ToggleInfo(state);
}

void ConsoleTab::ToggleWarningLog(bool state) {
  if (auto* scroller = _Scroller.Get()) scroller->ToggleWarnings(state);
}

void ConsoleTab::ToggleErrorLog(bool state) {
  if (auto* scroller = _Scroller.Get()) scroller->ToggleErrors(state);
}

void ConsoleTab::ToggleFilter(bool state) {
  if (auto* filter = _FilterRoot.Get()) filter->SetActive(state);
}

void ConsoleTab::ApplyFilter() {
  // Without an input field the filter becomes empty, so only the level switches apply.
  if (auto* scroller = _Scroller.Get()) scroller->SetFilter(_FilterInput ? _FilterInput->GetText() : std::string());
}

void ConsoleTab::SelectItem(const ConsoleItem& item) {
  if (auto* t = _StackTraceTxt.Get()) t->text = item.Stacktrace;
  if (auto* t = _FullScreenStackTraceTxt.Get()) t->text = item.Log + "\r\n" + item.Stacktrace;
}

}  // namespace Pallomir::Diagnostics
