#pragma once
// The program-wide variables: what the main window, its dialogs and the export and
// retouch workers share. Dialogs exchange data only through these (the caller sets the
// contract, shows the dialog modally and reads the answer). No widgets here, so the
// canvas, panels, templates and output code reach them without the shell's window.
#include <QString>
#include <array>
#include <cstdint>

namespace common {

inline constexpr int kTextTableSize = 2424;   // 24 languages x 101 phrases
inline constexpr int kPhrasesPerLanguage = 101;
inline constexpr int kPhraseWidth = 30;       // every entry is a fixed 30-character field
inline constexpr int kLangPicNames = 111;     // names of the caption pictures, 0..110

struct ProgramState {
  // Language and texts.
  std::array<QString, kTextTableSize> TextTable{};  // each exactly 30 characters once read
  QString LanguageOffset = "0";                     // language number x 101 in decimal
  QString PictureLanguage = "none";                 // "none" or "0".."3"
  std::array<QString, kLangPicNames> LangPicNames{};

  // Limits and size.
  int32_t MaxPixels = 0;  // 5,000,000 once the main window is initialised
  int32_t MinPixels = 0;  // 40,000
  int32_t CanvasWidth = 0;
  int32_t CanvasHeight = 0;

  // Drawing-layer session of the program.
  uintptr_t GdipToken = 0;

  // Save and export contract.
  bool NothingToSave = false;
  QString SavePath;
  QString LastSaveName;
  QString SavedFilePath;
  QString PrinterDeviceName;  // the printer chosen in the last print dialog, upper case; "" after a cancel
  bool AskSaveName = false;
  bool SavePngOnly = false;
  bool SaveTransparent = false;
  uint32_t SaveKeyColor = 0;

  // Message-box contract (also DialogAnswer of the size dialog).
  int16_t MsgId = 0;
  int16_t MsgButtons = 0;
  int16_t MsgIcon = 0;
  int16_t DialogAnswer = 0;

  // Retouch contract.
  int16_t RetouchTarget = 0;  // 0 background, 2 a sprite's region picture
  int16_t RetouchSprite = 0;
  int16_t RetouchRegion = 0;
  uint32_t RetouchKeyColor = 0;
  bool RetouchHasKey = false;
  int16_t RetouchTemplateMode = 0;
  int16_t RetouchResult = 0;
  QString RetouchFile;
};

// The one instance of the program-wide variables.
ProgramState& Program();
// Puts every variable back to its value before start-up (tests call it between cases).
void ResetProgram();

// Phrase `phrase` of the current text language: TextTable(LanguageOffset + phrase), the
// whole 30-character field. An index outside the table gives an empty text.
QString Phrase(int phrase);
// The whole-number value of LanguageOffset (0 when it is not a number).
int LanguageBase();

}  // namespace common
