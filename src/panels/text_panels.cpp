/*
 * Ties the text panel and the text-colour panel to the document's current object.
 * ConnectTextPanels routes the controls' signals to the handlers; the two Show functions go the
 * other way and fill the controls from the record, with InCodeChange set so that guarded handlers
 * ignore the filling. Handlers that alter the object write to its record first, then call
 * MarkCompositionChanged and redraw if there is a canvas. Style, alignment, font and size take
 * effect at once, while the words typed into the edit box reach the record only through
 * cmdChangeText_Click.
 */
#include <QButtonGroup>
#include <QLineEdit>

#include "canvas/document.h"
#include "canvas/window_link.h"
#include "common/program_state.h"
#include "panels/panels_services.h"
#include "panels/text_rules.h"

namespace panels {
namespace {
constexpr int kTextColourTarget = 4;

// Unchecks every button of an option group, which the user cannot do: a stored value that
// names no button selects none.
void ClearOptions(std::initializer_list<toolkit::OptionButton*> options) {
  for (auto* o : options) {
    QButtonGroup* group = o->group();
    const bool exclusive = group ? group->exclusive() : o->autoExclusive();
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for the
    // one call and then put back as it was found.
    if (group) group->setExclusive(false);
    else o->setAutoExclusive(false);
    o->setChecked(false);
    if (group) group->setExclusive(exclusive);
    else o->setAutoExclusive(exclusive);
  }
}

// The record's flags are -1 for on and 0 for off. ShowTextPanel compares with -1 exactly, so a
// stored 1 would show as off.
int16_t Flag(bool on) { return on ? -1 : 0; }

// The record keeps line breaks as carriage return and line feed; the edit box shows them
// as plain line feeds.
QString ForRecord(const QString& text) {
  QString t = text;
  // Pairs are folded to single line feeds first; otherwise the second replacement would turn an
  // existing pair into two carriage returns and a line feed.
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return t;
}
QString ForEditBox(const QString& text) {
  QString t = text;
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return t;
}

// The colour wheel's title takes the caption of a panel label, and in a picture language
// its caption picture imgLangpic(23) takes that label's picture.
void TakeWheelCaption(form::MainForm& w, toolkit::Label* label, int picture) {
  w.lblColorWheel->SetCaption(label->Caption());
  auto* target = w.imgLangpic.Get(23);
  auto* source = w.imgLangpic.Get(picture);
  if (target && source && common::Program().PictureLanguage != QLatin1String("none"))
    target->SetPicture(source->Picture());
}

// Entries of the size lists are shown with two digits below 10 ("06").
QString SizeText(int size) { return size < 10 ? QString::asprintf("%02d", size) : QString::number(size); }
}  // namespace

// Call this once for a set of controls: connections to lambdas are not merged, so a second call
// would run each handler twice per signal.
void PanelServices::ConnectTextPanels() {
  // The font list takes a typed name as well as a picked one.
  w_.cmbFontType->setEditable(true);
  // Without this, pressing Enter on a typed font name would add that name to the list as a new
  // entry.
  w_.cmbFontType->setInsertPolicy(QComboBox::NoInsert);
  // The control is also the context object, so the connection ends with it. The lambda holds
  // `this`, which must therefore live as long as the control can raise signals.
  for (const auto& [i, c] : w_.chkFont)
    QObject::connect(c, &toolkit::CheckBox::Click, c, [this, i = i] { chkFont_Click(i); });
  for (const auto& [i, o] : w_.optalign)
    QObject::connect(o, &toolkit::OptionButton::Click, o, [this, i = i] { optalign_Click(i); });
  QObject::connect(w_.cmbFontType, &toolkit::ComboBox::Click, w_.cmbFontType, [this] { cmbFontType_Click(); });
  for (const auto& [i, img] : w_.imgInsert)
    QObject::connect(img, &toolkit::ImageBox::Click, img, [this, i = i] { imgInsert_Click(i); });
  QObject::connect(w_.cmbFontSize, &toolkit::ComboBox::Click, w_.cmbFontSize, [this] { cmbFontSize_Click(); });
  // textEdited is raised by the user's typing and not by setEditText, so the handler can rewrite
  // the box without calling itself again.
  QObject::connect(w_.cmbFontSize->lineEdit(), &QLineEdit::textEdited, w_.cmbFontSize,
                   [this] { cmbFontSize_Change(); });
  QObject::connect(w_.cmbtxtspritesize, &toolkit::ComboBox::Click, w_.cmbtxtspritesize,
                   [this] { cmbtxtspritesize_Click(); });
  QObject::connect(w_.cmbtxtspritesize->lineEdit(), &QLineEdit::textEdited, w_.cmbtxtspritesize,
                   [this] { cmbtxtspritesize_Change(); });
  QObject::connect(w_.cmdChangeText, &toolkit::CommandButton::Click, w_.cmdChangeText,
                   [this] { cmdChangeText_Click(); });
  for (const auto& [i, o] : w_.optcolortext)
    QObject::connect(o, &toolkit::OptionButton::Click, o, [this, i = i] { optcolortext_Click(i); });
}

// ---- Text panel

void PanelServices::ShowTextPanel() {
  canvas::Document* doc = n_.Doc;
  // Without a live current object nothing is filled and the frame is not shown.
  if (!doc || !doc->IsLive(doc->CurSprite)) return;
  auto& W = w_.W;
  auto& sprite = doc->Sprites[doc->CurSprite];
  const auto& t = sprite.Text;
  // From here until the flag is cleared, the style, alignment and font handlers return at once, so
  // showing one object's values cannot write half-filled controls back into its record.
  W.InCodeChange = true;
  const QString font = t.FontName.Trimmed();
  const int entry = w_.cmbFontType->findText(font, Qt::MatchFixedString);
  if (entry >= 0) w_.cmbFontType->SetListIndex(entry);
  // The text is set after the entry is selected, since selecting puts the entry's own text into
  // the box. It also shows a stored font that the list does not contain.
  w_.cmbFontType->setEditText(font);
  QFont boxFont = w_.txtSprite->font();
  boxFont.setFamily(font);
  boxFont.setBold(t.Bold == -1);
  boxFont.setItalic(t.Italic == -1);
  boxFont.setUnderline(t.Underline == -1);
  w_.txtSprite->setFont(boxFont);
  const QString text = t.Text.Trimmed();
  w_.txtSprite->setPlainText(ForEditBox(text));
  w_.chkFont[0]->SetValue(t.Bold == -1 ? 1 : 0);
  w_.chkFont[1]->SetValue(t.Italic == -1 ? 1 : 0);
  w_.chkFont[2]->SetValue(t.Underline == -1 ? 1 : 0);
  const int across = AcrossButton(t.TextAlign), upDown = UpDownButton(t.LineAlign);
  // Both rows are either set or cleared, so no button keeps the choice of the object shown before.
  // A stored LineAlign of 1 selects button 4; a stored 7 selects none of buttons 3 to 5.
  if (across >= 0) w_.optalign[across]->SetValue(true);
  else ClearOptions({w_.optalign[0], w_.optalign[1], w_.optalign[2]});
  if (upDown >= 0) w_.optalign[upDown]->SetValue(true);
  else ClearOptions({w_.optalign[3], w_.optalign[4], w_.optalign[5]});
  // The size box shows the object's own size, so that "Enter" keeps it unless the user
  // picks another.
  if (t.FontSize >= 1) w_.cmbFontSize->setEditText(SizeText(t.FontSize));
  // An object without text starts with a plain fill of colour 0: the path in the document itself
  // is reset here, and ShowTextColorPanel will then find type 1.
  if (text.isEmpty()) {
    auto& path = doc->PathTable[doc->CurSprite][sprite.TextColorPath];
    path.FillType = 1;
    path.FillColor = 0;
  }
  W.InCodeChange = false;
  w_.FraText->show();
}

// Indexes 0, 1 and 2 are bold, italic and underline. The choice goes to the record and to the edit
// box's font, so that the box looks like the object.
void PanelServices::chkFont_Click(int index) {
  canvas::Document* doc = n_.Doc;
  if (w_.W.InCodeChange || !doc || doc->CurSprite < 1 || index < 0 || index > 2) return;
  auto& t = doc->Sprites[doc->CurSprite].Text;
  const bool on = w_.chkFont[index]->Value() != 0;
  // The font is copied, changed in one attribute and set back, which keeps the box's family, size
  // and other styles.
  QFont boxFont = w_.txtSprite->font();
  switch (index) {
    case 0: t.Bold = Flag(on), boxFont.setBold(on); break;
    case 1: t.Italic = Flag(on), boxFont.setItalic(on); break;
    default: t.Underline = Flag(on), boxFont.setUnderline(on); break;
  }
  w_.txtSprite->setFont(boxFont);
  MarkCompositionChanged();
  // With no canvas the record still keeps the change; just the redraw is skipped.
  if (n_.Canvas) n_.Canvas->RedrawPicture();
}

// The index is not needed, because both rows are read again from the buttons. With buttons 2 and 5
// selected, TextAlign and LineAlign both become 2; a row with nothing selected leaves its stored
// value alone.
void PanelServices::optalign_Click(int) {
  canvas::Document* doc = n_.Doc;
  if (w_.W.InCodeChange || !doc || doc->CurSprite < 1) return;
  auto& t = doc->Sprites[doc->CurSprite].Text;
  for (int16_t k = 0; k < 3; ++k) {
    if (w_.optalign[k]->Value()) t.TextAlign = k;
    if (w_.optalign[3 + k]->Value()) t.LineAlign = k;
  }
  MarkCompositionChanged();
  if (n_.Canvas) n_.Canvas->RedrawPicture();
}

// Runs for a pick in the list and is also called directly by imgInsert_Click after it moves the
// selection.
void PanelServices::cmbFontType_Click() {
  if (w_.W.InCodeChange) return;
  canvas::Document* doc = n_.Doc;
  if (!doc || doc->CurSprite < 1) return;
  const QString font = w_.cmbFontType->currentText();
  QFont boxFont = w_.txtSprite->font();
  boxFont.setFamily(font);
  w_.txtSprite->setFont(boxFont);
  doc->Sprites[doc->CurSprite].Text.FontName = font;
  MarkCompositionChanged();
  if (n_.Canvas) n_.Canvas->RedrawPicture();
}

void PanelServices::imgInsert_Click(int index) {
  if (index >= 0 && index <= 3) {
    // The editor folds into its thumbnail at the bottom of the canvas frame.
    w_.picLittle->move(w_.picLittle->x(), w_.picFrame->height() - w_.picLittle->height() - w_.HScroll->height());
    w_.W.PicturePanelMode = 2;
    ShowPicturePanel(w_.W.PicturePanelMode);
    return;
  }
  // Images 4 and 5 step to the next and the previous font and wrap round: in a list of 3, image 4
  // goes from entry 2 to 0, and image 5 from 0 to 2. An empty list gives -1 and nothing happens.
  if (index != 4 && index != 5) return;
  toolkit::ComboBox* list = w_.cmbFontType;
  const int count = list->ListCount();
  const int next = index == 4 ? NextFontIndex(list->ListIndex(), count) : PreviousFontIndex(list->ListIndex(), count);
  if (next < 0) return;
  // Selecting the entry runs the list's Click, which takes the font and redraws; run as
  // one step so the picture is recomposed once.
  const bool was = w_.W.InCodeChange;
  w_.W.InCodeChange = true;
  list->SetListIndex(next);
  // The flag has to be back at its earlier value before the direct call, as cmbFontType_Click does
  // nothing while it is set.
  w_.W.InCodeChange = was;
  cmbFontType_Click();
}

void PanelServices::cmbFontSize_Click() {
  canvas::Document* doc = n_.Doc;
  if (!doc || doc->CurSprite < 1) return;
  // Text that is no number, or lies outside 1 to 500, gives -1 and leaves the stored size as it
  // was. "12.5" gives 12, since halves go to the even number.
  const int size = WholeSize(w_.cmbFontSize->currentText());
  if (size < 1) return;
  doc->Sprites[doc->CurSprite].Text.FontSize = static_cast<int16_t>(size);
  MarkCompositionChanged();
  if (n_.Canvas) n_.Canvas->RedrawPicture();
}

// Runs at each edit the user makes in the box, so the object follows the typing: "2" and then "24"
// store 2 and then 24.
void PanelServices::cmbFontSize_Change() {
  if (w_.W.InCodeChange) return;
  const TypedSize typed = CheckTypedSize(w_.cmbFontSize->currentText(), kFontSizeLimit);
  if (typed.kind == TypedSize::Empty) {
    w_.cmbFontSize->setEditText(QString());
    return;
  }
  if (typed.kind == TypedSize::Limit) w_.cmbFontSize->setEditText(QString::number(kFontSizeLimit));
  canvas::Document* doc = n_.Doc;
  if (!doc || doc->CurSprite < 1) return;
  // The box is read again because the limit may just have replaced its text: typing "600" leaves
  // "500" in the box, and 500 is stored. The limit also keeps the value well inside int16_t.
  doc->Sprites[doc->CurSprite].Text.FontSize = static_cast<int16_t>(WholeSize(w_.cmbFontSize->currentText()));
  MarkCompositionChanged();
  if (n_.Canvas) n_.Canvas->RedrawPicture();
}

// Changes the size of the letters in the edit box alone. The object's record is not touched, so
// there is nothing to mark or redraw.
void PanelServices::cmbtxtspritesize_Click() {
  const TypedSize typed = CheckTypedSize(w_.cmbtxtspritesize->currentText(), kEditBoxSizeLimit);
  if (typed.kind != TypedSize::Accept) return;
  QFont boxFont = w_.txtSprite->font();
  // The value is used unrounded, so a size of 10.5 points stays 10.5 here, unlike the whole sizes
  // stored in an object.
  boxFont.setPointSizeF(typed.value);
  w_.txtSprite->setFont(boxFont);
}

void PanelServices::cmbtxtspritesize_Change() {
  const TypedSize typed = CheckTypedSize(w_.cmbtxtspritesize->currentText(), kEditBoxSizeLimit);
  if (typed.kind == TypedSize::Empty) {
    w_.cmbtxtspritesize->setEditText(QString());
    return;
  }
  if (typed.kind == TypedSize::Limit) w_.cmbtxtspritesize->setEditText(QString::number(kEditBoxSizeLimit));
  QFont boxFont = w_.txtSprite->font();
  // For text above the limit, CheckTypedSize has already put the limit into `value`: "90" shows
  // and uses 72.
  boxFont.setPointSizeF(typed.value);
  w_.txtSprite->setFont(boxFont);
}

// Takes the whole panel into the record in one step: the text, font, size, styles and alignment,
// followed by a single redraw.
void PanelServices::cmdChangeText_Click() {
  canvas::Document* doc = n_.Doc;
  if (!doc || doc->CurSprite < 1) return;
  auto& sprite = doc->Sprites[doc->CurSprite];
  auto& t = sprite.Text;
  // Only spaces are trimmed, so line breaks at either end are kept. A box of spaces clears
  // HasText, while one holding a lone line break sets it.
  const QString text = TrimSpaces(ForRecord(w_.txtSprite->toPlainText()));
  sprite.HasText = Flag(!text.isEmpty());
  t.Text = text;
  t.FontName = w_.cmbFontType->currentText();
  // A box without a size from 1 to 500 keeps the object's size.
  const int size = WholeSize(w_.cmbFontSize->currentText());
  if (size >= 1) t.FontSize = static_cast<int16_t>(size);
  t.Bold = Flag(w_.chkFont[0]->Value() == 1);
  t.Italic = Flag(w_.chkFont[1]->Value() == 1);
  t.Underline = Flag(w_.chkFont[2]->Value() == 1);
  for (int16_t k = 0; k < 3; ++k) {
    if (w_.optalign[k]->Value()) t.TextAlign = k;
    if (w_.optalign[3 + k]->Value()) t.LineAlign = k;
  }
  MarkCompositionChanged();
  if (n_.Canvas) n_.Canvas->RedrawPicture();
}

// ---- Text-colour panel

void PanelServices::ShowTextColorPanel() {
  canvas::Document* doc = n_.Doc;
  if (!doc || !doc->IsLive(doc->CurSprite)) return;
  auto& W = w_.W;
  const auto& sprite = doc->Sprites[doc->CurSprite];
  W.ActiveRegion = sprite.TextColorPath;
  W.InCodeChange = true;
  // ColorTarget and ColorSlot note what the colour wheel is set up for. Slot 0 goes with the plain
  // colour and slot 1 with the first gradient colour, which is why optcolorGrad[0] is selected
  // below.
  W.ColorTarget = kTextColourTarget;
  const auto& path = doc->PathTable[doc->CurSprite][sprite.TextColorPath];
  w_.lblcolor[1]->SetBackColor(static_cast<uint32_t>(path.FillColor));
  w_.lblcolor[4]->SetBackColor(static_cast<uint32_t>(path.FillGrad1));
  w_.lblcolor[5]->SetBackColor(static_cast<uint32_t>(path.FillGrad2));
  w_.cmbTransparency[2]->SetListIndex(TransparencyEntry(path.FillAlpha));
  w_.optcolorGrad[0]->SetValue(true);
  switch (path.FillType) {
    case 1:
      w_.optcolortext[0]->SetValue(true);
      TakeWheelCaption(w_, w_.Label[25], 15);
      w_.lblCurcolor->SetBackColor(static_cast<uint32_t>(path.FillColor));
      W.ColorSlot = 0;
      break;
    case 2:
    case 3:
    case 4:
      // Every gradient kind shows its first colour on the wheel, the vertical one included.
      w_.optcolortext[1]->SetValue(true);
      // Type 2 selects direction button 1, type 3 button 0 and type 4 button 2, the same pairs as
      // DirectionForGradientType.
      w_.optGrad[path.FillType == 2 ? 1 : path.FillType == 3 ? 0 : 2]->SetValue(true);
      TakeWheelCaption(w_, w_.Label[27], 38);
      w_.lblCurcolor->SetBackColor(static_cast<uint32_t>(path.FillGrad1));
      w_.FraGrad->show();
      W.ColorSlot = 1;
      break;
    // A type outside 1 to 4 selects neither option, and the wheel keeps its title, colour and slot
    // from before.
    default: ClearOptions({w_.optcolortext[0], w_.optcolortext[1]}); break;
  }
  W.InCodeChange = false;
  w_.FraTextColors->show();
  w_.FraColorWheel->show();
}

void PanelServices::optcolortext_Click(int index) {
  auto& W = w_.W;
  canvas::Document* doc = n_.Doc;
  if (W.InCodeChange || !doc || doc->CurSprite < 1 || (index != 0 && index != 1)) return;
  HideTextPanels();
  const auto& sprite = doc->Sprites[doc->CurSprite];
  auto& path = doc->PathTable[doc->CurSprite][sprite.TextColorPath];
  W.ColorTarget = kTextColourTarget;
  if (index == 0) {
    // Only the type changes. The plain colour and both gradient colours stay in the path, so
    // switching between the two options loses none of them.
    path.FillType = 1;
    W.ColorSlot = 0;
    TakeWheelCaption(w_, w_.Label[25], 15);
    w_.FraColorWheel->show();
  } else {
    path.FillType = 3;  // a horizontal gradient; the direction buttons change it
    W.ColorSlot = 1;
    // As for a fill or a border: the shared direction and slot buttons show what is drawn
    // and what the chart sets, not what another panel left selected.
    SelectInCode(w_.optGrad[0]);
    SelectInCode(w_.optcolorGrad[0]);
    w_.FraColorWheel->show();
    TakeWheelCaption(w_, w_.Label[27], 38);
    w_.FraGrad->show();
  }
  MarkCompositionChanged();
  if (n_.Canvas) n_.Canvas->RedrawPicture();
  w_.picDisplay->setFocus();
}

}  // namespace panels
