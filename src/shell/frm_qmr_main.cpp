/*
 * Runs the main window from construction to the exit question. The constructor creates the canvas,
 * edit, panel and template services, gives them pointers to one another and wires the controls.
 * Form_Load starts GDI+, settles the language and calls InitMainForm and InitTranslationTags
 * before it applies captions or caption pictures. Positions come from ComputeLayout, fed by
 * MeasureLayout and carried out by ApplyLayout, at start-up and once more if the shown window has
 * another size. The language, the GDI+ token and NothingToSave are shared program state.
 */
#include "shell/frm_qmr_main.h"

#include <QPainter>
#include <QShowEvent>

#include "common/colors.h"
#include "common/program_state.h"
#include "common/vb_math.h"
#include "form/new_background.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/files/files.h"
#include "platform/gdiplus/startup.h"
#include "platform/gdiplus/text_layout.h"
#include "platform/settings/settings.h"
#include "platform/toolkit/design_font.h"
#include "platform/toolkit/screen.h"
#include "shell/categories.h"
#include "shell/data_folder_check.h"
#include "shell/frm_msgbox.h"
#include "shell/manifest.h"
#include "shell/picture_languages.h"
#include "shell/translation.h"

namespace shell {
namespace {
using common::Program;

QString Setting(const char* section, const char* key, const char* def) {
  return settings::GetSetting(kAppName, section, key, def);
}
}  // namespace

// ---- Initialize: the application manifest

frmQMRMain::frmQMRMain(QWidget* parent) : form::MainForm(parent), Doc(canvas::Document::Create()) {
  Canvas = std::make_unique<canvas::CanvasWindowLink>(*this, *Doc);
  Canvas->ConnectControls();
  Panels = std::make_unique<panels::PanelServices>(*this);
  // Edit is created in this call. It has to come before the neighbour structures below are filled,
  // or they would carry a null Edit pointer.
  ConnectCanvasEditing();
  Templates = std::make_unique<templates::TemplateServices>(*this);
  templates::TemplateNeighbours neighbours;
  neighbours.Doc = Doc.get();
  neighbours.Canvas = Canvas.get();
  neighbours.Edit = Edit.get();
  neighbours.Panels = Panels.get();
  // imgLangML is still without its numbered pictures here. Its address is passed at each call, so
  // a message box sees what InitMainForm has loaded by then.
  neighbours.ShowMessage = [this](int16_t id, int16_t buttons, int16_t icon) {
    return ShowMessage(id, buttons, icon, &imgLangML);
  };
  neighbours.AskCanvasSize = [this] { return AskNewCanvasSize(); };
  Templates->Attach(neighbours);
  panels::PanelNeighbours panelNeighbours;
  panelNeighbours.Doc = Doc.get();
  panelNeighbours.Canvas = Canvas.get();
  panelNeighbours.Edit = Edit.get();
  // Panels and templates share one message function, so their boxes look and answer alike.
  panelNeighbours.ShowMessage = neighbours.ShowMessage;
  Panels->Attach(panelNeighbours);
  Panels->ConnectControls();
  ConnectHandlers();

  const QString manifest = ManifestPath();
  // What follows concerns the manifest alone. Other set-up work belongs above this line, because
  // the constructor ends here on a normal start.
  if (files::FileExists(manifest)) return;  // the common controls need no initialisation here
  // A folder that takes no file (read-only) gets no box: it would name a file that is not there.
  if (!WriteManifestFile(manifest)) return;
  dialogs::MsgBox(
      "Did not find a Manifest file, so one has been created for you.\r\n"
      "XP styles will be applied next time you run this application",
      dialogs::MsgBoxButtons::OK, dialogs::MsgBoxIcon::Information, "Application manifest file missing");
}

frmQMRMain::~frmQMRMain() = default;

void frmQMRMain::ConnectCanvasEditing() {
  Edit = std::make_unique<canvas::CanvasEditLink>(*this, *Doc, *Canvas);
  // The edit link reaches the panels through these callbacks. They look up Panels when they are
  // called, so they follow the member and hold no pointer of their own.
  Edit->HidePropertyPanels = [this](int16_t mode) { Panels->HidePropertyPanels(mode); };
  Edit->ShowPicturePanel = [this](int16_t mode) { Panels->ShowPicturePanel(mode); };
  Edit->ShowPictureEditor = [this](int16_t s) { Panels->ShowPictureEditor(s); };
  Edit->ShowPictureEditor2 = [this](int16_t s) { Panels->ShowPictureEditor2(s); };
  Edit->ApplyPickedColor = [this](uint32_t c) { Panels->ApplyPickedColor(c); };
  Edit->TooManyObjects = [this] { ShowMessage(10, 0, 0, &imgLangML); };
}

void frmQMRMain::ConnectHandlers() {
  // The buttons of an array share one handler and are told apart by the index copied into each
  // lambda.
  for (const auto& [i, b] : cmdMain) connect(b, &CommandButton::Click, this, [this, i = i] { cmdMain_Click(i); });
  for (const auto& [i, b] : cmdPicSize) connect(b, &CommandButton::Click, this, [this, i = i] { FitOrFullView(i); });
  for (const auto& [i, c] : cmbCategories)
    connect(c, &ComboBox::Click, this, [this, i = i] { Templates->cmbCategories_Click(i); });
  for (const auto& [i, o] : OptTN) connect(o, &OptionButton::Click, this, [this, i = i] { Templates->OptTN_Click(i); });
  for (const auto& [i, b] : cmdUserShape)
    connect(b, &CommandButton::Click, this, [this, i = i] { Templates->cmdUserShape_Click(i); });
  ConnectLanguageHandlers();
}

// ---- Load

void frmQMRMain::EndQuietly() {
  // Set before Unload, because Form_Unload reads quiet_ to leave out the question about saving.
  quiet_ = true;
  closedInLoad_ = true;
  Unload();
}

void frmQMRMain::Form_Load() {
  auto& P = Program();
  gdiplus::Token token = 0;
  // GDI+ has to run before InitMainForm, which asks it for the installed fonts and draws the blank
  // picture. Without it the start-up ends here.
  if (gdiplus::GdiplusStartup(&token, 1) != gdiplus::Ok) {
    dialogs::MsgBox("Error loading GDI+!", dialogs::MsgBoxButtons::OK, dialogs::MsgBoxIcon::Critical, kAppName);
    EndQuietly();
    return;
  }
  // Stored after a successful start only; the quiet path of Form_Unload tests the token before it
  // shuts GDI+ down.
  P.GdipToken = token;

  // Without a readable picture database the program offers only its text languages.
  PictureLanguagesOffered = LangPicsReadable();
  // The chooser writes "yes" as soon as a language is picked, so this branch is taken until that
  // has happened once.
  if (Setting("Base", "QMR Is Here", "no") == "no") {
    // The first run: without a chosen language the run goes on in English and writes no
    // setting, so the chooser comes again next time.
    if (!ShowLanguageChooser()) {
      P.LanguageOffset = "0";
      P.PictureLanguage = "none";
    }
  } else {
    P.LanguageOffset = Setting("Options", "Languagex", "0");
    P.PictureLanguage = Setting("Options", "CurpicLanguage", "none");
    // A value that is no language of the program falls back to English.
    if (!IsLanguageOffset(P.LanguageOffset)) P.LanguageOffset = "0";
    if (!IsPictureLanguage(P.PictureLanguage)) P.PictureLanguage = "none";
    // A stored picture language cannot be shown when its pictures cannot be read, so the run falls
    // back to English words. The settings are left alone, and the choice returns once the pictures
    // can be read again.
    if (P.PictureLanguage != "none" && !PictureLanguagesOffered) {
      P.LanguageOffset = "0";
      P.PictureLanguage = "none";
    }
  }

  // The order counts: InitMainForm reads the translation table and creates the caption pictures,
  // and InitTranslationTags builds the lists of buttons and labels that ApplyLanguage walks.
  InitMainForm();
  Templates->LoadBackgroundSamples();
  InitTranslationTags();
  OfferPictureLanguages(PictureLanguagesOffered);

  // A flag's Tag holds its language offset, the same text that is kept in LanguageOffset. For a
  // picture language the flag set here is replaced below if that language has one.
  for (const form::ListImage& flag : imgLstFlags)
    if (flag.Tag == P.LanguageOffset) imgFlag[0]->SetPicture(flag.Picture);

  if (P.PictureLanguage == "none") {
    ApplyLanguage();
  } else {
    const int n = P.PictureLanguage.toInt();
    if (imgCharacterFlag.Has(n) && imgCharacterFlag[n]->HasPicture()) imgFlag[0]->SetPicture(imgCharacterFlag[n]->Picture());
    ApplyPictureLanguage();
  }
  // The start-up went on as far as it could; say why the window is blank.
  if (const QString problem = DataFolderProblem(files::AppPath(), translationItems_); !problem.isEmpty())
    dialogs::MsgBox(problem, dialogs::MsgBoxButtons::OK, dialogs::MsgBoxIcon::Exclamation, kAppName);
}

// ---- InitMainForm

void frmQMRMain::InitMainForm() {
  // The steps build on one another: the layout needs the screen units and the icons, and the first
  // view needs the laid-out display and the blank picture. Moving a step means checking what it
  // reads.
  auto& P = Program();
  // 1. The translation table.
  translationItems_ = ReadTranslationTable(files::AppPathJoin("\\ShapeData\\Language Trans.txt"));
  // 2. Caption pictures of the picture languages.
  for (int i = 1; i <= 110; ++i) imgLangML.Load(i, new ImageBox(fraLangpics))->hide();
  // 3. Limits.
  P.MaxPixels = 5000000;
  P.MinPixels = 40000;
  // 4, 5. Shape groups and template categories.
  struct Kind {
    const char* folder;
    // The start of a file name: "Sprite Group " makes CountGroups look for "Sprite Group 1.qmr",
    // "Sprite Group 2.qmr" and so on.
    const char* marker;
    ComboBox* list;
    std::array<QString, form::kMaxGroups>* names;
    const char* setting;
  };
  for (const Kind& k : {Kind{"\\ShapeData", "Sprite Group ", cmbCategories[0], &W.ShapeGroupNames, "NumShapeCategories"},
                        Kind{"\\TemplateData", "mMaster Group ", cmbCategories[1], &W.TemplateGroupNames,
                             "NumTemplateCategories"}}) {
    // CountGroups stops at kMaxGroups, the length of the name arrays, so the index n - 1 below
    // stays inside them.
    const int count = CountGroups(files::AppPathJoin(k.folder), k.marker);
    for (int n = 1; n <= count; ++n) {
      k.list->AddItem("Group " + QString::number(n));
      (*k.names)[n - 1] = "Group " + QString::number(n);
    }
    settings::SaveSetting(kAppName, "Options", k.setting, QString::number(k.list->ListCount()));
  }
  // 6. Nothing to save.
  P.NothingToSave = true;
  // 8. Scratch folders of the last run (whatever cannot be deleted stays).
  DeleteScratchFolders();
  // 9. Screen units.
  W.TwipsPerPixelX = static_cast<int16_t>(toolkit::TwipsPerPixelX());
  // Set before step 14, because ApplyLayout divides by the horizontal value.
  W.TwipsPerPixelY = static_cast<int16_t>(toolkit::TwipsPerPixelY());
  // 10. Icon size and control arrays.
  imgShape[0]->resize(64, imgShape[0]->height());
  // (The hidden region pictures picBoxClip and picBoxClipBpath of slots 1..200 are the
  // document's.)
  for (int s = 0; s < 2; ++s) {
    auto& icons = s == 0 ? imgShape : imgTemplate;
    for (int i = 1; i <= 150; ++i) {
      // A new icon takes its parent and size from slot 0, so slot 0 must have its final size
      // before this loop.
      auto* icon = icons.Load(i, new ImageBox(icons[0]->parentWidget()));
      icon->SetStretch(true);
      icon->resize(icons[0]->size());
    }
  }
  // 11. Fonts the drawing layer can use, sorted.
  cmbFontType->Clear();
  LstFonts->Clear();
  // The names go into LstFonts first and cmbFontType copies them from there by position, which
  // carries the order of LstFonts over.
  for (const QString& family : gdiplus::InstalledFontFamilies()) LstFonts->AddItem(family);
  for (int i = 0; i < LstFonts->ListCount(); ++i) cmbFontType->AddItem(LstFonts->List(i));
  // Marks the selection as made by the program and not by the user. It has to be cleared straight
  // afterwards, or the user's next choice would be taken for one of these.
  W.InCodeChange = true;
  // With no usable font the list is empty and -1 selects nothing.
  cmbFontType->SetListIndex(cmbFontType->ListCount() > 0 ? 0 : -1);
  W.InCodeChange = false;
  // 12. Fixed lists.
  for (int v = 0; v <= 192; v += 2) cmbBorderwidth->AddItem(QString::number(v));
  // Each of the three lists gets 11 entries, 0 to 100 in tens, so entry k stands for the value 10
  // x k.
  for (int t = 0; t < 3; ++t)
    for (int v = 0; v <= 100; v += 10) cmbTransparency[t]->AddItem(QString::number(v));
  // 13. Flags and fonts.
  W.OverSelectedSprite = false;
  // InitTranslationTags later changes the family and size of label fonts but keeps their weight,
  // so the plain weight set here lasts.
  for (const auto& [i, l] : Label) {
    QFont f = l->font();
    f.setBold(false);
    l->setFont(f);
  }
  // 14. Layout.
  ApplyLayout(ComputeLayout(MeasureLayout()));
  // 15. Canvas state.
  Doc->CurSprite = -1;
  W.DragSprite = -1;
  W.LastClickSource = 1;
  W.EyedropperOn = false;
  Doc->KeyColorCounter = common::kFirstKeyColorCounter;
  // 16. Frame controls.
  for (int i = 1; i <= 4; ++i) {
    // Slot 0 of these arrays exists already, so the loop starts at 1. The lines stay hidden until
    // something is there to be framed.
    shpLine.Load(i, new Line(picDisplay))->hide();
    shpLineHL.Load(i, new Line(picDisplay))->hide();
  }
  shpLine[0]->hide();
  shpLineHL[0]->hide();
  for (int i = 1; i <= 8; ++i) {
    auto* h = shpRdHand.Load(i, new Shape(picDisplay, Shape::Circle));
    h->SetFillStyle(0);
    h->SetFillColor(0xFFFFFF);
    h->hide();
    auto* hl = shpRdHandHL.Load(i, new Shape(picDisplay, Shape::Circle));
    hl->SetBorderColor(0x808080);
    // The highlight grips copy the geometry of their slot 0, while the plain grips get their size
    // in the next loop.
    hl->setGeometry(shpRdHandHL[0]->geometry());
    hl->hide();
  }
  for (int i = 0; i <= 8; ++i) {
    lblHand[i]->resize(16, 16);
    lblHand[i]->SetBackStyle(0);
    lblHand[i]->show();
    shpRdHand[i]->SetBorderStyle(1);
    shpRdHand[i]->resize(10, 10);
  }
  // 17. Editor grips.
  W.PicturePanelMode = 0;
  // This call may show or hide grips of the editor, so it comes before the loops that set their
  // starting state.
  Panels->ShowPicturePanel(W.PicturePanelMode);
  for (int i = 0; i < 8; ++i) {
    lblIns[i]->SetBackStyle(0);
    lblIns[i]->setFrameShape(QFrame::NoFrame);
    lblIns[i]->resize(16, 16);
    shpInsHand[i]->resize(9, 9);
    lblIns[i]->hide();
    shpInsHand[i]->hide();
  }
  // All eight grips were hidden above; just these four are shown at the start.
  for (int i : {1, 3, 4, 6}) {
    lblIns[i]->show();
    shpInsHand[i]->show();
  }
  // 18. Start-up marker.
  W.RedrawReason = 99;
  cmdRetouch[1]->raise();
  // 19. Blank background.
  lblcolor[2]->SetBackColor(common::kBlankBackColor);
  // The same colour goes to the colour label and to the document, so the panel and the canvas
  // agree. Step 21 reads it back from here to paint the blank picture.
  Doc->TemplateMaster.BackColor = static_cast<int32_t>(common::kBlankBackColor);
  Doc->TemplateMaster.BackgroundFile = QString();
  Doc->TemplateMaster.Name = QString();
  // A plain colour as background goes with the empty file name above; the two have to change
  // together.
  Doc->TemplateMaster.BackgroundKind = records::BackgroundColor;
  txtTemplateName->clear();
  // 20. Canvas size.
  P.CanvasHeight = 1200;
  // The starting canvas of 1920 x 1200 has 2,304,000 pixels, which lies between MinPixels and
  // MaxPixels.
  P.CanvasWidth = 1920;
  W.AskCanvasSize = true;
  // 21. Blank picture.
  form::NewBackground({PicOriginal, picActual, picActualColor}, static_cast<uint32_t>(Doc->TemplateMaster.BackColor),
                      Doc->TemplateMaster.BackColor);
  // 22. First view.
  const bool fits = picActual->width() < picDisplay->width() && picActual->height() < picDisplay->height();
  // A picture smaller than the display in both directions starts with view 1, another one with
  // view 0; these are the numbers the two cmdPicSize buttons pass. The test needs the display size
  // from step 14.
  FitOrFullView(fits ? 1 : 0);
}

void frmQMRMain::DeleteScratchFolders() {
  // The call at start-up covers a last run that ended without clearing its own folders.
  files::DeleteFolder(files::AppPathJoin("\\TempFiles"));
  files::DeleteFolder(files::AppPathJoin("\\TempUserT"));
}

// ---- Layout

LayoutInput frmQMRMain::MeasureLayout() const {
  // The units are mixed: the screen and taskbar fields are in twips, while the inner width and
  // height are in pixels.
  LayoutInput in;
  in.twipsX = toolkit::TwipsPerPixelX();
  in.twipsY = toolkit::TwipsPerPixelY();
  in.screenWidthTwips = toolkit::ScreenWidthTwips();
  in.screenHeightTwips = toolkit::ScreenHeightTwips();
  in.taskbarTwips = toolkit::GetTaskbarHeight();
  // The maximised window's inner area: known once the window is shown maximised; before
  // that, the work area (a maximised window without frame fills it).
  const QSize inner = isVisible() && isMaximized() ? size() : toolkit::WorkArea().size();
  in.innerWidth = inner.width();
  in.innerHeight = inner.height();
  return in;
}

void frmQMRMain::ApplyLayout(const Layout& L) {
  using common::VbRound;
  // Position and size are rounded apart, so an edge can differ by a pixel from the rounded sum: x
  // 10.4 with width 20.4 ends at 10 + 20 = 30, although 30.8 would round to 31.
  auto R = [](const QRectF& r) { return QRect(VbRound(r.x()), VbRound(r.y()), VbRound(r.width()), VbRound(r.height())); };
  // 1. The size of the restored window: the work area (it is shown maximised).
  laidOutInner_ = QSize(VbRound(L.SW), VbRound(L.AH + L.Tb));
  // laidOutInner_, set just above, is the size this layout was made for, and Form_Resize compares
  // the real one with it. A window already on screen keeps its geometry.
  if (!isVisible()) setGeometry(toolkit::WorkArea());
  // 3. Hide and colour.
  picActual->hide();
  picActualColor->hide();
  for (PictureBox* p : {picFrame, picDisplay, picFraIconMain[0], picFraIconMain[1], picFraIcons[0], picFraIcons[1]})
    p->SetBackColor(common::kWindowBackColor);
  FraTopButtons->SetBackColor(common::kWindowBackColor);
  picFraIconMain[0]->hide();
  picFraIconMain[1]->hide();
  FraRegion->SetBackColor(common::kWindowBackColor);
  FraRegion->hide();
  // 4 - 11.
  FraShapes->setGeometry(R(L.FraShapes));
  fraCategory->setGeometry(R(L.fraCategory));
  for (const auto& [i, img] : imgCatList) {
    // Layout values whose names end in Twips are still in twips and are divided here; the others
    // are used as pixels.
    img->resize(VbRound(L.imgCatListWidthTwips / W.TwipsPerPixelX), img->height());
    img->setFrameShape(QFrame::NoFrame);
  }
  for (int s = 0; s < 2; ++s) {
    picFraIconMain[s]->setGeometry(R(L.picFraIconMain));
    picFraIconMain[s]->SetSize(VbRound(L.picFraIconMain.width()), VbRound(L.picFraIconMain.height()));
    picFraIcons[s]->setGeometry(R(L.picFraIcons));
    picFraIcons[s]->SetSize(VbRound(L.picFraIcons.width()), VbRound(L.picFraIcons.height()));
    HSIcon[s]->setGeometry(R(L.HSIcon));
    auto& icons = s == 0 ? imgShape : imgTemplate;
    icons[0]->move(2, 2);
    // Each icon is placed from the right edge of the one before it, so the loop has to run
    // upwards. With slot 0 at 2 and 64 wide, icon 1 lies at 2 + 64 + 8 = 74. The loop ends at the
    // first slot that is not loaded.
    for (int i = 1; i <= 150 && icons.Has(i); ++i)
      icons[i]->move(icons[i - 1]->x() + icons[i - 1]->width() + 8, icons[0]->y());
  }
  FraTopButtons->setGeometry(R(L.FraTopButtons));
  fraFlag->move(VbRound(L.fraFlag.x()), VbRound(L.fraFlag.y()));
  picBigIcon->move(picBigIcon->x(), VbRound(L.picBigIconTop));
  // 12. Bottom bar.
  FraBottom->setGeometry(R(L.FraBottom));
  FraBackRotate->move(VbRound(L.FraBackRotateLeftTwips / W.TwipsPerPixelX), FraBackRotate->y());
  frazoom->move(VbRound(L.frazoomLeftTwips / W.TwipsPerPixelX), frazoom->y());
  // 13, 14. Canvas frame, view and scroll bars.
  picFrame->setGeometry(R(L.picFrame));
  picFrame->SetSize(VbRound(L.picFrame.width()), VbRound(L.picFrame.height()));
  picDisplay->setGeometry(R(L.picDisplay));
  picDisplay->SetSize(VbRound(L.picDisplay.width()), VbRound(L.picDisplay.height()));
  HScroll->setGeometry(R(L.HScroll));
  VScroll->setGeometry(R(L.VScroll));
  // 15, 16. The editor and its thumbnail.
  fraInsertPic->setGeometry(R(L.fraInsertPic));
  fraInsertPic->SetSize(VbRound(L.fraInsertPic.width()), VbRound(L.fraInsertPic.height()));
  picLittle->setGeometry(R(L.picLittle));
  picLittle->hide();
  fraInsertPic->raise();
  picInsert->setGeometry(R(L.picInsert));
  picInsert->SetSize(VbRound(L.picInsert.width()), VbRound(L.picInsert.height()));
  for (int i = 0; i < 4; ++i) imgInsert[i]->setGeometry(R(L.imgInsert[i]));
  imgMove->setGeometry(R(L.imgMove));
  picfratools->setGeometry(R(L.picfratools));
  picfratools->SetSize(VbRound(L.picfratools.width()), VbRound(L.picfratools.height()));
  cmdRetouch[1]->move(VbRound(L.tools.retouch), cmdRetouch[1]->y());
  imgRotpicinsert[0]->move(VbRound(L.tools.rotateLeft), imgRotpicinsert[0]->y());
  chkMirror[0]->move(VbRound(L.tools.mirrorCheck), chkMirror[0]->y());
  cmdMirror[0]->move(VbRound(L.tools.mirror), cmdMirror[0]->y());
  imgRotpicinsert[1]->move(VbRound(L.tools.rotateRight), imgRotpicinsert[1]->y());
  cmdfullshape->move(VbRound(L.tools.fullShape), cmdfullshape->y());
  // 17. Side panels.
  struct P { Frame* f; const QRectF& r; };
  // Only the position comes from the layout; the panels keep their size. The structure holds
  // references into L, which lives until the method returns.
  for (const P& p : {P{FraRegion, L.FraRegion}, P{FraBackground, L.FraBackground}, P{FraSubShape, L.FraSubShape},
                     P{FraBorder, L.FraBorder}, P{FraMainShape, L.FraMainShape}, P{FraFill, L.FraFill},
                     P{FraTextColors, L.FraTextColors}, P{FraText, L.FraText}, P{FraBackIcon, L.FraBackIcon},
                     P{FraColorWheel, L.FraColorWheel}, P{FraGrad, L.FraGrad}})
    p.f->move(VbRound(p.r.x()), VbRound(p.r.y()));
  // FraRegion is not in this list because it was hidden in step 3.
  for (Frame* f : {FraBackground, FraBorder, FraFill, FraBackIcon, FraTextColors, FraText, FraColorWheel, FraGrad,
                   FraSubShape, FraMainShape})
    f->hide();
  // The panels lie over the canvas; the top bar over the strips it overlaps.
  for (Frame* f : {FraRegion, FraBackground, FraSubShape, FraBorder, FraMainShape, FraFill, FraTextColors, FraText,
                   FraBackIcon, FraColorWheel, FraGrad})
    f->raise();
  // Each raise puts a frame above its siblings, so the later calls win where frames overlap. Keep
  // these after the loop that raises the panels.
  FraShapes->raise();
  fraCategory->raise();
  FraTopButtons->raise();
  fraFlag->raise();
}

// ---- The view

void frmQMRMain::FitOrFullView(int index) {
  Canvas->FitOrFullView(index);
  // Read after the view has changed, so the caption gives the size picActual has now.
  const QImage& pic = picActual->Image();
  lblpicsize->SetCaption(QString::number(pic.width()) + " X " + QString::number(pic.height()));
}

// ---- Translation tags and captions

void frmQMRMain::InitTranslationTags() {
  // The family and size of the first main button are the pattern for the other captions. Each
  // control keeps its own weight.
  const QFont buttonFont = cmdMain[0]->font();
  // 1. The flag panel.
  for (int i = 0; i < 24 && i < static_cast<int>(imgLstFlags.size()); ++i) {
    // Flag captions take the common family but a fixed size of 10 points.
    QFont f = toolkit::DesignFont(10, lblFlag[i]->font().bold());
    f.setFamily(buttonFont.family());
    lblFlag[i]->setFont(f);
    lblFlag[i]->SetCaption(imgLstFlags[i].Key.trimmed());
    imgFlagList[i]->SetPicture(imgLstFlags[i].Picture);
  }
  // 2, 3. Buttons.
  struct B { CommandButton* b; int phrase; };
  // Each number is a phrase of the translation table. It is stored as the control's tag, and
  // ApplyLanguage turns the tag back into a number to fetch the caption. Controls may share a
  // phrase, as the cmdDone buttons share 13.
  const B buttons[] = {
      {cmdMain[0], 71},  {cmdMain[1], 58},   {cmdMain[2], 49},   {cmdShape[0], 2},    {cmdShape[2], 62},
      {cmdShape[1], 63}, {cmdShape[3], 76},  {cmdShape[4], 77},  {cmdShape[5], 56},   {cmdBackpic, 56},
      {cmdBackground, 69}, {cmdDone[4], 13}, {cmdDone[2], 13},   {cmdDone[0], 13},    {cmdDone[1], 13},
      {cmdDone[5], 13},  {cmdDone[3], 13},   {cmdNewPicture, 48}, {cmdFillPic, 69},   {cmdChangeText, 26},
      {cmdRetouch[0], 67}, {cmdRetouch[1], 67}, {cmdfullshape, 30}, {cmdDone[6], 13}, {cmdPicSize[0], 29},
      {cmdPicSize[1], 30}, {cmdMirror[0], 42}, {cmdMirror[1], 42}, {cmdMain[3], 75},   {cmdMain[7], 94},
      {cmdMain[5], 91},  {cmdMain[6], 96},   {cmdUserShape[0], 86}, {cmdUserShape[1], 50}, {cmdShape[7], 69},
      {cmdShape[6], 97},
  };
  // Emptied first, so a repeated call builds the list anew instead of doubling it.
  LangButtons.clear();
  for (const B& b : buttons) {
    toolkit::SetTag(b.b, QString::number(b.phrase));
    b.b->SetBackColor(0xFFFFFF);
    QFont f = b.b->font();
    f.setFamily(buttonFont.family());
    f.setPointSizeF(buttonFont.pointSizeF());
    b.b->setFont(f);
    LangButtons.push_back(b.b);
  }
  // 2, 4. Labels.
  struct L { toolkit::Label* l; int phrase; };
  // The position in this table matters as well as the phrase: label i gets the caption picture
  // imgLangpic(i), and ApplyLanguage leaves out position 0. A new entry at the front or in the
  // middle shifts the pairs after it.
  const L labels[] = {
      {Label[10], 99}, {Label[32], 14}, {Label[33], 2},  {Label[0], 63},  {Label[36], 28}, {Label[35], 5},
      {Label[11], 51}, {Label[13], 14}, {Label[29], 31}, {Label[2], 85},  {Label[3], 79},  {Label[4], 62},
      {Label[37], 28}, {Label[38], 5},  {Label[7], 51},  {Label[25], 14}, {Label[30], 31}, {Label[34], 56},
      {Label[1], 79},  {Label[16], 77}, {Label[26], 14}, {Label[31], 31}, {Label[14], 79}, {lblColorWheel, 15},
      {Label[15], 76}, {Label[5], 4},   {Label[8], 38},  {Label[9], 81},  {Label[21], 40}, {Label[12], 10},
      {Label[17], 68}, {Label[22], 78}, {Label[23], 10}, {Label[24], 6},  {Label[39], 27}, {Label[18], 35},
      {Label[19], 84}, {Label[20], 24}, {Label[27], 15}, {Label[28], 16}, {Label[6], 87},  {Label9, 12},
      {Label[40], 0},  {Label2, 93},
  };
  LangLabels.clear();
  for (const L& l : labels) {
    toolkit::SetTag(l.l, QString::number(l.phrase));
    QFont f = l.l->font();
    f.setFamily(buttonFont.family());
    f.setPointSizeF(buttonFont.pointSizeF());
    l.l->setFont(f);
    LangLabels.push_back(l.l);
  }
  // 5. Category lists.
  for (const auto& [i, img] : imgCatList) toolkit::SetTag(img, "34");
  for (const auto& [i, c] : cmbCategories) toolkit::SetTag(c, "34");
  // 6. The canvas menu.
  MenuTextNo = {23, 22, 20, 55, 46, 45, 47, 43, 9};
  // 7. Caption pictures lie where their labels are and take the clicks their hidden labels
  // would get ("Click to Edit" unfolds the editor, an option's caption selects it).
  for (int i = 0; i < static_cast<int>(LangLabels.size()); ++i) {
    ImageBox* pic = imgLangpic.Get(i);
    // The picture is created and connected once. Connecting it again on a later call would make
    // one click count twice.
    if (!pic) {
      pic = imgLangpic.Load(i, new ImageBox(LangLabels[i]->parentWidget()));
      connect(pic, &ImageBox::Click, LangLabels[i], &toolkit::Label::Click);
    }
    pic->setFrameShape(QFrame::NoFrame);
    pic->hide();
    // The picture was given the label's parent, so the label's position can be copied without
    // conversion.
    pic->move(LangLabels[i]->pos());
  }
}

void frmQMRMain::ApplyLanguage() {
  for (CommandButton* b : LangButtons) b->SetCaption(Caption(toolkit::Tag(b).toInt()));
  // Starts at 1: the label at position 0 of the table, Label[10], is neither captioned nor shown
  // here.
  for (size_t i = 1; i < LangLabels.size(); ++i) {
    LangLabels[i]->SetCaption(Caption(toolkit::Tag(LangLabels[i]).toInt()));
    LangLabels[i]->show();
  }
  for (int c = 0; c < 2; ++c) {
    ComboBox* list = cmbCategories[c];
    // The count and the selection are read before Clear drops them. The list is then refilled with
    // as many entries, so the old selection still points to the same group.
    const int n = list->ListCount(), selected = list->ListIndex();
    list->Clear();
    for (int k = 1; k <= n; ++k) list->AddItem(Caption(34) + " " + QString::number(k));
    W.InCodeChange = true;
    list->SetListIndex(selected);
    W.InCodeChange = false;
  }
  // In the order of MenuTextNo: mnuDeselect gets phrase 23 and mnucancel, the last, gets phrase 9.
  // A change to one list needs the same change in the other.
  QAction* menu[] = {mnuDeselect, mnuDelete, mnuCopy, mnuPaste, mnuMovetoTop, mnuSendtoback, mnuMoveUp, mnuSendBack, mnucancel};
  for (int i = 0; i < 9; ++i) menu[i]->setText(MenuCaption(common::Phrase(MenuTextNo[i])));
}

// ---- Resize: a restored window keeps at least a quarter of the screen

void frmQMRMain::Form_Resize() {
  if (isVisible() && isMaximized() && !relaidOut_ && IsLoaded() && size() != laidOutInner_) {
    // The window manager decides the maximised window's inner size only once it is shown:
    // when it differs from what the start-up layout assumed, place the areas once more.
    relaidOut_ = true;
    // relaidOut_ is set before this call, because placing the areas can bring on further resize
    // events; with the flag set they cannot start another layout.
    ApplyLayout(ComputeLayout(MeasureLayout()));
    const bool fits = picActual->width() < picDisplay->width() && picActual->height() < picDisplay->height();
    // The display may have another size now, so the starting view is chosen again.
    FitOrFullView(fits ? 1 : 0);
    return;
  }
  // The system rules the size in these states; the minimum below applies to a restored window.
  if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) return;
  const QRect screen = toolkit::ScreenRect();
  if (height() < screen.height() / 4) {
    // This resize brings on a new resize event, which then checks the width. On a screen of 1920 x
    // 1080 the least size is 480 x 270.
    resize(width(), screen.height() / 4);
    return;
  }
  if (width() < screen.width() / 4) resize(screen.width() / 4, height());
}

// ---- Unload: the exit question and the clean-up

void frmQMRMain::Form_Unload(bool& cancel) {
  auto& P = Program();
  if (quiet_) {
    // The start-up may have failed before there was a token, so it is tested first here.
    if (P.GdipToken) gdiplus::GdiplusShutdown(P.GdipToken);
    P.GdipToken = 0;
    return;
  }
  if (P.NothingToSave) {
    gdiplus::GdiplusShutdown(P.GdipToken);
    // Cleared after the shutdown, so the shared state does not keep a token that is no longer
    // valid.
    P.GdipToken = 0;
    DeleteScratchFolders();
    return;
  }
  // The question comes back until the work is saved, given up, or the exit is called off.
  for (;;) {
    // Button set 3 shows Yes, No and Cancel from left to right, which gives the answers 0, 1 and 2
    // below.
    ShowMessage(4, 3, 3, &imgLangML);
    switch (P.DialogAnswer) {
      case 0:
        cmdMain[0]->Press();
        // NothingToSave tells whether the save went through. If the user backed out of it, the
        // flag is still false and the question is asked again, so no work is lost unnoticed.
        if (P.NothingToSave) return;  // saved: the next start clears the scratch folders
        continue;
      case 1:
        gdiplus::GdiplusShutdown(P.GdipToken);
        P.GdipToken = 0;
        DeleteScratchFolders();
        return;
      default:
        // Cancel and closing the question both answer 2. The window then stays open, with GDI+
        // running and the scratch folders in place.
        cancel = true;
        return;
    }
  }
}

}  // namespace shell
