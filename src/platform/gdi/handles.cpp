/*
 * Owns the GDI objects and issues the numbers that stand for them. Ordinary and stock objects sit
 * in separate maps fed by one counter; Find searches both, while Unregister and DeleteObject touch
 * only the ordinary one, so stock objects last as long as the table. The lookups at the end turn a
 * handle into a typed pointer, or null if it names something else.
 */
#include "platform/gdi/handles.h"

#include <unordered_map>

#include "platform/gdi/objects.h"

namespace gdi {
namespace {

struct Table {
  std::unordered_map<HGDIOBJ, std::unique_ptr<Object>> objects;
  std::unordered_map<HGDIOBJ, std::unique_ptr<Object>> stock;
  uint64_t next = 0;
  // The first handle is 4294967304 and each later one is 8 higher. Numbers are not reused, so a
  // stale handle finds nothing instead of a newer object.
  HGDIOBJ issue() { return (HGDIOBJ{1} << 32) + (++next) * 8; }  // above 4 GiB: truncation shows
};
Table& T() {
  static Table table;
  return table;
}

HGDIOBJ MakeStock(int32_t index) {
  std::unique_ptr<Object> o;
  switch (index) {
    case WHITE_BRUSH: case BLACK_BRUSH: case NULL_BRUSH: {
      auto b = std::make_unique<Brush>();
      b->color = index == WHITE_BRUSH ? 0xFFFFFF : 0;
      // The flag, not the colour, makes FillRect skip painting; black and null brushes both hold
      // colour 0.
      b->null = index == NULL_BRUSH;
      o = std::move(b);
      break;
    }
    case WHITE_PEN: case BLACK_PEN: case NULL_PEN: {
      auto p = std::make_unique<Pen>();
      p->color = index == WHITE_PEN ? 0xFFFFFF : 0;
      p->style = index == NULL_PEN ? PS_NULL : PS_SOLID;
      o = std::move(p);
      break;
    }
    case SYSTEM_FONT: {
      auto f = std::make_unique<Font>();
      f->logfont.lfHeight = 16;
      f->logfont.lfWeight = 700;
      const char16_t face[] = u"System";
      for (int i = 0; face[i]; ++i) f->logfont.lfFaceName[i] = face[i];
      o = std::move(f);
      break;
    }
    case DEFAULT_PALETTE: {
      auto p = std::make_unique<Palette>();
      p->entries.resize(20);
      o = std::move(p);
      break;
    }
    default: return 0;
  }
  const HGDIOBJ h = T().issue();
  T().stock[h] = std::move(o);
  return h;
}

}  // namespace

HGDIOBJ Register(std::unique_ptr<Object> object) {
  const HGDIOBJ h = T().issue();
  // The map owns the object through a pointer, so addresses returned by Find survive rehashing and
  // last until the object is erased.
  T().objects[h] = std::move(object);
  return h;
}

Object* Find(HGDIOBJ handle) {
  if (!handle) return nullptr;
  auto& t = T();
  if (auto it = t.objects.find(handle); it != t.objects.end()) return it->second.get();
  if (auto it = t.stock.find(handle); it != t.stock.end()) return it->second.get();
  return nullptr;
}

HGDIOBJ RegisterStock(std::unique_ptr<Object> object) {
  const HGDIOBJ h = T().issue();
  T().stock[h] = std::move(object);
  return h;
}

bool IsStock(HGDIOBJ handle) { return T().stock.count(handle) != 0; }

// Destroys the object at once, with no check of type or selection; the caller must settle bitmap
// counts first, as DeleteDC does.
void Unregister(HGDIOBJ handle) { T().objects.erase(handle); }

ObjectType GetObjectType(HGDIOBJ handle) {
  Object* o = Find(handle);
  return o ? o->type : OBJ_NONE;
}

bool DeleteObject(HGDIOBJ handle) {
  auto& t = T();
  auto it = t.objects.find(handle);
  if (it == t.objects.end()) return false;
  switch (it->second->type) {
    // Contexts end through ReleaseDC or DeleteDC, which also handle the bitmap they hold.
    case OBJ_DC: case OBJ_MEMDC: case OBJ_ICON: return false;
    case OBJ_BITMAP:
      if (static_cast<Surface*>(it->second.get())->selectedCount > 0) return false;
      break;
    default: break;
  }
  t.objects.erase(it);
  return true;
}

HGDIOBJ GetStockObject(int32_t index) {
  // Each index is made once and then keeps its handle; an unknown index is not remembered.
  static std::unordered_map<int32_t, HGDIOBJ> made;
  if (auto it = made.find(index); it != made.end()) return it->second;
  const HGDIOBJ h = MakeStock(index);
  if (h) made[index] = h;
  return h;
}

// Stock objects are left out, so creating one on first use does not change the count.
int LiveHandles() { return static_cast<int>(T().objects.size()); }

Surface* SurfaceOf(HBITMAP bitmap) { return FindAs<Surface>(bitmap, OBJ_BITMAP); }

DeviceContext* DCOf(HDC dc) {
  Object* o = Find(dc);
  return o && (o->type == OBJ_DC || o->type == OBJ_MEMDC) ? static_cast<DeviceContext*>(o) : nullptr;
}

// Null means either an unknown context or one without a bitmap; FillRect calls DCOf to tell them
// apart.
Surface* SurfaceOfDC(HDC dc) {
  DeviceContext* d = DCOf(dc);
  return d ? SurfaceOf(d->bitmap) : nullptr;
}

}  // namespace gdi
