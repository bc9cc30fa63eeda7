// The main window in a picture language: every translated label gets a caption picture
// laid over it, every translated button a picture in place of its caption, the category
// list box gives way to a numbered picture list, and the canvas menu to picture buttons.
#include "common/lang_pic_names.h"
#include "common/program_state.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/toolkit/ground.h"
#include "platform/toolkit/screen.h"
#include "shell/frm_qmr_main.h"
#include "shell/picture_languages.h"

namespace shell {
namespace {
using common::Program;

constexpr const char* kPopUpNames[9] = {"deselect",     "delete",  "copy",      "paste", "move to front",
                                        "move to back", "move up", "move back", "cancel"};

// The "No pic" message: the number is the count at which the walk of the names gave up.
void NoPicture(const QString& what, const QString& name) {
  dialogs::MsgBox(what + "111 " + name, dialogs::MsgBoxButtons::OK, dialogs::MsgBoxIcon::Exclamation, "No pic");
}
}  // namespace

void frmQMRMain::ApplyPictureLanguage() {
  auto& P = Program();
  auto& names = P.LangPicNames;
  const int language = P.PictureLanguage.toInt();
  // 1. The names of the language's pictures, and the pictures themselves, in one reading.
  LangPicsDatabase db;
  db.Read(LangPicsPath());
  LangPicRecordCount = static_cast<int16_t>(std::min(db.RecordCount(), 32767));
  LoadLangPicNames(db.ImageNames(), language, names);

  // 2. The picture-language category controls stand in for the list boxes.
  cmbCategories[0]->hide();
  cmbCategories[1]->hide();
  imgCat->show();
  lblGroup->show();
  imgCatDrop->show();
  for (toolkit::Label* l : LangLabels) l->hide();

  // 3. imgLangML(j) shows the picture of LangPicNames(j); one that the table lacks keeps
  // what it showed.
  const QString code = kPictureLanguageCodes[static_cast<size_t>(std::clamp(language, 0, 3))];
  for (int j = 1; j < common::kLangPicNames && j <= LangPicRecordCount; ++j) {
    const QString entry = names[static_cast<size_t>(j)].trimmed();
    if (entry == common::kBlankPicName) break;
    const QString imageName = code + entry + ".jpg";
    const QPixmap picture = db.Picture(imageName);
    if (picture.isNull()) continue;
    imgLangML[j]->SetPicture(picture);
    if (imageName == code + "click to select.jpg")
      pictemplateclick->SetPicture(picture.toImage(), true);
  }

  // 4. Labels, each by its own name (Label(40) takes the colour tools' hints instead); the
  // pass ends at the first label beyond the language's count of pictures.
  for (size_t j = 1; j < LangLabels.size(); ++j) {
    if (j < names.size() && names[j].trimmed() == QLatin1String(common::kBlankPicName)) break;
    if (j == 42) continue;
    toolkit::Label* label = LangLabels[j];
    const QString name = common::EnglishPicName(toolkit::Tag(label).toInt());
    const auto found =
        common::FindLabelPic(names, name, toolkit::OnDarkGround(label), false, common::LangPicCompare::Exact);
    if (found.index < 0) {
      NoPicture("Did not find label ", name);
      continue;
    }
    toolkit::ImageBox* pic = imgLangpic[static_cast<int>(j)];
    pic->SetPicture(imgLangML[found.index]->Picture());
    pic->move(label->x() + (label->width() - pic->width()) / 2, label->y());
    pic->show();
    pic->raise();
  }

  // 5. Buttons; the pass ends at the first button whose picture the language lacks.
  for (CommandButton* b : LangButtons) {
    const QString name = common::EnglishPicName(toolkit::Tag(b).toInt());
    const auto found = common::FindLangPic(names, name, true, common::LangPicCompare::Exact);
    if (found.hitBlank) break;
    if (found.index < 0) {
      NoPicture("Did not find control ", name);
      continue;
    }
    b->SetCaption("");
    b->SetPicture(imgLangML[found.index]->Picture());
  }

  // 6. The numbered category list of the current mode (it has 30 rows).
  ComboBox* list = cmbCategories[W.TemplateMode == 1 ? 1 : 0];
  const int n = std::min(list->ListCount(), imgCatList.Count());
  const auto group = common::FindLangPic(names, "group", true, common::LangPicCompare::Exact);
  if (group.index >= 0) Templates->ShowCategoryRows(imgLangML[group.index]->Picture(), n);
  else if (!group.hitBlank) NoPicture("Did not find ", "group");

  // 7. In every case.
  cmbCategories[0]->hide();
  cmbCategories[1]->hide();
  lblGroup->SetCaption(QString::number(list->ListIndex() + 1));
  Templates->FitCategoryList(n);

  // 8. The canvas menu's picture buttons.
  for (int k = 0; k < 9; ++k) {
    const auto found = common::FindLangPic(names, kPopUpNames[k], true, common::LangPicCompare::Exact);
    if (found.hitBlank) break;
    if (found.index < 0) {
      NoPicture("Did not find ", kPopUpNames[k]);
      continue;
    }
    cmdRghtClick[k]->SetPicture(imgLangML[found.index]->Picture());
  }
}

}  // namespace shell
