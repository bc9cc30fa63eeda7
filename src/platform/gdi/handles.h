#pragma once
// Handle bookkeeping of the GDI layer: type tags, deletion, stock objects and the count of
// live handles that tests compare before and after a call.
#include "platform/gdi/types.h"

namespace gdi {

ObjectType GetObjectType(HGDIOBJ handle);
// Frees a pen, brush, font, bitmap, region or palette. False for unknown handles, stock
// objects and a bitmap still selected into a device context.
bool DeleteObject(HGDIOBJ handle);
HGDIOBJ GetStockObject(int32_t index);

// Handles created and not yet deleted (stock objects excluded).
int LiveHandles();

}  // namespace gdi
