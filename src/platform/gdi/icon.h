#pragma once
// Icons and cursors: a colour bitmap and an AND mask, drawn with DrawIcon.
#include "platform/gdi/types.h"

namespace gdi {

// Copies the bitmaps of the record; the icon owns its copies.
HICON CreateIconIndirect(const ICONINFO* info);
// Fills the record with new copies of the icon's bitmaps, which the caller deletes.
bool GetIconInfo(HICON icon, ICONINFO* info);
bool DestroyIcon(HICON icon);
// Draws at its own size: a 32-bit colour bitmap with alpha is blended, otherwise the mask
// is ANDed and the colour XORed.
bool DrawIcon(HDC dc, int32_t x, int32_t y, HICON icon);
bool IsIcon(uintptr_t handle);

}  // namespace gdi
