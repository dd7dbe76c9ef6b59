// The language component as a file: the ELF checks that find its resource section, the
// reading of the compiled blocks in it, and the byte-level readers of each resource found
// (pictures, icons, dialog templates, WAVE images). Nothing may read outside the input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/host.h"
#include "platform/res/dib.h"
#include "platform/res/module.h"
#include "platform/resource.h"
#include "platform/sound.h"
#include "platform/ui/template.h"

namespace {

// Runs the reader that the platform uses for the entry's type on its bytes.
void ReadEntry(const ResourceEntry& e) {
  res::Pixels pixels;
  if (e.type.isName) {
    HostSound sound{};
    if (e.type.name == u"WAVE") ParseWaveImage(e.data, e.size, &sound);
    return;
  }
  switch (e.type.number) {
    case RT_BITMAP:
      res::DecodeDib(e.data, e.size, &pixels);
      break;
    case RT_ICON:
      if (res::DecodeIconImage(e.data, e.size, &pixels)) res::ScalePixels(&pixels, 16, 16);
      break;
    case RT_GROUP_ICON: {
      uint16_t id = 0;
      res::ChooseIconImage(e.data, e.size, 32, 32, &id);
      res::ChooseIconImage(e.data, e.size, 0, 0, &id);
      break;
    }
    case RT_DIALOG: {
      ui::DialogTemplate t;
      ui::ParseDialogTemplate(e.data, e.size, &t);
      break;
    }
    default:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t offset = 0, length = 0;
  if (!res::FindLibrarySection(data, size, res::NativeMachine(), &offset, &length)) return 0;
  // A copy of exactly the section's size, so that a read past it is caught.
  std::vector<uint8_t> section(data + offset, data + offset + length);
  std::vector<ResourceEntry> entries;
  if (!res::ParseSection(section.data(), section.size(), &entries)) return 0;
  for (const ResourceEntry& e : entries) ReadEntry(e);
  return 0;
}
