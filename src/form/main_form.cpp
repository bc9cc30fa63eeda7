// The design of the main window: every control with its container, design place and size
// (twips in frames, pixels in picture boxes), caption, colour and visibility. Start-up
// moves the areas for the screen (the shell's layout); nothing here reads the screen
// beyond the twips-per-pixel conversion.
#include <QButtonGroup>
#include <QFont>
#include <algorithm>

#include "common/colors.h"
#include "common/vb_math.h"
#include "form/artwork.h"
#include "form/flag_grid.h"
#include "form/main_form.h"
#include "platform/toolkit/design_font.h"
#include "platform/toolkit/screen.h"

namespace form {
namespace {
// Colours handed to the toolkit's controls hold blue in the high byte and red in the low one, so
// 0x00FFFF is yellow. QColor takes red first: 0x41403F here is the same colour as QColor(0x3F,
// 0x40, 0x41).
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kPanel = 0xE0DFDE;  // the side panels' face
}  // namespace

MainForm::MainForm(QWidget* parent) : toolkit::Form(parent) {
  setWindowTitle("Quillmoor");
  BuildControls();
}

// Rounds to the nearest pixel instead of truncating: 345 twips at 12 per pixel are 28.75 and give
// 29. The lower bound of 1 keeps a reported zero from dividing.
int MainForm::Tx(int twips) const {
  return common::VbRound(double(twips) / std::max(1, toolkit::TwipsPerPixelX()));
}
int MainForm::Ty(int twips) const {
  return common::VbRound(double(twips) / std::max(1, toolkit::TwipsPerPixelY()));
}

// The order matters twice. BuildEditor puts its controls into picFrame, which BuildCanvas creates,
// and among overlapping siblings Qt draws the later one on top. The top bar therefore comes last,
// above the panels that reach under it.
void MainForm::BuildControls() {
  // Without this a widget that has a parent does not paint the palette's Window colour, and the
  // dark ground would be missing.
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(0x3F, 0x40, 0x41));
  setPalette(p);
  BuildHidden();
  BuildCanvas();
  BuildEditor();
  BuildStrips();
  BuildShapesPanel();
  BuildBottomBar();
  BuildSidePanels();
  BuildFlagPanel();
  BuildTopBar();
}

namespace {
// Helpers that create a control at a design place of a frame (twips) or picture box (pixels).
struct Place {
  const MainForm& f;
  // True converts all four numbers through Tx and Ty; false passes them on as pixels. Callers with
  // mixed units use false and convert the twip values themselves.
  bool twips;
  // Left and width are rounded separately, so two controls that touch in twips can lie a pixel
  // apart or overlap by one at some screen scales.
  QRect R(int l, int t, int w, int h) const {
    return twips ? QRect(f.Tx(l), f.Ty(t), f.Tx(w), f.Ty(h)) : QRect(l, t, w, h);
  }
};

// The rectangle only carries the four design numbers; it is still in the units of `at` and is
// converted here, so a caller using a twips place must not convert beforehand.
CommandButton* Button(QWidget* parent, const Place& at, QRect r, const QString& caption) {
  auto* b = new CommandButton(parent, caption);
  b->setGeometry(at.R(r.x(), r.y(), r.width(), r.height()));
  b->setFont(toolkit::DesignFont());
  b->SetBackColor(kWhite);
  return b;
}

toolkit::Label* MakeLabel(QWidget* parent, const Place& at, QRect r, const QString& caption, bool bold = false) {
  auto* l = new toolkit::Label(parent, caption);
  l->setGeometry(at.R(r.x(), r.y(), r.width(), r.height()));
  l->setFont(toolkit::DesignFont(8.25, bold));
  return l;
}

// Gives every frame border style 1; callers that want a flat area set style 0 afterwards.
Frame* MakeFrame(QWidget* parent, const Place& at, QRect r, uint32_t back = kPanel) {
  auto* f = new Frame(parent);
  f->setGeometry(at.R(r.x(), r.y(), r.width(), r.height()));
  f->SetBackColor(back);
  f->SetBorderStyle(1);
  return f;
}
}  // namespace

void MainForm::BuildTopBar() {
  const Place px{*this, false}, tw{*this, true};
  // The width is in pixels but the height in twips, hence the pixel place with a converted height:
  // 270 twips are 18 pixels at 15 per pixel, where the icon strips begin.
  FraTopButtons = MakeFrame(this, px, QRect(0, 0, 1920, Ty(270)), common::kWindowBackColor);
  FraTopButtons->SetBorderStyle(0);
  // Element 0 gets no picture here; only element 1, the button beside it, has a fixed one.
  auto* flag0 = imgFlag.Load(0, new ImageBox(FraTopButtons));
  flag0->setGeometry(tw.R(0, 0, 375, 270));
  flag0->SetStretch(true);
  auto* flag1 = imgFlag.Load(1, new ImageBox(FraTopButtons));
  flag1->setGeometry(tw.R(375, 0, 270, 270));
  flag1->SetStretch(true);
  flag1->SetPicture(art::FlagPanelButton());
  // Indices do not follow the order on screen, and 4 is not used. Each left is the previous left
  // plus width, for example 1410 + 1095 = 2505, so changing one width means moving all the buttons
  // after it.
  struct B { int index, left, width; const char* caption; };
  for (const B& b : {B{7, 645, 765, "Help"}, B{0, 1410, 1095, "Save"}, B{1, 2505, 1125, "Print"},
                     B{2, 3630, 2220, "Shapes"}, B{3, 5850, 1770, "Templates"}, B{5, 7620, 1770, "User Templates"},
                     B{6, 9390, 1770, "Save Template"}})
    cmdMain.Load(b.index, Button(FraTopButtons, tw, QRect(b.left, 0, b.width, 270), b.caption));
  Label2 = MakeLabel(FraTopButtons, tw, QRect(11235, 0, 1560, 270), "Template Picture");
  Label2->setAlignment(Qt::AlignCenter);
  Label2->SetForeColor(kWhite);
  cmdUserShape.Load(0, Button(FraTopButtons, tw, QRect(12765, 0, 705, 270), "Yes"));
  cmdUserShape.Load(1, Button(FraTopButtons, tw, QRect(13455, 0, 705, 270), "No"));

  // The whole frame is hidden at the end of this method, but its controls exist and hold values,
  // such as the selected first OptTN and the "No" in lblUserpic.
  fraAuthor = MakeFrame(this, px, QRect(0, 0, 820, 30));
  OptTN.Load(0, new OptionButton(fraAuthor, "F"))->setGeometry(0, 0, 40, 20);
  OptTN.Load(1, new OptionButton(fraAuthor, "T"))->setGeometry(40, 0, 40, 20);
  OptTN[0]->SetValue(true);
  lblUserpic = MakeLabel(fraAuthor, px, QRect(80, 0, 40, 20), "No");
  lblShapeNum = MakeLabel(fraAuthor, px, QRect(120, 0, 40, 20), "");
  Text1 = new QLineEdit(fraAuthor);
  Text1->setGeometry(160, 0, 120, 20);
  txtTemplateName = new QLineEdit(fraAuthor);
  txtTemplateName->setGeometry(280, 0, 120, 20);
  cmdloadtemplate = Button(fraAuthor, px, QRect(400, 0, 100, 20), "Load Template");
  cmdSaveTemplate = Button(fraAuthor, px, QRect(500, 0, 100, 20), "Save Template");
  Label1 = MakeLabel(fraAuthor, px, QRect(600, 0, 60, 20), "User Pic");
  cmdUserpic.Load(0, Button(fraAuthor, px, QRect(660, 0, 40, 20), "Y"));
  cmdUserpic.Load(1, Button(fraAuthor, px, QRect(700, 0, 40, 20), "N"));
  Command1 = Button(fraAuthor, px, QRect(740, 0, 80, 20), "cmd");
  fraAuthor->hide();
}

void MainForm::BuildShapesPanel() {
  const Place tw{*this, true};
  FraShapes = MakeFrame(this, tw, QRect(0, 270, 1980, 1875), common::kWindowBackColor);
  for (int i = 0; i < 2; ++i) {
    auto* c = cmbCategories.Load(i, new ComboBox(FraShapes));
    c->setGeometry(tw.R(60, 285, 1860, 300));  // below the top bar, which overlaps the panel
    c->setFont(toolkit::DesignFont());
    // Both lists lie on the same spot, so only one may be visible at a time; the first one starts.
    c->setVisible(i == 0);
  }
  imgCat = new ImageBox(FraShapes);
  imgCat->setGeometry(tw.R(60, 210, 1860, 225));  // the picture-language category button
  imgCat->hide();
  imgCatDrop = new ImageBox(FraShapes);
  imgCatDrop->setGeometry(tw.R(1680, 210, 240, 225));
  imgCatDrop->hide();
  lblGroup = MakeLabel(FraShapes, tw, QRect(60, 210, 1860, 225), "");
  lblGroup->SetForeColor(kWhite);  // like the numbers of the list, on the dark panel
  lblGroup->hide();
  // The drop arrow lies over the right end of the number, which reaches the panel's edge.
  imgCatDrop->SetPicture(art::FlagPanelButton());
  imgCatDrop->SetStretch(true);
  // lblGroup was created after the arrow and would otherwise lie above it, covering it and taking
  // its clicks. Both end at 1920 twips: 60 + 1860 and 1680 + 240.
  imgCatDrop->raise();
  struct B { int index, left, top, width; const char* caption; };
  // Two columns of three, with 30 twips between buttons across and down. Indices 1 and 2 of
  // cmdShape are missing here because BuildSidePanels loads them into the region panel.
  for (const B& b : {B{0, 30, 660, 945, "Background"}, B{7, 1005, 660, 945, "Library"}, B{3, 30, 1020, 945, "Text"},
                     B{4, 1005, 1020, 945, "Text Color"}, B{5, 30, 1380, 945, " Picture"}, B{6, 1005, 1380, 945, "Shape"}})
    cmdShape.Load(b.index, Button(FraShapes, tw, QRect(b.left, b.top, b.width, 330), b.caption));

  fraCategory = MakeFrame(this, tw, QRect(0, 705, 1845, 9345), common::kWindowBackColor);
  for (int i = 0; i < 30; ++i) {
    // Rows are 300 twips apart and 285 high. The last one starts at 210 + 29 * 300 = 8910 and ends
    // at 9195, within the frame's 9345; more rows would need a taller frame.
    auto* img = imgCatList.Load(i, new ImageBox(fraCategory));
    img->setGeometry(tw.R(30, 210 + i * 300, 1425, 285));
    img->setFrameShape(QFrame::Box);
    auto* n = lblnum.Load(i, MakeLabel(fraCategory, tw, QRect(1455, 210 + i * 300, 300, 285), QString::number(i + 1)));
    n->SetForeColor(kWhite);
  }
  fraCategory->hide();
}

void MainForm::BuildFlagPanel() {
  const Place tw{*this, true};
  fraFlag = MakeFrame(this, tw, QRect(0, 270, 4815, 9375), 0x404040);
  // Takes the raw twips-per-pixel values, not a Place, because the grid does its own conversion.
  BuildFlagGrid(fraFlag, {imgFlagList, lblFlag, imgCharacterFlag, imgLangCharacter}, toolkit::TwipsPerPixelX(),
                toolkit::TwipsPerPixelY());
  cmdDone.Load(6, Button(fraFlag, tw, QRect(1830, 8865, 1215, 330), "Close"));
  fraFlag->hide();
  // Only stores the list; the flags and names of the text languages in the grid are still empty
  // after this method.
  imgLstFlags = FlagImageList();
}

void MainForm::BuildStrips() {
  const Place px{*this, false};
  picBigIcon = new PictureBox(this);
  picBigIcon->setGeometry(0, 0, Tx(1665), Ty(1740));
  picBigIcon->hide();
  // Strip 0 holds shapes and strip 1 templates. They share one place and both start hidden. Each
  // ends at 18 + 106 = 124, the top of picFrame, so a change of height here has to be matched
  // there.
  for (int s = 0; s < 2; ++s) {
    auto* main = picFraIconMain.Load(s, new PictureBox(this));
    main->setGeometry(0, 18, 1728, 106);
    auto* inner = picFraIcons.Load(s, new PictureBox(main));
    inner->setGeometry(0, 11, 1728, 68);
    auto* bar = HSIcon.Load(s, new ScrollBar(Qt::Horizontal, main));
    bar->setGeometry(0, 90, 1728, 16);
    // Chooses the array by strip. Only element 0 is created here, as the first picture of its row.
    auto& icons = s == 0 ? imgShape : imgTemplate;
    auto* first = icons.Load(0, new ImageBox(inner));
    // The offsets are pixels and the size is twips: 960 twips are 64 pixels at 15 per pixel, which
    // with the offset of 2 just fits the row's height of 68.
    first->setGeometry(px.R(2, 2, Tx(960), Ty(960)));
    first->SetStretch(true);
    main->hide();
  }
}

void MainForm::BuildCanvas() {
  picFrame = new PictureBox(this);
  picFrame->setGeometry(0, 124, 1920, 800);
  picDisplay = new PictureBox(picFrame);
  // Leaves a margin of 18 pixels on every side. The scroll bars fill the lower and right margins:
  // 18 + 764 = 782 is the top of HScroll, and 18 + 1884 = 1902 the left of VScroll.
  picDisplay->setGeometry(18, 18, 1884, 764);
  // Lets the canvas take the keyboard focus by click as well as by Tab; key presses go to the
  // widget that has the focus.
  picDisplay->setFocusPolicy(Qt::StrongFocus);
  HScroll = new ScrollBar(Qt::Horizontal, picFrame);
  HScroll->setGeometry(18, 782, 1884, Ty(270));
  VScroll = new ScrollBar(Qt::Vertical, picFrame);
  VScroll->setGeometry(1902, 18, Tx(270), 764);

  shpTruePic = new Shape(picDisplay);
  shpTruePic->SetBorderColor(0x000000);
  shpTruePic->hide();
  // From here on element 0 of each line and handle array is created hidden, at a nominal place and
  // size.
  shpLine.Load(0, new Line(picDisplay))->hide();
  shpLineHL.Load(0, new Line(picDisplay))->hide();
  auto* hand = shpRdHand.Load(0, new Shape(picDisplay, Shape::Circle));
  hand->SetFillStyle(0);
  hand->SetFillColor(0xFFFFFF);
  hand->setGeometry(0, 0, 10, 10);
  hand->hide();
  auto* handHL = shpRdHandHL.Load(0, new Shape(picDisplay, Shape::Circle));
  handHL->SetBorderColor(0x808080);
  handHL->setGeometry(0, 0, 8, 8);
  handHL->hide();
  // Nine labels here, 0 to 8, against the eight of the insert-picture editor.
  for (int i = 0; i <= 8; ++i) {
    auto* l = lblHand.Load(i, new toolkit::Label(picDisplay));
    l->setGeometry(0, 0, 16, 16);
    l->hide();
  }

  mnuPopup = new QMenu(this);
  mnuDeselect = mnuPopup->addAction("Deselect");
  mnuDelete = mnuPopup->addAction("Delete");
  mnuCopy = mnuPopup->addAction("Copy");
  mnuPaste = mnuPopup->addAction("Paste");
  mnuPopup->addSeparator();
  mnuMovetoTop = mnuPopup->addAction("Move to Front");
  mnuSendtoback = mnuPopup->addAction("Move to Back");
  mnuPopup->addSeparator();
  mnuMoveUp = mnuPopup->addAction("Move Up");
  mnuSendBack = mnuPopup->addAction("Move Back");
  mnuPopup->addSeparator();
  mnucancel = mnuPopup->addAction("Cancel");

  picPopUp = new PictureBox(picDisplay);
  // The buttons in their groups 0, 1 to 3, 4 and 5, 6 and 7, and 8, a gap between groups.
  constexpr int kButton = 22, kGroupGap = 6;
  // Running top of the next button. With the gaps the tops are 0, 28, 50, 72, 100, 122, 150, 172
  // and 200.
  int top = 0;
  for (int i = 0; i <= 8; ++i) {
    if (i == 1 || i == 4 || i == 6 || i == 8) top += kGroupGap;
    cmdRghtClick.Load(i, new CommandButton(picPopUp))->setGeometry(0, top, 120, kButton);
    top += kButton;
  }
  // The running top has ended at 9 * 22 + 4 * 6 = 222, so the panel closes flush with the last
  // button and follows any change of the two constants.
  picPopUp->setGeometry(0, 0, 120, top);
  picPopUp->hide();

  PicOriginal = new PictureBox(this);
  picActual = new PictureBox(this);
  picActualColor = new PictureBox(this);
  pictemplateclick = new PictureBox(this, QImage::Format_ARGB32_Premultiplied);  // a caption picture on clear
  // Child widgets appear together with their parent unless hidden explicitly; without this the
  // four would show in the window's corner.
  for (auto* s : {PicOriginal, picActual, picActualColor, pictemplateclick}) s->hide();
}

void MainForm::BuildEditor() {
  // A child of picFrame and created after picDisplay, so it moves with the canvas area and lies
  // above the canvas.
  fraInsertPic = new PictureBox(picFrame);
  fraInsertPic->SetBackColor(0xC0C0C0);
  fraInsertPic->setGeometry(20, 409, 730, 371);
  picInsert = new PictureBox(fraInsertPic);
  picInsert->SetBackColor(0x41403F);
  for (int i = 0; i < 4; ++i) {
    auto* c = imgInsert.Load(i, new ImageBox(fraInsertPic));
    c->SetPicture(art::EditorCorner(i));
    // All four corners lie on one spot here; just their size is final. It fixes the bar below,
    // which starts at 16 and is 730 - 2 * 16 = 698 wide.
    c->setGeometry(0, 0, 16, 17);
  }
  imgMove = new ImageBox(fraInsertPic);
  imgMove->SetStretch(true);
  imgMove->SetPicture(art::EditorDragBar());
  imgMove->setGeometry(16, 0, 698, 17);
  picfratools = new PictureBox(fraInsertPic);
  picfratools->SetBackColor(0xC0C0C0);
  // Covers the same stretch as the drag bar and is created later, so it lies on top while both are
  // at this place.
  picfratools->setGeometry(16, 0, 698, Ty(345));
  // Heights in the tool row are fixed pixels while widths are design twips, so the widths go
  // through Tx and the place is a pixel one. All tools start at or near the left edge, one over
  // the other.
  const Place px{*this, false};
  // Several arrays are split between editor and bottom bar with opposite numbering: for cmdRetouch
  // the editor has 1 and the bar 0, for cmdMirror and chkMirror the editor has 0 and the bar 1.
  cmdRetouch.Load(1, Button(picfratools, px, QRect(0, 1, Tx(1065), 21), "Retouch"));
  for (int i = 0; i < 2; ++i) {
    auto* r = imgRotpicinsert.Load(i, new ImageBox(picfratools));
    r->SetPicture(art::RotateArrow(i == 1));
    r->setGeometry(0, 1, Tx(420), 21);
  }
  auto* mirror = chkMirror.Load(0, new CheckBox(picfratools));
  mirror->setGeometry(0, 4, Tx(195), 15);
  cmdMirror.Load(0, Button(picfratools, px, QRect(0, 1, Tx(1410), 21), "Mirror"));
  cmdfullshape = Button(picfratools, px, QRect(0, 1, Tx(1665), 21), "Full Image");
  shpSpriteInsert = new Shape(picInsert);
  shpSpriteInsert->SetBorderColor(0x0000FF);
  shpSpriteInsert->SetBorderStyle(3);
  shpSpriteInsert->hide();
  // Label i and circle i form a pair with the same index; the label is larger, 16 pixels against
  // 9.
  for (int i = 0; i < 8; ++i) {
    auto* l = lblIns.Load(i, new toolkit::Label(picInsert));
    l->setGeometry(0, 0, 16, 16);
    auto* s = shpInsHand.Load(i, new Shape(picInsert, Shape::Circle));
    s->SetBorderColor(0x0000FF);
    s->SetFillStyle(0);
    s->SetFillColor(0xFFFFFF);
    s->setGeometry(0, 0, 9, 9);
  }
  picLittle = new PictureBox(picFrame);
  picLittle->SetBackColor(0x41403F);
  // Sits on the horizontal scroll bar: 800 - 128 - 18 = 654, and 654 + 128 = 782. The 128 is 1920
  // twips at 15 per pixel, so the edges meet exactly at that scale.
  picLittle->setGeometry(20, 800 - 128 - 18, Tx(1920), Ty(1920));
  Label9 = new toolkit::Label(picLittle, "Click to Edit");
  // Reads the size of picLittle, so it must come after that box has its geometry; the strip takes
  // the lowest 16 pixels.
  Label9->setGeometry(0, picLittle->height() - 16, picLittle->width(), 16);
  Label9->setAlignment(Qt::AlignCenter);
  Label9->setFont(toolkit::DesignFont());
  Label9->SetForeColor(kWhite);  // on the thumbnail's dark ground
  lblf = new toolkit::Label(this, ".38");
  lblf->hide();
}

void MainForm::BuildBottomBar() {
  const Place tw{*this, true};
  // Position and size are pixels, while everything inside the bar is placed in twips, hence the
  // separate pixel place for this one frame.
  FraBottom = MakeFrame(this, Place{*this, false}, QRect(0, 940, 1920, 37),
                        common::kWindowBackColor);
  FraBottom->SetBorderStyle(0);
  FraBackRotate = MakeFrame(FraBottom, tw, QRect(0, 30, 2535, 495), common::kWindowBackColor);
  FraBackRotate->SetBorderStyle(0);
  for (int i = 0; i < 2; ++i) {
    auto* r = imgRot.Load(i, new ImageBox(FraBackRotate));
    r->SetPicture(art::RotateArrow(i == 1));
    r->setGeometry(tw.R(60 + i * 480, 90, 420, 315));
  }
  cmdMirror.Load(1, Button(FraBackRotate, tw, QRect(1080, 60, 1395, 375), "Mirror"));
  // The box lies over the right end of the Mirror button, 2280 against the button's end at 2475,
  // and is hidden.
  auto* backMirror = chkMirror.Load(1, new CheckBox(FraBackRotate));
  backMirror->setGeometry(tw.R(2280, 120, 195, 255));
  backMirror->hide();

  frazoom = MakeFrame(FraBottom, tw, QRect(2535, 30, 9945, 495), common::kWindowBackColor);
  frazoom->SetBorderStyle(0);
  cmdPicSize.Load(0, Button(frazoom, tw, QRect(60, 60, 1500, 375), "Fit Image"));
  cmdPicSize.Load(1, Button(frazoom, tw, QRect(1620, 60, 1500, 375), "Full Image"));
  // Inside MainForm the bare name Label means this control array, so the type has to be written
  // toolkit::Label. The array is shared by the bottom bar and the side panels; together they use 0
  // to 40, each index once.
  auto* zoom = Label.Load(6, MakeLabel(frazoom, tw, QRect(3150, 105, 960, 285), "Zoom"));
  zoom->SetForeColor(kWhite);
  zoom->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The zoom steps are the labels: yellow the fine pair, green the coarse pair. The
  // buttons of the same captions lie below the bar's visible part, out of reach.
  const char* signs[] = {"+", "-", "-", "+"};
  // The signs mirror each other: 0 is fine plus, 1 fine minus, 2 coarse minus and 3 coarse plus.
  // Buttons and labels share the index.
  for (int i = 0; i < 4; ++i) {
    // At 600 twips the button starts below the frame's height of 495, and Qt clips children to
    // their parent.
    cmdZoom.Load(i, Button(frazoom, tw, QRect(4140 + i * 465, 600, 405, 375), signs[i]));
    auto* l = lblcmdzoom.Load(i, MakeLabel(frazoom, tw, QRect(4140 + i * 465, 60, 405, 375), signs[i]));
    l->setFont(toolkit::DesignFont(12, true));
    l->setAlignment(Qt::AlignCenter);
    l->SetForeColor(i < 2 ? 0x00FFFF : 0x00FB00);
  }
  lblpicsize = MakeLabel(frazoom, tw, QRect(6060, 105, 1770, 285), "1920 X 1200");
  lblpicsize->SetForeColor(kWhite);
  cmdRetouch.Load(0, Button(frazoom, tw, QRect(7950, 60, 1335, 375), "Retouch"));
  cmdRetouch[0]->hide();
}

void MainForm::BuildSidePanels() {
  const Place tw{*this, true};
  // These helpers store the label in the shared array and return nothing, so later changes reach
  // it through its index, as with Label[10] and Label[40].
  auto heading = [&](Frame* f, int index, const char* caption) {
    Label.Load(index, MakeLabel(f, tw, QRect(90, 45, 2685, 255), caption, true));
  };
  auto label = [&](Frame* f, int index, int left, int top, int width, const char* caption) {
    Label.Load(index, MakeLabel(f, tw, QRect(left, top, width, 255), caption));
  };
  auto swatch = [&](Frame* f, int index, int left, int top) {
    // lblcolor is one array over several panels: 0 border, 1 text, 2 background, 3 fill, 4 and 5
    // the two gradient colours.
    auto* s = lblcolor.Load(index, new toolkit::Label(f));
    s->setGeometry(tw.R(left, top, 495, 255));
    s->SetBackStyle(1);
    s->SetBackColor(0xFFFFFF);
    s->setFrameShape(QFrame::Box);
  };

  // An option button in front of its caption label; `group` keeps the options of one
  // choice exclusive where a frame holds two choices.
  auto option = [&](ControlArray<OptionButton>& array, int index, int labelIndex, QButtonGroup* group = nullptr) {
    // The label must already be loaded and placed: the button takes its parent and its left end,
    // and the label gives up that width.
    toolkit::Label* caption = Label[labelIndex];
    auto* o = array.Load(index, new OptionButton(caption->parentWidget()));
    const QRect r = caption->geometry();
    // At 15 twips per pixel the button is 16 pixels wide. A caption at 90 with width 855 covers
    // pixels 6 to 63; the button gets 6 to 22 and the caption the remaining 41.
    const int box = Tx(240);
    o->setGeometry(r.x(), r.y(), box, r.height());
    caption->setGeometry(r.x() + box, r.y(), std::max(1, r.width() - box), r.height());
    if (group) group->addButton(o);
  };

  FraRegion = MakeFrame(this, tw, QRect(0, 0, 2865, 510), common::kWindowBackColor);
  // The indices run against the captions: 2 is "Region 1" and 1 is "Region 2".
  cmdShape.Load(2, Button(FraRegion, tw, QRect(60, 90, 1335, 330), "Region 1"));
  cmdShape.Load(1, Button(FraRegion, tw, QRect(1470, 90, 1335, 330), "Region 2"));

  FraBackground = MakeFrame(this, tw, QRect(0, 0, 2865, 1830));
  heading(FraBackground, 33, "Background");
  label(FraBackground, 10, 90, 1500, 2685, "");
  Label[10]->hide();
  // Placed by hand instead of through `option`, since buttons serve as captions here: 2 stands
  // before Picture, 3 before Library, and 1 before the Color label. Option 0 and its empty label
  // are hidden.
  optBackground.Load(0, new OptionButton(FraBackground))->setGeometry(tw.R(90, 1500, 255, 255));
  optBackground[0]->hide();
  optBackground.Load(1, new OptionButton(FraBackground))->setGeometry(tw.R(90, 780, 255, 255));
  optBackground.Load(2, new OptionButton(FraBackground))->setGeometry(tw.R(60, 420, 255, 255));
  optBackground.Load(3, new OptionButton(FraBackground))->setGeometry(tw.R(1440, 420, 255, 255));
  cmdBackpic = Button(FraBackground, tw, QRect(330, 390, 1050, 315), "Picture");
  cmdBackground = Button(FraBackground, tw, QRect(1740, 390, 1065, 315), "Library");
  label(FraBackground, 32, 420, 780, 1215, "Color");
  swatch(FraBackground, 2, 1710, 780);
  // Close buttons of the narrow side panels are created hidden; those of the background library
  // (3) and the flag panel (6) stay visible in their frames.
  cmdDone.Load(4, Button(FraBackground, tw, QRect(1710, 1380, 1065, 330), "Close"))->hide();

  FraSubShape = MakeFrame(this, tw, QRect(0, 0, 2865, 825));
  heading(FraSubShape, 0, "Region 2");
  label(FraSubShape, 36, 90, 420, 1300, "Fill");
  label(FraSubShape, 35, 1470, 420, 1340, "Border ");
  // Fill and border are not numbered alike in the two regions: Region 2 has fill 1 and border 0,
  // Region 1 has fill 2 and border 3.
  option(OptRegion, 1, 36);
  option(OptRegion, 0, 35);
  FraMainShape = MakeFrame(this, tw, QRect(0, 0, 2865, 795));
  heading(FraMainShape, 4, "Region 1");
  label(FraMainShape, 37, 90, 420, 1300, "Fill");
  label(FraMainShape, 38, 1470, 420, 1340, "Border ");
  option(OptRegion, 2, 37);
  option(OptRegion, 3, 38);

  FraBorder = MakeFrame(this, tw, QRect(0, 0, 2865, 1740));  // the fill panel's place and size
  // Each option caption begins where its option button goes (the button takes 240 twips);
  // the row is shared out by what the captions need in the languages.
  label(FraBorder, 11, 90, 90, 855, "None");
  label(FraBorder, 13, 945, 90, 825, "Color");
  label(FraBorder, 29, 1770, 90, 1040, "Gradient");
  option(optBordType, 0, 11);
  option(optBordType, 1, 13);
  option(optBordType, 2, 29);
  swatch(FraBorder, 0, 90, 1110);
  // Width and transparency have a frame of their own, so they show and hide as one; their places
  // count from this inner frame.
  FraBordDim = MakeFrame(FraBorder, tw, QRect(60, 420, 2745, 600));
  label(FraBordDim, 2, 60, 30, 1200, "Width");
  label(FraBordDim, 3, 1380, 30, 1300, "Transparency");
  cmbBorderwidth = new ComboBox(FraBordDim);
  cmbBorderwidth->setGeometry(tw.R(60, 300, 1200, 285));
  // One array serves three panels: 0 border, 1 fill, 2 text. The lists are still empty here.
  cmbTransparency.Load(0, new ComboBox(FraBordDim))->setGeometry(tw.R(1380, 300, 1200, 285));
  cmdDone.Load(2, Button(FraBorder, tw, QRect(1710, 1080, 1065, 330), "Close"))->hide();

  // Four fill types do not fit one row: Picture starts a second.
  FraFill = MakeFrame(this, tw, QRect(0, 0, 2865, 1740));
  label(FraFill, 7, 90, 90, 855, "None");
  label(FraFill, 25, 945, 90, 825, "Color");
  label(FraFill, 30, 1770, 90, 1040, "Gradient");
  label(FraFill, 34, 90, 360, 1140, "Picture");
  // The option index is the fill type in caption order: 0 none, 1 colour, 2 gradient, 3 picture.
  // The border options match it as far as 2.
  option(optFillType, 0, 7);
  option(optFillType, 1, 25);
  option(optFillType, 2, 30);
  option(optFillType, 3, 34);
  swatch(FraFill, 3, 90, 1350);
  FraFillTrans = MakeFrame(FraFill, tw, QRect(60, 660, 1500, 600));
  label(FraFillTrans, 1, 60, 30, 1380, "Transparency");
  cmbTransparency.Load(1, new ComboBox(FraFillTrans))->setGeometry(tw.R(60, 300, 1200, 285));
  cmdNewPicture = Button(FraFill, tw, QRect(1620, 660, 1185, 315), "New picture");
  cmdFillPic = Button(FraFill, tw, QRect(1620, 990, 1185, 315), "Library");
  cmdDone.Load(0, Button(FraFill, tw, QRect(1710, 1340, 1065, 330), "Close"))->hide();

  FraTextColors = MakeFrame(this, tw, QRect(0, 0, 2865, 2250));
  heading(FraTextColors, 16, "Text Color");
  label(FraTextColors, 26, 90, 420, 1200, "Color");
  label(FraTextColors, 31, 1400, 420, 1300, "Gradient");
  label(FraTextColors, 14, 90, 900, 1500, "Transparency");
  swatch(FraTextColors, 1, 90, 690);
  option(optcolortext, 0, 26);
  option(optcolortext, 1, 31);
  cmbTransparency.Load(2, new ComboBox(FraTextColors))->setGeometry(tw.R(90, 1170, 1200, 285));
  cmdDone.Load(1, Button(FraTextColors, tw, QRect(1710, 1800, 1065, 330), "Close"))->hide();

  FraText = MakeFrame(this, tw, QRect(0, 0, 2865, 4695));
  heading(FraText, 15, "Text");
  cmbFontType = new ComboBox(FraText);
  cmbFontType->setGeometry(tw.R(90, 360, 2235, 300));
  // Indices 4 and 5 continue the array whose 0 to 3 are the editor's corners. The two arrows of
  // 150 twips stack to the 300 of the font list beside them.
  for (int i : {5, 4}) {  // the previous and the next font
    auto* arrow = imgInsert.Load(i, new ImageBox(FraText));
    arrow->setGeometry(tw.R(2385, i == 5 ? 360 : 510, 390, 150));
    arrow->SetStretch(true);
    arrow->SetPicture(art::FontArrow(i == 5));
  }
  auto editableSizes = [](ComboBox* box, int last) {
    // Any size can be typed; NoInsert keeps typed values from being added to the list.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // Sizes below 10 get a leading zero, so 6 is listed as "06". Then the larger steps follow up
    // to `last`: 156 takes all seven, 72 stops after five.
    for (int v = 6; v <= 24; ++v) box->AddItem(QString::asprintf("%02d", v));
    for (int v : {26, 28, 36, 48, 72, 108, 156})
      if (v <= last) box->AddItem(QString::number(v));
  };
  cmbFontSize = new ComboBox(FraText);
  cmbFontSize->setGeometry(tw.R(90, 720, 1000, 300));
  editableSizes(cmbFontSize, 156);
  // Set after filling, because a Qt combo box takes the first item added to it as its current
  // text.
  cmbFontSize->setEditText("18");
  // Three columns of a box and its caption; the last caption takes the rest of the row,
  // for the longest words (Underline, Right, Bottom).
  const int columnLeft[] = {60, 915, 1770}, captionWidth[] = {600, 600, 810};
  // The columns add up: 60 + 255 + 600 = 915, 915 + 255 + 600 = 1770, and the last ends at 2835 of
  // 2865 twips.
  const char* styles[] = {"Bold", "Italic", "Underline"};
  const int styleLabels[] = {5, 8, 9};
  for (int i = 0; i < 3; ++i) {
    chkFont.Load(i, new CheckBox(FraText))->setGeometry(tw.R(columnLeft[i], 1110, 255, 255));
    label(FraText, styleLabels[i], columnLeft[i] + 255, 1110, captionWidth[i], styles[i]);
  }
  // Two groups: across (0..2) and up and down (3..5).
  const char* aligns[] = {"Left", "Center", "Right", "Top", "Center", "Bottom"};
  const int alignLabels[] = {21, 12, 17, 22, 23, 24};
  for (int g = 0; g < 2; ++g) {
    // Without separate groups all six options in this frame would exclude each other, and choosing
    // a vertical place would clear the horizontal one. For g = 1 and k = 2, i is 5, "Bottom".
    auto* group = new QButtonGroup(FraText);
    for (int k = 0; k < 3; ++k) {
      const int i = g * 3 + k;
      auto* o = optalign.Load(i, new OptionButton(FraText));
      o->setGeometry(tw.R(columnLeft[k], 1470 + 360 * g, 255, 255));
      group->addButton(o);
      label(FraText, alignLabels[i], columnLeft[k] + 255, 1470 + 360 * g, captionWidth[k], aligns[i]);
    }
  }
  // Vertical centre is preselected; the group across starts with nothing chosen.
  optalign[4]->setChecked(true);
  label(FraText, 39, 90, 2220, 1700, "Enter Text");
  cmbtxtspritesize = new ComboBox(FraText);
  cmbtxtspritesize->setGeometry(tw.R(1890, 2190, 885, 300));
  editableSizes(cmbtxtspritesize, 72);
  cmbtxtspritesize->setEditText("12");
  txtSprite = new QPlainTextEdit(FraText);
  txtSprite->setGeometry(tw.R(90, 2550, 2685, 1380));
  // A bar that is always there keeps the width for wrapping the same however long the text grows.
  txtSprite->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  cmdChangeText = Button(FraText, tw, QRect(90, 4020, 1215, 330), "Enter");
  cmdDone.Load(5, Button(FraText, tw, QRect(1710, 4020, 1065, 330), "Close"))->hide();

  FraBackIcon = MakeFrame(this, tw, QRect(0, 0, 10875, 7080));
  picbackmain = new PictureBox(FraBackIcon);
  picbackmain->SetBackColor(common::kWindowBackColor);
  picbackmain->setGeometry(tw.R(60, 60, 10470, 6300));
  // Being a child of picbackmain it is clipped to that box, whatever its own size or position; it
  // starts out equally large.
  picBackIcon = new PictureBox(picbackmain);
  picBackIcon->SetBackColor(common::kWindowBackColor);
  picBackIcon->setGeometry(0, 0, picbackmain->width(), picbackmain->height());
  for (int i = 0; i < 5; ++i) {
    auto* b = imgBack.Load(i, new ImageBox(picBackIcon));
    // Cells are pixels inside a frame laid out in twips: 128 wide with gaps of 12. The fifth ends
    // at 694, within the 698 pixels that 10470 twips make at 15 per pixel.
    b->setGeometry(6 + 140 * i, 6, 128, 128);
    b->SetStretch(true);
    b->setFrameShape(QFrame::Box);
  }
  vscrollBack = new ScrollBar(Qt::Vertical, FraBackIcon);
  vscrollBack->setGeometry(tw.R(10530, 60, 270, 6300));
  LstSamples = new ListBox(FraBackIcon);
  LstSamples->hide();
  cmdDone.Load(3, Button(FraBackIcon, tw, QRect(9600, 6570, 1215, 375), "Close"));

  FraColorWheel = MakeFrame(this, tw, QRect(0, 0, 2865, 4095));
  lblColorWheel = MakeLabel(FraColorWheel, tw, QRect(90, 45, 2685, 255), "Color 1", true);
  Piccolpick = new PictureBox(FraColorWheel);  // the colour tools give it its chart
  Piccolpick->setGeometry(tw.R(90, 360, 2700, 2700));
  Piceyedrop = new PictureBox(FraColorWheel);
  Piceyedrop->setGeometry(tw.R(90, 3150, 480, 480));
  Piceyedrop->SetPicture(art::EyedropperButton(), false);
  lblCurcolor = new toolkit::Label(FraColorWheel);
  lblCurcolor->setGeometry(tw.R(660, 3150, 600, 480));
  lblNcolor = new toolkit::Label(FraColorWheel);
  lblNcolor->setGeometry(tw.R(1320, 3150, 600, 480));
  // Both colour fields start white and are set up together so that they look alike.
  for (toolkit::Label* s : {lblCurcolor, lblNcolor}) {
    s->SetBackStyle(1);
    s->SetBackColor(0xFFFFFF);
    s->setFrameShape(QFrame::Box);
  }
  picMore = new PictureBox(FraColorWheel);
  picMore->setGeometry(tw.R(2295, 3150, 480, 480));
  picMore->SetPicture(art::MoreColorsButton(), false);
  imgeyedrop = new ImageBox(FraColorWheel);
  // QCursor keeps its hot spot apart from the picture, so this image box holds only the drawing,
  // without the 11-pixel offset of the tip.
  imgeyedrop->SetPicture(art::DropperPointer().pixmap());
  imgeyedrop->hide();
  label(FraColorWheel, 40, 90, 3720, 2685, "More colors");
  Label[40]->setAlignment(Qt::AlignCenter);  // the hint line: centred under the tools

  FraGrad = MakeFrame(this, tw, QRect(0, 0, 2865, 1545));
  label(FraGrad, 18, 90, 90, 1200, "Horizontal");
  label(FraGrad, 19, 1290, 90, 1500, "Vertical");
  label(FraGrad, 20, 90, 330, 1100, "Diagonal");
  label(FraGrad, 27, 90, 600, 1300, "Color 1");
  label(FraGrad, 28, 1500, 600, 1300, "Color 2");
  // Direction and colour slot are two independent choices in one frame; each needs its group, or
  // picking "Color 2" would clear the chosen direction.
  auto* directions = new QButtonGroup(FraGrad);
  option(optGrad, 0, 18, directions);
  option(optGrad, 1, 19, directions);
  option(optGrad, 2, 20, directions);
  auto* colourSlots = new QButtonGroup(FraGrad);
  option(optcolorGrad, 0, 27, colourSlots);
  option(optcolorGrad, 1, 28, colourSlots);
  swatch(FraGrad, 4, 90, 900);
  swatch(FraGrad, 5, 1500, 900);

  // FraBordDim and FraFillTrans are not in the list: as children they vanish with their panel and
  // come back with it. A new side panel must be added here, or it shows from the start in the
  // window's corner.
  for (Frame* f : {FraRegion, FraBackground, FraSubShape, FraMainShape, FraBorder, FraFill, FraTextColors, FraText,
                   FraBackIcon, FraColorWheel, FraGrad})
    f->hide();
}

void MainForm::BuildHidden() {
  LstFonts = new ListBox(this, true);
  LstFonts->hide();
  filebox = new FileListBox(this);
  filebox->hide();
  // Hiding this frame is enough for the image boxes in it, which need no hide of their own.
  fraLangpics = new Frame(this);
  fraLangpics->hide();
  imgLangML.Load(0, new ImageBox(fraLangpics));
}

}  // namespace form
