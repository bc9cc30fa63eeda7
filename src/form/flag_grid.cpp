/*
 * Lays out the language grid from one table of rows and supplies its pictures. The number in a
 * cell decides which pair of control arrays it fills and at which index. Text-language cells are
 * created without picture or caption, and FlagImageList delivers those as a separate list.
 * Picture-language cells get both pictures at once. Pictures are looked up in the program folder
 * first.
 */
#include "form/flag_grid.h"

#include <QFont>

#include "form/artwork.h"
#include "platform/files/files.h"
#include "platform/toolkit/design_font.h"

namespace form {
namespace {

// One row of the grid: its top and what the left and right cells show (0..23 a text
// language's flag-list entry, -1 - k picture language k).
struct Row {
  int top, left, right;
};
// Each of 0..23 and -1..-4 stands here exactly once; a repeated number would load the same array
// index twice.
constexpr Row kRows[14] = {
    {300, 0, 1},    {915, 2, 3},    {1545, -1, -3}, {2115, 4, 5},   {2745, -2, 7},   {3345, 6, 9},   {3930, 8, 11},
    {4545, 10, 13}, {5160, 12, 15}, {5775, 14, 17}, {6390, 16, -4}, {7005, 18, 19}, {7620, 20, 21}, {8235, 22, 23},
};
constexpr int kFlagLeft[2] = {180, 2610};
constexpr int kNameGap = 540;
constexpr int kRightColumnDrop = 60;  // the right column lies a little lower
constexpr const char* kCodes[4] = {"CS", "JP", "CT", "KO"};

QPixmap Resource(const QString& name) {
  QPixmap p;
  p.load(files::AppPathJoin("\\Resources\\Flags\\" + name));
  return p;
}

}  // namespace

void BuildFlagGrid(QWidget* frame, const FlagGrid& grid, int tx, int ty) {
  tx = std::max(1, tx);
  ty = std::max(1, ty);
  // Integer division truncates, unlike MainForm::Ty, which rounds: a top of 1545 at 12 twips per
  // pixel gives 128 here, not 129.
  auto R = [&](int l, int t, int w, int h) { return QRect(l / tx, t / ty, w / tx, h / ty); };
  const QFont font = toolkit::DesignFont(9.75, true);
  for (const Row& row : kRows) {
    for (int col = 0; col < 2; ++col) {
      const int cell = col == 0 ? row.left : row.right;
      const int top = row.top + col * kRightColumnDrop;
      const int left = kFlagLeft[col];
      if (cell >= 0) {
        auto* flag = grid.imgFlagList.Load(cell, new ImageBox(frame));
        flag->SetStretch(true);
        flag->setGeometry(R(left, top, 495, 315));
        flag->setCursor(Qt::ArrowCursor);
        auto* name = grid.lblFlag.Load(cell, new toolkit::Label(frame));
        name->setGeometry(R(left + kNameGap, top, 1800, 315));
        name->setFont(font);
        name->SetBackStyle(0);
        name->SetForeColor(0xE0E0E0);
        name->setCursor(Qt::ArrowCursor);
      } else {
        // Undoes the table's coding: -1 gives 0 and -4 gives 3.
        const int k = -1 - cell;
        auto* flag = grid.imgCharacterFlag.Load(k, new ImageBox(frame));
        flag->SetStretch(true);
        flag->setGeometry(R(left, top, 495, 315));
        flag->SetPicture(PictureLanguageFlag(k));
        flag->setCursor(Qt::ArrowCursor);
        auto* name = grid.imgLangCharacter.Load(k, new ImageBox(frame));
        name->setGeometry(R(left + kNameGap, top, 1800, 315));
        name->SetPicture(PictureLanguageName(k));
        name->setCursor(Qt::ArrowCursor);
      }
    }
  }
}

std::vector<ListImage> FlagImageList() {
  std::vector<ListImage> list;
  for (const auto& [key, tag] : art::FlagKeysAndTags()) {
    // Dividing the tag by 101 gives the file number: "2323" loads "Flag 23.png".
    QPixmap picture = Resource("Flag " + QString::number(tag.toInt() / 101) + ".png");
    if (picture.isNull()) picture = art::Flag(tag);
    list.push_back({picture, key, tag});
  }
  return list;
}

QPixmap PictureLanguageFlag(int k) {
  if (k < 0 || k > 3) return {};
  QPixmap p = Resource(QString("Flag %1.png").arg(kCodes[k]));
  // A missing flag file gives a plain grey 52 x 34 plate; a missing name file gives a null pixmap.
  if (p.isNull()) {
    p = QPixmap(52, 34);
    p.fill(QColor(0xC0, 0xC0, 0xC0));
  }
  return p;
}

QPixmap PictureLanguageName(int k) {
  if (k < 0 || k > 3) return {};
  return Resource(QString("Name %1.png").arg(kCodes[k]));
}

}  // namespace form
