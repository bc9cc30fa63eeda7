#pragma once
// Pictures of the program's own forms that the data builder draws into the program
// folder's "Resources" folder: the language flags, the 28 help pages and the message box
// icons and mouse pointers.
//
//   Resources/Flags/Flag N.png        text language N (0 English ... 23 Czech), 52 x 34
//   Resources/Flags/Flag CS.png ...   picture languages CS, JP, CT, KO, 52 x 34
//   Resources/Flags/Name CS.png ...   their names in their own scripts (light on clear)
//   Resources/Help/Page N.png         help page N (0..23 text languages, 24..27 CS, JP, CT, KO), 292 x 427
//   Resources/Icons/Warning.png, Information.png, Error.png, Question.png   64 x 64
//   Resources/Icons/Eyedropper.png, Rotate.png                              32 x 32 pointers
#include <QImage>
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

namespace databuilder::content {

inline constexpr int kHelpPages = 28;
inline constexpr int kHelpWidth = 292;
inline constexpr int kHelpHeight = 427;

struct HelpPage {
  QString title;
  std::vector<QString> paragraphs;
};

// Reads data/help/NN-name.txt: the first line is the title, every further line a paragraph.
std::vector<HelpPage> ReadHelpPages(const std::filesystem::path& folder, std::vector<std::string>& errors);

// Page `page` drawn at 292 x 427; fails (null image, `error`) when the text does not fit.
QImage DrawHelpPage(int page, const HelpPage& text, std::string& error);

// 0 warning, 1 information, 2 error, 3 question.
QImage DrawMessageIcon(int kind);
QImage DrawEyedropperPointer();
QImage DrawRotatePointer();

// Writes every picture listed above under `programFolder`/Resources.
bool BuildProgramResources(const std::filesystem::path& dataSrc, const std::filesystem::path& programFolder,
                           std::string& error);

}  // namespace databuilder::content
