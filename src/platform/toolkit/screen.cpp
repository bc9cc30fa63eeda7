/*
 * Answers questions about the primary screen and sets cursors, tags, menus and form positions.
 * Sizes in twips are derived from the screen's pixel rectangle and its logical DPI, both read
 * afresh at each call, so a changed screen shows in the next answer. With no screen, 1920 by 1080
 * pixels and 15 twips per pixel stand in.
 */
#include "platform/toolkit/screen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace toolkit {
namespace {
QScreen* Primary() { return QGuiApplication::primaryScreen(); }
// At 120 dpi this gives 12, at 144 dpi 10.
int Twips(double dpi) { return dpi > 0 ? static_cast<int>(std::nearbyint(1440.0 / dpi)) : 15; }
int g_beeps = 0;
}  // namespace

int TwipsPerPixelX() { return Primary() ? Twips(Primary()->logicalDotsPerInchX()) : 15; }
int TwipsPerPixelY() { return Primary() ? Twips(Primary()->logicalDotsPerInchY()) : 15; }
QRect ScreenRect() { return Primary() ? Primary()->geometry() : QRect(0, 0, 1920, 1080); }
QRect WorkArea() { return Primary() ? Primary()->availableGeometry() : ScreenRect(); }
int ScreenWidthTwips() { return ScreenRect().width() * TwipsPerPixelX(); }
int ScreenHeightTwips() { return ScreenRect().height() * TwipsPerPixelY(); }

void SetMousePointer(QWidget* widget, MousePointer pointer) {
  if (!widget) return;
  Qt::CursorShape shape = Qt::ArrowCursor;
  switch (pointer) {
    // Unsetting lets the widget show its parent's cursor again, which an explicit arrow would
    // override.
    case MousePointer::Default: widget->unsetCursor(); return;
    case MousePointer::Arrow: shape = Qt::ArrowCursor; break;
    case MousePointer::Cross: shape = Qt::CrossCursor; break;
    case MousePointer::IBeam: shape = Qt::IBeamCursor; break;
    case MousePointer::SizeAll: shape = Qt::SizeAllCursor; break;
    // Qt names the diagonals after the slashes: BDiag runs like /, FDiag like \.
    case MousePointer::SizeNESW: shape = Qt::SizeBDiagCursor; break;
    case MousePointer::SizeNS: shape = Qt::SizeVerCursor; break;
    case MousePointer::SizeNWSE: shape = Qt::SizeFDiagCursor; break;
    case MousePointer::SizeWE: shape = Qt::SizeHorCursor; break;
    case MousePointer::Hourglass: shape = Qt::WaitCursor; break;
    case MousePointer::NoDrop: shape = Qt::ForbiddenCursor; break;
    case MousePointer::Hand: shape = Qt::PointingHandCursor; break;
  }
  widget->setCursor(shape);
}

void SetMouseIcon(QWidget* widget, const QPixmap& icon, QPoint hotSpot) {
  // A hot spot of -1, -1 makes Qt use the middle of the pixmap.
  if (widget) widget->setCursor(QCursor(icon, hotSpot.x(), hotSpot.y()));
}

void SetTag(QObject* control, const QString& tag) {
  if (control) control->setProperty("Tag", tag);
}

QString Tag(const QObject* control) { return control ? control->property("Tag").toString() : QString(); }

void Beep() {
  ++g_beeps;
  QApplication::beep();
}

int BeepCount() { return g_beeps; }

void PopupMenu(QMenu* menu, QWidget* owner, QPoint at) {
  if (menu && owner) menu->exec(owner->mapToGlobal(at));
}

}  // namespace toolkit

namespace toolkit {

int16_t GetTaskbarHeight() {
  const int tppY = TwipsPerPixelY();
  const QRect screen = ScreenRect(), work = WorkArea();
  // The work area's bottom edge in the system's exclusive form (top + height).
  const double below = double(ScreenHeightTwips()) / tppY - (work.y() + work.height() - screen.y());
  // A screen 1080 pixels high with a work area of 1040 from its top leaves 40 below, which is 600
  // at 15 twips per pixel.
  return static_cast<int16_t>(std::nearbyint(below * tppY));
}

QPoint CenterFormPosition(double screenWidth, double screenHeight, double formWidth, double formHeight) {
  const float left = (float(screenWidth) - float(formWidth)) / 2.0f;
  // A form 400 high on a screen of 1080 gets (1026 - 400) / 2 = 313; one taller than 1026 would
  // come out negative and is put at 0.
  float top = (float(screenHeight) * 0.95f - float(formHeight)) / 2.0f;
  if (top < 0) top = 0;
  return QPoint(static_cast<int>(std::nearbyint(left)), static_cast<int>(std::nearbyint(top)));
}

void CenterForm(QWidget& form) {
  const QRect s = ScreenRect();
  const QSize size = form.frameGeometry().size();
  // The position is relative to the screen, so the screen's own origin is added.
  form.move(s.topLeft() + CenterFormPosition(s.width(), s.height(), size.width(), size.height()));
}

}  // namespace toolkit
