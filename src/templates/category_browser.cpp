// The category choice and the two icon strips: icon names and pictures from the icon
// databases, the strips' scrolling and the preview of a template icon.
#include <QEvent>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "common/lang_pic_names.h"
#include "common/program_state.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/files/files.h"
#include "platform/gdi/picture_bytes.h"
#include "platform/imagedb/image_database.h"
#include "templates/templates_services.h"

namespace templates {
namespace {
constexpr int kIconPlaces = 151;
// The distance from one icon to the next: 64 pixels of icon and 8 of gap. Icon 2 stands at 4 + 2 *
// 72 = 148.
constexpr int kPitch = 72;
// Index 0 is the shape strip and 1 the template strip, the same k that selects the scroll bar,
// strip, window and combo box. The one-based group number and ".mdb" are added, as in "ShapeIcons
// Group 3.mdb".
const char* const kIconPrefix[2] = {"\\ShapeData\\ShapeIcons Group ", "\\TemplateData\\TemplateIcons Group "};

std::filesystem::path Path(const QString& p) { return std::filesystem::path(p.toStdString()); }

// Mouse moves over the template icons show their preview; over the shape panel or the bare
// part of a strip window they hide it.
class PreviewFilter : public QObject {
 public:
  // The parent owns the filter, so it lives as long as the window whose widgets it watches.
  PreviewFilter(QObject* parent, std::function<void(QObject*)> moved) : QObject(parent), moved_(std::move(moved)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseMove) moved_(watched);
    // False lets the event go on to the widget, so watching the mouse does not take anything away
    // from it.
    return false;
  }

 private:
  std::function<void(QObject*)> moved_;
};
}  // namespace

// To be called once. ConnectIcons can be repeated, but the scroll bars and the category list have
// no such guard: connected twice, one click would open the list and close it again.
void TemplateServices::ConnectStrips() {
  for (int k = 0; k < 2; ++k) {
    QObject::connect(w_.HSIcon[k], &toolkit::ScrollBar::Change, &w_, [this, k] {
      w_.picFraIcons[k]->move(-w_.HSIcon[k]->Value(), w_.picFraIcons[k]->y());
    });
  }
  ConnectIcons();
  ConnectCategoryList();
}

// Runs from ConnectStrips and again at each LoadIcons, to pick up icon places made in between. The
// filter is made once and each icon carries its own mark, so repeating the call adds nothing to
// icons already connected.
void TemplateServices::ConnectIcons() {
  if (!preview_) {
    preview_ = new PreviewFilter(&w_, [this](QObject* o) {
      for (const auto& [i, icon] : w_.imgTemplate)
        if (icon == o) return ShowBigIcon(i);
      HideBigIcon();
    });
    for (QWidget* wdg : {static_cast<QWidget*>(w_.FraShapes), static_cast<QWidget*>(w_.picFraIconMain[0]),
                         static_cast<QWidget*>(w_.picFraIconMain[1])}) {
      // Without tracking, Qt sends mouse moves only while a button is held, and the preview would
      // not follow the pointer.
      wdg->setMouseTracking(true);
      wdg->installEventFilter(preview_);
    }
  }
  // The icon places beyond the first are made at start-up, after the window was attached.
  for (int k = 0; k < 2; ++k) {
    auto& icons = k == 0 ? w_.imgShape : w_.imgTemplate;
    for (const auto& [i, icon] : icons) {
      // The mark is a property on the widget itself. Without it, each change of category would add
      // a connection, and one click would then run the handler several times.
      if (icon->property("qmIconConnected").toBool()) continue;
      icon->setProperty("qmIconConnected", true);
      if (k == 0) {
        QObject::connect(icon, &toolkit::ImageBox::Click, &w_, [this, i = i] { imgShape_Click(i); });
      } else {
        QObject::connect(icon, &toolkit::ImageBox::Click, &w_, [this, i = i] { imgTemplate_Click(i); });
        icon->setMouseTracking(true);
        icon->installEventFilter(preview_);
      }
    }
  }
}

void TemplateServices::ListImageNames(toolkit::ListBox& list, const QString& database) {
  // Cleared before reading, so after a failure the list is empty and callers can go on with a
  // count of 0.
  list.Clear();
  std::vector<QString> names;
  std::string error;
  if (!imagedb::ListImageNames(Path(database), names, &error)) {
    // Told once per database: a strip that cannot be filled stays empty.
    if (std::find(reportedDatabases_.begin(), reportedDatabases_.end(), database) == reportedDatabases_.end()) {
      reportedDatabases_.push_back(database);
      dialogs::MsgBox("The picture list " + database + " cannot be read.", dialogs::MsgBoxButtons::OK,
                      dialogs::MsgBoxIcon::Exclamation, "Quillmoor", &w_);
    }
    return;
  }
  for (const QString& n : names) list.AddItem(n);
}

// Loads the strip for the chosen group. The record files are found by the group's name, but the
// icon database by its number: position 2 opens "Group 3". If the record file is missing, the
// present strip stays.
void TemplateServices::cmbCategories_Click(int index) {
  auto& W = w_.W;
  if (W.InCodeChange) return;
  const int pos = w_.cmbCategories[index]->ListIndex();
  // Position -1 means that nothing is chosen; the upper bound protects the arrays of group names.
  if (pos < 0 || pos >= form::kMaxGroups) return;
  const int n = pos + 1;
  const QString folder = files::AppPath();
  if (index == 0) {
    const QString name = W.ShapeGroupNames[static_cast<size_t>(pos)].trimmed();
    if (!files::FileExists(files::AppPathJoin("\\ShapeData\\Sprite " + name + ".qmr"))) return;
    ListImageNames(*LstShapeBox, files::AppPathJoin(kIconPrefix[0] + QString::number(n) + ".mdb"));
    LoadShapeIcons(n);
  } else if (index == 1) {
    const QString name = W.TemplateGroupNames[static_cast<size_t>(pos)].trimmed();
    if (!files::FileExists(files::AppPathJoin("\\TemplateData\\mMaster " + name + ".qmr"))) return;
    // The record files are opened before the strip changes. If that fails, categoryOpen_ is
    // emptied so that it does not name a category whose files are not open, and the old icons
    // remain.
    if (records::Status st = records::OpenCategoryTemplateFiles(categorySet_, folder.toStdString(), name); !st) {
      categoryOpen_.clear();
      Refuse("Template category " + name, st.message());
      return;
    }
    categoryOpen_ = name;
    // The list must be filled first, since LoadTemplateIcons takes its names and count from it.
    ListImageNames(*LstTemplateBox, files::AppPathJoin(kIconPrefix[1] + QString::number(n) + ".mdb"));
    LoadTemplateIcons(n);
  }
}

void TemplateServices::LoadShapeIcons(int group) { LoadIcons(0, group); }
void TemplateServices::LoadTemplateIcons(int category) { LoadIcons(1, category); }

// Rebuilds strip k from the names already in its list box. It empties all places, sizes the strip
// and its scroll bar, fetches the pictures together and finally brings this strip's window forward
// in place of the other.
void TemplateServices::LoadIcons(int k, int number) {
  ConnectIcons();
  auto& icons = k == 0 ? w_.imgShape : w_.imgTemplate;
  toolkit::ListBox& list = k == 0 ? *LstShapeBox : *LstTemplateBox;
  // All places are cleared, not just those needed now, so that icons of a larger group shown
  // before do not remain.
  for (const auto& [i, icon] : icons) {
    icon->SetPicture(QPixmap());
    icon->hide();
  }
  // More names than icon places: the strip offers the first 151.
  const int count = std::min(list.ListCount(), kIconPlaces);
  icons[0]->setGeometry(4, 2, 64, 64);
  w_.picFraIcons[k]->SetSize(std::max(1, count * kPitch), w_.picFraIcons[k]->height());
  // The number of whole places in view, rounded to the nearest: a window 500 wide gives 6.94, so
  // 7.
  const int visible = static_cast<int>(std::nearbyint(w_.picFraIconMain[k]->width() / double(kPitch)));
  auto* bar = w_.HSIcon[k];
  bar->SetMin(0);
  // With 10 icons and 7 in view, the range ends at 72 * 3 = 216 and a large step is 72 * 6 = 432.
  // When everything fits, the range is 0 and the bar is hidden.
  bar->SetMax(std::max(0, kPitch * (count - visible)));
  bar->SetSmallChange(kPitch);
  bar->SetLargeChange(std::max(kPitch, kPitch * (visible - 1)));
  bar->setVisible(visible < count);
  bar->SetValue(0);
  const QString database = files::AppPathJoin(kIconPrefix[k] + QString::number(number) + ".mdb");
  // Without a readable database the function ends here or just below: the strip stays empty and
  // the two strip windows are not switched.
  if (!files::FileExists(database)) return;
  imagedb::ImageDatabase db;
  if (!db.Open(Path(database))) return;
  std::vector<QString> names;
  for (int i = 0; i < count; ++i) names.push_back(list.List(i));
  // The strip's pictures in one run of the database reader.
  const std::vector<imagedb::ImageDatabase::Fetched> pictures = db.FetchImages(names);
  for (int i = 0; i < count; ++i) {
    // A picture that is missing or cannot be decoded leaves a gap. The others keep their places,
    // since the position comes from i, and i is also the index that a click reports.
    if (pictures[i].lookup != imagedb::Lookup::Found) continue;
    const QPixmap picture = QPixmap::fromImage(gdi::DecodePictureBytes(pictures[i].bytes.data(), pictures[i].bytes.size()));
    if (picture.isNull()) continue;
    auto* icon = icons[i];
    // A shape icon takes the size of its picture; a template icon is held at 64 by 64.
    if (k == 0) icon->setGeometry(4 + i * kPitch, 2, picture.width(), picture.height());
    else icon->setGeometry(4 + i * kPitch, 2, 64, 64);
    icon->SetPicture(picture);
    icon->show();
  }
  w_.picFraIconMain[k]->show();
  w_.picFraIconMain[1 - k]->hide();
}

void TemplateServices::ShowBigIcon(int index) {
  auto* icon = w_.imgTemplate[index];
  // An empty place leaves the preview as it is.
  if (!icon || !icon->HasPicture()) return;
  const QPixmap& p = icon->Picture();
  w_.picBigIcon->SetPicture(p.toImage(), true);
  // The icon's x counts from the start of the strip, so the scroll value is taken off: icon 9 at
  // 652 with the bar at 216 puts the preview at 436.
  w_.picBigIcon->move(icon->x() - w_.HSIcon[1]->Value(), w_.picBigIcon->y());
  w_.picBigIcon->show();
  w_.picBigIcon->raise();
}

void TemplateServices::HideBigIcon() { w_.picBigIcon->hide(); }

void TemplateServices::ConnectCategoryList() {
  for (QWidget* opener : {static_cast<QWidget*>(w_.imgCat), static_cast<QWidget*>(w_.imgCatDrop)})
    QObject::connect(static_cast<toolkit::ImageBox*>(opener), &toolkit::ImageBox::Click, &w_,
                     [this] { ToggleCategoryList(); });
  QObject::connect(w_.lblGroup, &toolkit::Label::Click, &w_, [this] { ToggleCategoryList(); });
  // The picture and the number of a row are separate widgets, so both are connected and lead to
  // the same category.
  for (const auto& [i, row] : w_.imgCatList)
    QObject::connect(row, &toolkit::ImageBox::Click, &w_, [this, i = i] { SelectCategory(static_cast<int16_t>(i)); });
  for (const auto& [i, number] : w_.lblnum)
    QObject::connect(number, &toolkit::Label::Click, &w_, [this, i = i] { SelectCategory(static_cast<int16_t>(i)); });
}

void TemplateServices::ToggleCategoryList() {
  // isHidden looks at the list's own state. isVisible would also be false while a parent is
  // hidden, and the list would then be opened instead of closed.
  if (!w_.fraCategory->isHidden()) {
    w_.fraCategory->hide();
    return;
  }
  w_.FraShapes->SetBorderStyle(0);
  w_.fraCategory->show();
  w_.fraCategory->raise();
}

void TemplateServices::SelectCategory(int16_t index) {
  auto& W = w_.W;
  // The mode also indexes cmbCategories below, so other values must stop here.
  if (W.TemplateMode != 0 && W.TemplateMode != 1) return;
  w_.FraShapes->SetBorderStyle(1);
  w_.fraCategory->hide();
  // The combo box is set only when the choice differs, so picking the current category again just
  // closes the list.
  if (w_.cmbCategories[W.TemplateMode]->ListIndex() != index) w_.cmbCategories[W.TemplateMode]->SetListIndex(index);
  w_.lblGroup->SetCaption(QString::number(index + 1));
}

// Shows the first rows with the same group picture and a one-based number, and hides the others.
// Each number label starts where its picture ends and fills the rest: in a frame 200 wide, a
// picture at 10 and 60 wide gives a label at 70, 130 wide.
void TemplateServices::ShowCategoryRows(const QPixmap& group, int rows) {
  const int n = std::clamp(rows, 0, w_.imgCatList.Count());
  for (int i = 0; i < w_.imgCatList.Count(); ++i) {
    toolkit::ImageBox* img = w_.imgCatList[i];
    toolkit::Label* number = w_.lblnum[i];
    if (i >= n) {
      img->hide();
      number->hide();
      continue;
    }
    img->SetPicture(group);
    number->move(img->x() + img->width(), number->y());
    number->resize(std::max(0, w_.fraCategory->width() - img->x() - img->width()), number->height());
    number->SetCaption(QString::number(i + 1));
    img->show();
    number->show();
  }
  // The closed selector gets the same picture and layout, measured against FraShapes.
  w_.imgCat->SetPicture(group);
  w_.lblGroup->move(w_.imgCat->x() + w_.imgCat->width(), w_.lblGroup->y());
  w_.lblGroup->resize(std::max(0, w_.FraShapes->width() - w_.imgCat->x() - w_.imgCat->width()), w_.lblGroup->height());
}

void TemplateServices::FitCategoryList(int rows) {
  // At least 1, because the height below is divided by it.
  const int ty = std::max<int>(1, w_.W.TwipsPerPixelY);
  w_.fraCategory->raise();
  // Rows are 300 twips high, and the first row's top is turned into twips before the sum goes back
  // to pixels. With 15 twips to the pixel, 5 rows and a top of 4 give (1500 + 60) / 15 = 104.
  w_.fraCategory->resize(w_.fraCategory->width(), (rows * 300 + w_.imgCatList[0]->y() * ty) / ty);
}

// Rebuilds the list for the shape (0) or template (1) categories. All rows are cleared first, so
// the rows stay hidden when no group picture is found.
void TemplateServices::RebuildCategoryList(int mode) {
  if (mode != 0 && mode != 1) return;
  auto& names = common::Program().LangPicNames;
  for (const auto& [i, img] : w_.imgCatList) {
    img->SetPicture(QPixmap());
    img->hide();
    w_.lblnum[i]->SetCaption(QString());
    w_.lblnum[i]->hide();
  }
  toolkit::ComboBox* list = w_.cmbCategories[mode];
  // Limited to the rows that exist, even if the combo box holds more categories.
  const int rows = std::min(list->ListCount(), w_.imgCatList.Count());
  // The first "group" before any "Blank"; without one the list stays empty.
  for (auto& entry : names) entry = entry.trimmed();
  // The comparison is exact, which is why the names were trimmed just before. That trimming
  // changes the shared LangPicNames themselves.
  const common::LangPicLookup group = common::FindLangPic(names, QStringLiteral("group"), true, common::LangPicCompare::Exact);
  if (group.index > 0 && w_.imgLangML.Has(group.index)) ShowCategoryRows(w_.imgLangML[group.index]->Picture(), rows);
  // Shows the one-based position; with nothing chosen, -1 + 1 gives 0.
  w_.lblGroup->SetCaption(QString::number(list->ListIndex() + 1));
  FitCategoryList(rows);
}

}  // namespace templates
