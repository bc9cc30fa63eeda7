#pragma once
// The grid of the 28 interface languages, the same in the first-run chooser and in the
// main window's flag panel: two columns of 14 rows, each cell a flag with the language's
// name to its right (a label for a text language, a picture for a picture language).
#include <QPixmap>
#include <vector>

#include "form/main_form.h"

namespace form {

struct FlagGrid {
  ControlArray<ImageBox>& imgFlagList;       // 0..23, image i + 1 of the flag list
  ControlArray<toolkit::Label>& lblFlag;     // 0..23
  ControlArray<ImageBox>& imgCharacterFlag;  // 0..3 picture languages
  ControlArray<ImageBox>& imgLangCharacter;  // 0..3 their names
};

// Creates the grid's controls in `frame` (positions in twips of the design).
void BuildFlagGrid(QWidget* frame, const FlagGrid& grid, int twipsX, int twipsY);

// The 24 flags of the text languages with Key and Tag, in the order of their keys. The
// pictures come from the program folder's "Resources\Flags" when there, else are drawn.
std::vector<ListImage> FlagImageList();
// Flag and name picture of picture language k (0 CS, 1 JP, 2 CT, 3 KO).
QPixmap PictureLanguageFlag(int k);
QPixmap PictureLanguageName(int k);

}  // namespace form
