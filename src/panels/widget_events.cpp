/*
 * Watches a widget's events through a filter object and runs a callback at each mouse move.
 */
#include "panels/widget_events.h"

#include <QEvent>


namespace panels {
namespace {
class MoveFilter : public QObject {
 public:
  MoveFilter(QWidget* owner, std::function<void()> onMove) : QObject(owner), onMove_(std::move(onMove)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseMove && onMove_) onMove_();
    // False passes the event on, so the widget still handles the move itself.
    return false;
  }

 private:
  std::function<void()> onMove_;
};
}  // namespace

void OnMouseMove(QWidget* widget, std::function<void()> onMove) {
  if (!widget) return;
  widget->setMouseTracking(true);
  // The widget is the filter's parent and deletes it.
  widget->installEventFilter(new MoveFilter(widget, std::move(onMove)));
}

}  // namespace panels
