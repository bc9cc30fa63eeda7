#pragma once
// The screen object and small services every form uses: twips per pixel from the screen's
// DPI, the screen's size and work area, mouse pointers, a control's Tag, the beep.
#include <QMenu>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>

namespace toolkit {

// Twips per pixel across and down: 1440 / logical DPI, rounded (15 at 96 dpi).
int TwipsPerPixelX();
int TwipsPerPixelY();
// The primary screen in pixels and its work area (the screen less the task bars).
QRect ScreenRect();
QRect WorkArea();
// The screen's size in twips.
int ScreenWidthTwips();
int ScreenHeightTwips();

enum class MousePointer { Default, Arrow, Cross, IBeam, SizeAll, SizeNESW, SizeNS, SizeNWSE, SizeWE, Hourglass, NoDrop, Hand };
void SetMousePointer(QWidget* widget, MousePointer pointer);
void SetMouseIcon(QWidget* widget, const QPixmap& icon, QPoint hotSpot = QPoint(-1, -1));

// The Tag of any control (a text kept with it).
void SetTag(QObject* control, const QString& tag);
QString Tag(const QObject* control);

// The system's default sound. Tests read the count (the offscreen platform is silent).
void Beep();
int BeepCount();

// Shows a pop-up menu at a point of `owner` and returns when it closes.
void PopupMenu(QMenu* menu, QWidget* owner, QPoint at);

}  // namespace toolkit

namespace toolkit {

// Height, in twips, of what lies below the work area (a task bar at the bottom; 0 when it
// sits at the top or a side): (screen height - work-area bottom) in pixels, times the twips
// per pixel, rounded halves to even.
int16_t GetTaskbarHeight();

// Places a dialog: centred across the screen (the left edge is not clamped) and centred
// within the upper 95 % of the screen's height, never above its top edge.
void CenterForm(QWidget& form);
// The same rule on plain numbers (twips or pixels alike): the form's new left and top.
QPoint CenterFormPosition(double screenWidth, double screenHeight, double formWidth, double formHeight);

}  // namespace toolkit
