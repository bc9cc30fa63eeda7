#pragma once
// The whole GDI layer.
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/handles.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/region.h"
#include "platform/gdi/types.h"
