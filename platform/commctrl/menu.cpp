// Menus: building them by hand or from a module's menu template, and the item states.
// Every live menu is known, so a stale or foreign handle is answered as "no menu".
#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "platform/commctrl/internal.h"
#include "platform/resource.h"

namespace {

// Returned in place of flags or a command when the menu or item is not found.
constexpr DWORD NO_ITEM = 0xFFFFFFFF;
// The top level is depth 0, so nine levels are read and a tenth fails the whole load.
constexpr int MENU_MAX_DEPTH = 8;  // popups within popups; a deeper template is malformed

// Each menu from NewMenu is in this set until FreeMenu. HMENU handles are these pointers, so
// MenuFromHandle checks membership before any use.
std::unordered_set<Menu*>& LiveMenus() {
  static std::unordered_set<Menu*> live;
  return live;
}

Menu* NewMenu(bool popup) {
  Menu* menu = new Menu;
  menu->isPopup = popup;
  LiveMenus().insert(menu);
  return menu;
}

// The item popups are freed first, recursively, so freeing a menu takes its whole tree with it.
void FreeMenu(Menu* menu) {
  for (MenuItem& item : menu->items)
    if (item.popup != nullptr) FreeMenu(item.popup);
  LiveMenus().erase(menu);
  delete menu;
}

// Whether `inner` is `menu` or lies somewhere within it.
bool Holds(const Menu* menu, const Menu* inner) {
  // AppendMenu uses this to refuse a popup that contains the target menu. Such a loop would make
  // FreeMenu, Holds and FindItem recurse without end.
  if (menu == inner) return true;
  for (const MenuItem& item : menu->items)
    if (item.popup != nullptr && Holds(item.popup, inner)) return true;
  return false;
}

// The item named by command (searching popups depth first) or by position.
MenuItem* FindItem(Menu* menu, UINT item, UINT flags) {
  if (menu == nullptr) return nullptr;
  // By position, only the menu's own items count and popups are not searched.
  if (flags & MF_BYPOSITION) return item < menu->items.size() ? &menu->items[item] : nullptr;
  for (MenuItem& it : menu->items) {
    // A popup item is never matched by command itself; only the items inside it can be.
    if (it.popup != nullptr) {
      if (MenuItem* inner = FindItem(it.popup, item, flags)) return inner;
    } else if (!(it.flags & MF_SEPARATOR) && it.id == item) {
      return &it;
    }
  }
  return nullptr;
}

// A bounded little-endian reader over a resource.
struct Reader {
  const BYTE* data;
  size_t size;
  size_t pos;

  bool Word(WORD* out) {
    // Written as size - pos so it cannot overflow while pos stays at most size.
    if (size - pos < 2) return false;
    *out = static_cast<WORD>(data[pos] | (data[pos + 1] << 8));
    pos += 2;
    return true;
  }
  bool Text(std::u16string* out) {
    // Reads UTF-16 words up to a zero terminator; running out of data first fails.
    for (WORD c = 0;;) {
      if (!Word(&c)) return false;
      if (c == 0) return true;
      out->push_back(static_cast<char16_t>(c));
    }
  }
};

// Reads the items of one level up to the one marked MF_END.
bool ReadItems(Reader& in, Menu* menu, int depth) {
  if (depth > MENU_MAX_DEPTH) return false;
  for (;;) {
    WORD flags = 0, id = 0;
    if (!in.Word(&flags)) return false;
    // Popup items have no command word in the template, while plain items do.
    if (!(flags & MF_POPUP) && !in.Word(&id)) return false;
    MenuItem item;
    // MF_END is not kept; it only ends the current level below.
    item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
    item.id = id;
    if (!in.Text(&item.text)) return false;
    // A plain item with command 0 and no text is a separator.
    if (!(flags & MF_POPUP) && id == 0 && item.text.empty()) item.flags |= MF_SEPARATOR;
    if (flags & MF_POPUP) {
      item.popup = NewMenu(true);
      // The item is pushed before its children are read. If they fail, the popup is already
      // reachable from the root, and LoadMenu's FreeMenu frees it.
      menu->items.push_back(item);
      if (!ReadItems(in, item.popup, depth + 1)) return false;
    } else {
      menu->items.push_back(item);
    }
    if (flags & MF_END) return true;
  }
}

}  // namespace

Menu* MenuFromHandle(HMENU menu) {
  return LiveMenus().count(menu) != 0 ? menu : nullptr;
}

HMENU LoadMenu(HINSTANCE instance, LPCWSTR name) {
  HRSRC res = FindResource(instance, name, MAKEINTRESOURCE(RT_MENU));
  if (res == nullptr) return nullptr;
  const void* data = LockResource(LoadResource(instance, res));
  if (data == nullptr) return nullptr;
  Reader in{static_cast<const BYTE*>(data), SizeofResource(instance, res), 0};
  WORD version = 0, offset = 0;
  // The header is a version word that must be 0 and an offset of bytes to skip before the items,
  // bounded by what is left. For example, offset 0 starts the items right after the four header
  // bytes.
  if (!in.Word(&version) || !in.Word(&offset) || version != 0 || offset > in.size - in.pos)
    return nullptr;
  in.pos += offset;
  Menu* menu = NewMenu(false);
  // A failed read frees everything built so far, and no menu is returned.
  if (!ReadItems(in, menu, 0)) {
    FreeMenu(menu);
    return nullptr;
  }
  return menu;
}

HMENU CreateMenu() {
  return NewMenu(false);
}

HMENU CreatePopupMenu() {
  return NewMenu(true);
}

BOOL AppendMenu(HMENU handle, UINT flags, UINT_PTR id, LPCWSTR text) {
  Menu* menu = MenuFromHandle(handle);
  if (menu == nullptr) return FALSE;
  MenuItem item;
  item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
  if (flags & MF_POPUP) {
    Menu* popup = MenuFromHandle(reinterpret_cast<HMENU>(id));
    // Refused for a dead handle or for a popup that holds this menu.
    if (popup == nullptr || Holds(popup, menu)) return FALSE;
    for (Menu* other : LiveMenus())  // a popup belongs to one menu only
      for (const MenuItem& held : other->items)
        if (held.popup == popup) return FALSE;
    item.popup = popup;
  } else {
    item.id = static_cast<UINT>(id);
  }
  // Separators keep no text, even when text is given.
  if (!(flags & MF_SEPARATOR) && text != nullptr) item.text = text;
  menu->items.push_back(item);
  return TRUE;
}

DWORD EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItem* it = FindItem(MenuFromHandle(menu), item, flags);
  if (it == nullptr) return NO_ITEM;
  // The previous grey and disabled bits are returned. For example, an item that was MF_GRAYED, set
  // with flags holding neither bit, returns MF_GRAYED and becomes enabled.
  DWORD previous = it->flags & (MF_GRAYED | MF_DISABLED);
  it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return previous;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItem* it = FindItem(MenuFromHandle(menu), item, flags);
  if (it == nullptr) return NO_ITEM;
  // Only MF_CHECKED is read and replaced; the other flags stay.
  DWORD previous = it->flags & MF_CHECKED;
  it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  return previous;
}

HMENU GetSubMenu(HMENU menu, int position) {
  MenuItem* it = FindItem(MenuFromHandle(menu), static_cast<UINT>(position), MF_BYPOSITION);
  // Null both for a missing item and for a plain item without a popup.
  return it != nullptr ? it->popup : nullptr;
}

int GetMenuItemCount(HMENU handle) {
  Menu* menu = MenuFromHandle(handle);
  return menu != nullptr ? static_cast<int>(menu->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  MenuItem* it = FindItem(MenuFromHandle(menu), static_cast<UINT>(position), MF_BYPOSITION);
  // A popup item has no command, so it answers NO_ITEM like a missing one.
  return it != nullptr && it->popup == nullptr ? it->id : NO_ITEM;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuItem* it = FindItem(MenuFromHandle(menu), item, flags);
  // The stored flags, which include MF_POPUP and MF_SEPARATOR.
  return it != nullptr ? it->flags : NO_ITEM;
}

int GetMenuString(HMENU menu, UINT item, LPWSTR buffer, int size, UINT flags) {
  MenuItem* it = FindItem(MenuFromHandle(menu), item, flags);
  if (it == nullptr) return 0;
  // With no buffer, the text length in characters without the terminator is returned.
  if (buffer == nullptr || size <= 0) return static_cast<int>(it->text.size());
  // The text is cut to leave room for the terminator: "Open" into size 3 copies "Op" and returns
  // 2.
  size_t n = std::min(it->text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, it->text.data(), n * sizeof(char16_t));
  buffer[n] = 0;
  return static_cast<int>(n);
}

BOOL DestroyMenu(HMENU handle) {
  Menu* menu = MenuFromHandle(handle);
  if (menu == nullptr) return FALSE;
  // A popup destroyed on its own leaves its parent's item without a popup.
  for (Menu* other : LiveMenus())
    for (MenuItem& item : other->items)
      if (item.popup == menu) item.popup = nullptr;
  // The menu's own popups are freed along with it.
  FreeMenu(menu);
  return TRUE;
}
