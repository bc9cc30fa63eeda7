#pragma once
// The controls of the main window frmQMRMain, as its design holds them, with the window
// variables its subsystems share. Built in one place (main_form.cpp), like a form
// designer's output; the shell adds the window's events, and the canvas, panels and
// templates reach the controls through this class without depending on the shell.
//
// Design sizes are in twips; the window and the picture boxes place their children in
// pixels, frames place theirs in twips converted with the screen's twips per pixel.
#include <QMenu>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPixmap>
#include <vector>

#include "form/window_state.h"
#include "platform/toolkit/control_array.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/form.h"

namespace form {

using toolkit::CheckBox;
using toolkit::ComboBox;
using toolkit::CommandButton;
using toolkit::ControlArray;
using toolkit::FileListBox;
using toolkit::Frame;
using toolkit::ImageBox;
using toolkit::Line;
using toolkit::ListBox;
using toolkit::OptionButton;
using toolkit::PictureBox;
using toolkit::ScrollBar;
using toolkit::Shape;

// One image of an image list: its picture, Key and Tag.
struct ListImage {
  QPixmap Picture;
  QString Key;
  QString Tag;
};

class MainForm : public toolkit::Form {
  Q_OBJECT
 public:
  explicit MainForm(QWidget* parent = nullptr);

  WindowState W;

  // ---- Top bar
  Frame* FraTopButtons = nullptr;
  ControlArray<ImageBox> imgFlag;          // 0 current language, 1 opens the flag panel
  ControlArray<CommandButton> cmdMain;     // 0 Save, 1 Print, 2 Shapes, 3 Templates, 5, 6, 7 Help
  toolkit::Label* Label2 = nullptr;                 // "Template Picture"
  ControlArray<CommandButton> cmdUserShape;  // 0 Yes, 1 No
  // The author bar (never shown).
  Frame* fraAuthor = nullptr;
  ControlArray<OptionButton> OptTN;
  toolkit::Label* lblUserpic = nullptr;
  toolkit::Label* lblShapeNum = nullptr;
  QLineEdit* Text1 = nullptr;
  QLineEdit* txtTemplateName = nullptr;
  CommandButton* cmdloadtemplate = nullptr;   // "Load Template"
  CommandButton* cmdSaveTemplate = nullptr;   // "Save Template"
  toolkit::Label* Label1 = nullptr;           // "User Pic"
  ControlArray<CommandButton> cmdUserpic;     // 0 Y, 1 N
  CommandButton* Command1 = nullptr;          // "cmd"

  // ---- Category and shape panel
  Frame* FraShapes = nullptr;
  ControlArray<ComboBox> cmbCategories;  // 0 shape groups, 1 template categories
  ImageBox* imgCat = nullptr;
  ImageBox* imgCatDrop = nullptr;
  toolkit::Label* lblGroup = nullptr;
  ControlArray<CommandButton> cmdShape;  // 0 Background, 1 Region 2, 2 Region 1, 3 Text, 4 Text Color, 5 Picture, 6 Shape, 7 Library
  Frame* fraCategory = nullptr;          // numbered category list of the picture languages
  ControlArray<ImageBox> imgCatList;     // 0..29
  ControlArray<toolkit::Label> lblnum;            // 0..29

  // ---- Flag panel
  Frame* fraFlag = nullptr;
  ControlArray<ImageBox> imgFlagList;       // 0..23
  ControlArray<toolkit::Label> lblFlag;              // 0..23
  ControlArray<ImageBox> imgCharacterFlag;  // 0..3
  ControlArray<ImageBox> imgLangCharacter;  // 0..3
  ControlArray<CommandButton> cmdDone;      // 0..6 Close buttons of the panels
  std::vector<ListImage> imgLstFlags;       // 24 flags, 52 x 34, in the order of their keys

  // ---- Icon strips
  PictureBox* picBigIcon = nullptr;
  ControlArray<PictureBox> picFraIconMain;  // 0 shapes, 1 templates
  ControlArray<PictureBox> picFraIcons;     // inner strips
  ControlArray<ScrollBar> HSIcon;
  ControlArray<ImageBox> imgShape;     // 0..150
  ControlArray<ImageBox> imgTemplate;  // 0..150

  // ---- Canvas
  PictureBox* picFrame = nullptr;
  PictureBox* picDisplay = nullptr;
  ScrollBar* HScroll = nullptr;
  ScrollBar* VScroll = nullptr;
  Shape* shpTruePic = nullptr;
  ControlArray<Line> shpLine;            // 0..4: four sides and the rotate line
  ControlArray<Line> shpLineHL;          // of the hover frame
  ControlArray<Shape> shpRdHand;         // 0..8 grips of the selection frame
  ControlArray<Shape> shpRdHandHL;       // 0..8 grips of the hover frame
  ControlArray<toolkit::Label> lblHand;           // 0..8 grab labels
  QMenu* mnuPopup = nullptr;             // the canvas menu
  QAction* mnuDeselect = nullptr;
  QAction* mnuDelete = nullptr;
  QAction* mnuCopy = nullptr;
  QAction* mnuPaste = nullptr;
  QAction* mnuMovetoTop = nullptr;
  QAction* mnuSendtoback = nullptr;
  QAction* mnuMoveUp = nullptr;
  QAction* mnuSendBack = nullptr;
  QAction* mnucancel = nullptr;
  PictureBox* picPopUp = nullptr;            // the canvas menu as pictures (picture languages)
  ControlArray<CommandButton> cmdRghtClick;  // 0..8

  // ---- Hidden full-size surfaces (pixels, persistent images)
  PictureBox* PicOriginal = nullptr;     // the background
  PictureBox* picActual = nullptr;       // background and all objects: what is saved and printed
  PictureBox* picActualColor = nullptr;  // the pick map
  PictureBox* pictemplateclick = nullptr;

  // ---- Insert-picture editor and its thumbnail
  PictureBox* fraInsertPic = nullptr;
  PictureBox* picInsert = nullptr;
  ControlArray<ImageBox> imgInsert;  // 0..3 corner pieces; 4, 5 the font arrows of the text panel
  ImageBox* imgMove = nullptr;
  PictureBox* picfratools = nullptr;
  ControlArray<CommandButton> cmdRetouch;  // 0 zoom bar, 1 editor tools
  ControlArray<ImageBox> imgRotpicinsert;  // 0..1
  ControlArray<CheckBox> chkMirror;        // 0 editor, 1 background
  ControlArray<CommandButton> cmdMirror;   // 0 editor, 1 background
  CommandButton* cmdfullshape = nullptr;
  Shape* shpSpriteInsert = nullptr;
  ControlArray<toolkit::Label> lblIns;       // 0..7
  ControlArray<Shape> shpInsHand;   // 0..7
  PictureBox* picLittle = nullptr;  // "Click to Edit"
  toolkit::Label* Label9 = nullptr;
  toolkit::Label* lblf = nullptr;            // caption ".38": the editor's share of the frame

  // ---- Bottom bar
  Frame* FraBottom = nullptr;
  Frame* FraBackRotate = nullptr;
  ControlArray<ImageBox> imgRot;  // 0..1
  Frame* frazoom = nullptr;
  ControlArray<CommandButton> cmdPicSize;  // 0 Fit Image, 1 Full Image
  ControlArray<CommandButton> cmdZoom;     // 0..3
  ControlArray<toolkit::Label> lblcmdzoom;          // 0..3
  toolkit::Label* lblpicsize = nullptr;

  // ---- Side panels
  Frame* FraRegion = nullptr;
  ControlArray<OptionButton> OptRegion;
  Frame* FraBackground = nullptr;
  CommandButton* cmdBackpic = nullptr;
  CommandButton* cmdBackground = nullptr;
  ControlArray<OptionButton> optBackground;  // 1 colour, 2 picture file, 3 library; 0 never shown
  // Colour swatches: 0 border, 1 text, 2 background, 3 fill, 4 and 5 gradient colours 1 and 2.
  ControlArray<toolkit::Label> lblcolor;
  Frame* FraSubShape = nullptr;
  Frame* FraMainShape = nullptr;
  Frame* FraBorder = nullptr;
  ControlArray<OptionButton> optBordType;  // 0 None, 1 Color, 2 Gradient
  Frame* FraBordDim = nullptr;
  ComboBox* cmbBorderwidth = nullptr;
  ControlArray<ComboBox> cmbTransparency;  // 0..2
  Frame* FraFill = nullptr;
  ControlArray<OptionButton> optFillType;  // 0 None, 1 Color, 2 Gradient, 3 Picture
  Frame* FraFillTrans = nullptr;
  CommandButton* cmdNewPicture = nullptr;
  CommandButton* cmdFillPic = nullptr;
  Frame* FraTextColors = nullptr;
  ControlArray<OptionButton> optcolortext;  // 0 Color, 1 Gradient
  Frame* FraText = nullptr;
  ComboBox* cmbFontType = nullptr;
  CommandButton* cmdChangeText = nullptr;
  ControlArray<CheckBox> chkFont;       // 0 Bold, 1 Italic, 2 Underline
  ControlArray<OptionButton> optalign;  // 0..2 left, centre, right; 3..5 top, centre, bottom
  ComboBox* cmbFontSize = nullptr;      // editable: the object's font size
  QPlainTextEdit* txtSprite = nullptr;  // the text being edited
  ComboBox* cmbtxtspritesize = nullptr;  // editable: the edit box's own font size
  Frame* FraBackIcon = nullptr;
  PictureBox* picbackmain = nullptr;  // the window onto three rows of picBackIcon
  PictureBox* picBackIcon = nullptr;  // the thumbnails; vscrollBack moves it up and down
  ScrollBar* vscrollBack = nullptr;
  ControlArray<ImageBox> imgBack;  // 0..4 at design; more are loaded as the samples need
  ListBox* LstSamples = nullptr;
  Frame* FraColorWheel = nullptr;
  toolkit::Label* lblColorWheel = nullptr;
  PictureBox* Piccolpick = nullptr;
  PictureBox* Piceyedrop = nullptr;
  PictureBox* picMore = nullptr;   // "More colors"
  ImageBox* imgeyedrop = nullptr;  // hidden: the dropper pointer picture
  toolkit::Label* lblNcolor = nullptr;
  toolkit::Label* lblCurcolor = nullptr;  // the colour the wheel is changing
  Frame* FraGrad = nullptr;
  ControlArray<OptionButton> optGrad;      // 0 Horizontal, 1 Vertical, 2 Diagonal
  ControlArray<OptionButton> optcolorGrad;  // 0 Color 1, 1 Color 2
  ControlArray<toolkit::Label> Label;  // the label array of the panels, 0..40

  // ---- Hidden helpers
  ListBox* LstFonts = nullptr;     // sorted
  FileListBox* filebox = nullptr;
  Frame* fraLangpics = nullptr;
  ControlArray<ImageBox> imgLangML;  // 0 at design; 1..110 created at start-up
  ControlArray<ImageBox> imgLangpic;  // 0..43, one per translated label

  // Twips of the design to pixels, with the twips per pixel of the running screen.
  int Tx(int twips) const;
  int Ty(int twips) const;

 private:
  void BuildControls();
  void BuildTopBar();
  void BuildShapesPanel();
  void BuildFlagPanel();
  void BuildStrips();
  void BuildCanvas();
  void BuildEditor();
  void BuildBottomBar();
  void BuildSidePanels();
  void BuildHidden();
};

}  // namespace form
