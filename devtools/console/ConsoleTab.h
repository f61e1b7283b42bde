#pragma once
// The console's log page: every message of the engine log, from any thread, in a recycled list of rows
// with level and text filters, counts per level and the selected message's details.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "devtools/console/DiagnosticTab.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/ui/events/EventHandlers.h"

namespace engine {
class Image;
class InputField;
class RectTransform;
class Transform;
}  // namespace engine

namespace Pallomir::Diagnostics {

// The console's own order of log levels.
enum class ConsoleLogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

struct ConsoleItem {
  std::string Log;
  std::string Stacktrace;
  ConsoleLogType LogType = ConsoleLogType::Log;
  bool IsSelected = false;
};

class ConsoleItemRenderer : public engine::Component, public engine::IPointerClickHandler {
 public:
  engine::Ref<engine::Text> _LogText;
  engine::Ref<engine::Image> _CodeImg;
  engine::Ref<engine::Image> _BackImg;
  int _ItemIndex = 0;
  std::function<void(int)> _ClickCallback;
  bool _Initialized = false;

  void Initialize(std::function<void(int)> onClick);
  bool Initialized() const { return _Initialized; }
  void RefreshData(int index, engine::Color backColor, const ConsoleItem& item);
  void Clear();
  void OnPointerClick(engine::PointerEventData& eventData) override;

  // The level marker's colour.
  static engine::Color MarkerColor(ConsoleLogType type);
};

class ConsoleScroller : public engine::Component, public engine::IDragHandler {
 public:
  std::string _ItemTemplate;  // template of one row (a ConsoleItemRenderer)
  int _CellSize = 100;
  float _DragSensitivity = 0.1f;
  engine::Ref<engine::Transform> _RecycleBin;
  engine::Color _PairColor{0.2f, 0.2f, 0.2f, 1};
  engine::Color _OddColor{0.25f, 0.25f, 0.25f, 1};
  engine::Color _SelectedColor{0.2f, 0.35f, 0.6f, 1};
  std::vector<engine::Ref<ConsoleItemRenderer>> _ActiveItems;
  std::vector<engine::Ref<ConsoleItemRenderer>> _InactiveActiveItems;
  std::vector<ConsoleItem> _ConsoleItems;
  std::vector<ConsoleItem> _FilteredConsoleItems;
  engine::Ref<engine::RectTransform> _RectTransform;
  std::function<void(const ConsoleItem&)> _ClickCallback;
  float _TopIndex = 0;
  float _ContainerHeight = 0;
  bool _AutoScroll = true;
  int _SelectedIndex = -1;
  bool _ShouldRefresh = false;
  bool _OrientationChanged = false;
  bool _ShowInfo = true;
  bool _ShowWarnings = false;
  bool _ShowErrors = true;
  std::string _FilterString;
  int _Count = 0;

  void Initialize(std::function<void(const ConsoleItem&)> callback);
  void LogItem(const ConsoleItem& item);
  void Rebuild();
  void GoToLastEntry();
  void ToggleInfo(bool value);
  void ToggleWarnings(bool value);
  void ToggleErrors(bool value);
  void SetFilter(const std::string& value);
  void Clear();
  void OnItemClick(int index);
  void OnDrag(engine::PointerEventData& eventData) override;
  bool ShowInfo() const { return _ShowInfo; }
  bool ShowWarnings() const { return _ShowWarnings; }
  bool ShowErrors() const { return _ShowErrors; }

  // The first entry shown when the list follows the newest one: filtered count less the rows, at least 0.
  float LastTop() const;
  bool Passes(const ConsoleItem& item) const;
  // A task nobody starts in the app: logs "Count {n}" every 0.2 s at changing levels.
  engine::Routine SelfTest();

  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  engine::Routine StartRows();
  ConsoleItemRenderer* CreateRow();
  void Recycle(ConsoleItemRenderer* row);
  void Refit();
  void Redraw();
  bool m_started = false;
};

class ConsoleTab : public DiagnosticTab {
 public:
  engine::Ref<ConsoleScroller> _Scroller;
  engine::Ref<engine::Text> _StackTraceTxt;
  engine::Ref<engine::Text> _FullScreenStackTraceTxt;
  engine::Ref<engine::Text> _InfoCountTxt;
  engine::Ref<engine::Text> _ErrorCountTxt;
  engine::Ref<engine::Text> _WarningCountTxt;
  engine::Ref<engine::SceneObject> _FilterRoot;
  engine::Ref<engine::InputField> _FilterInput;
  int _ErrorCount = 0;
  int _WarningCount = 0;
  int _InfoCount = 0;

  void Initialize() override;
  void Clear();
  void GoToLastEntry();
  void ToggleInfoLog(bool state);
  void ToggleWarningLog(bool state);
  void ToggleErrorLog(bool state);
  void ToggleFilter(bool state);
  void ApplyFilter();
  void SelectItem(const ConsoleItem& item);
  // Intake of one message, on the thread that logged it.
  void LogCallback(const std::string& message, const std::string& stackTrace, ConsoleLogType level);

  void Update() override;
  void OnDestroy() override;

 private:
  std::mutex _threadLock;
  std::vector<ConsoleItem> m_arrived;  // taken in under the lock, handed to the scroller on the main thread
  bool m_countsChanged = false;
  int m_sink = 0;
};

}  // namespace Pallomir::Diagnostics
