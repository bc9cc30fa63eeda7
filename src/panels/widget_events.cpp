#include "panels/widget_events.h"

#include <QEvent>

#include "common/colors.h"
#include "platform/toolkit/controls.h"

namespace panels {
namespace {
class MoveFilter : public QObject {
 public:
  MoveFilter(QWidget* owner, std::function<void()> onMove) : QObject(owner), onMove_(std::move(onMove)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseMove && onMove_) onMove_();
    return false;
  }

 private:
  std::function<void()> onMove_;
};
}  // namespace

uint32_t SwatchColour(const toolkit::Label* swatch) {
  return common::RgbToOle(swatch->palette().color(QPalette::Window).rgb());
}

void OnMouseMove(QWidget* widget, std::function<void()> onMove) {
  if (!widget) return;
  widget->setMouseTracking(true);
  widget->installEventFilter(new MoveFilter(widget, std::move(onMove)));
}

}  // namespace panels
