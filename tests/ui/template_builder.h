// Builds dialog templates in memory, byte for byte in the classic layout, for the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialog.h"

class TemplateBuilder {
 public:
  TemplateBuilder(DWORD style, DWORD exStyle, short cx, short cy, const std::u16string& title,
                  WORD pointSize = 8, const std::u16string& face = u"MS Sans Serif") {
    Dword(style);
    Dword(exStyle);
    Word(0);  // item count, patched by each item
    Short(0);
    Short(0);
    Short(cx);
    Short(cy);
    Word(0);  // no menu
    Word(0);  // the dialog class
    String(title);
    if (style & DS_SETFONT) {
      Word(pointSize);
      String(face);
    }
  }

  // A control of a predefined class (DLGCLASS_BUTTON, ...), with a text title.
  TemplateBuilder& Item(WORD atom, DWORD style, short x, short y, short cx, short cy, WORD id,
                        const std::u16string& title = u"") {
    Header(style, x, y, cx, cy, id);
    Word(0xFFFF);
    Word(atom);
    String(title);
    Word(0);
    return Count();
  }

  // A control whose class is given by name.
  TemplateBuilder& NamedItem(const std::u16string& cls, DWORD style, short x, short y, short cx,
                             short cy, WORD id, const std::u16string& title = u"") {
    Header(style, x, y, cx, cy, id);
    String(cls);
    String(title);
    Word(0);
    return Count();
  }

  // A static whose title is the number of an icon or bitmap.
  TemplateBuilder& ImageItem(DWORD style, short x, short y, short cx, short cy, WORD id,
                             WORD resource) {
    Header(style, x, y, cx, cy, id);
    Word(0xFFFF);
    Word(DLGCLASS_STATIC);
    Word(0xFFFF);
    Word(resource);
    Word(0);
    return Count();
  }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t>& Bytes() { return bytes_; }
  LPCDLGTEMPLATE Template() const { return reinterpret_cast<LPCDLGTEMPLATE>(bytes_.data()); }
  DWORD Size() const { return static_cast<DWORD>(bytes_.size()); }

 private:
  void Header(DWORD style, short x, short y, short cx, short cy, WORD id) {
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    Short(x);
    Short(y);
    Short(cx);
    Short(cy);
    Word(id);
  }
  TemplateBuilder& Count() {
    WORD n = static_cast<WORD>(bytes_[8] | (bytes_[9] << 8));
    ++n;
    bytes_[8] = static_cast<uint8_t>(n);
    bytes_[9] = static_cast<uint8_t>(n >> 8);
    return *this;
  }
  void Word(WORD v) {
    bytes_.push_back(static_cast<uint8_t>(v));
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
  }
  void Short(short v) { Word(static_cast<WORD>(v)); }
  void Dword(DWORD v) {
    Word(static_cast<WORD>(v));
    Word(static_cast<WORD>(v >> 16));
  }
  void String(const std::u16string& s) {
    for (char16_t c : s) Word(static_cast<WORD>(c));
    Word(0);
  }

  std::vector<uint8_t> bytes_;
};
