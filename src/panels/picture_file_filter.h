#pragma once
// The open dialog's filter for pictures the panels load: PNG, BMP, GIF, JPG and TGA, in
// either letter case (Linux file dialogs match case-sensitively).
#include <QString>

namespace panels {

inline QString PictureOpenFilter() {
  return QStringLiteral(
      "Pictures(PNG;BMP;GIF;JPG;TGA) (*.png *.bmp *.gif *.jpg *.tga *.PNG *.BMP *.GIF *.JPG *.TGA)");
}

}  // namespace panels
