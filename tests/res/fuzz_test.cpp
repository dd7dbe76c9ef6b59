// The loader against damaged input: random bytes, every truncation and random changes of
// real blocks, library files, pictures and icons. Nothing may crash or read out of
// bounds (the sanitizers watch), and whatever is accepted stays inside its buffer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "platform/gdi.h"
#include "platform/res/dib.h"
#include "platform/res/module.h"
#include "platform/resource.h"
#include "tests/res/scripts/sample_ids.h"
#include "tests/res/support.h"

namespace {

// A fixed seed makes every run replay the same inputs. Each test adds its own increment to it, so
// no two tests draw the same stream.
constexpr uint32_t SEED = 20240613;

// The test library is read from the program's folder, where the loader also looks for it by plain
// name.
std::vector<uint8_t> LibraryFile() {
  return restest::ReadFile(restest::ProgramFolder() + "/ResTestLib.dll");
}

// The resource section of the test library, and where it lies in the file.
std::vector<uint8_t> LibrarySection(size_t* offset) {
  // EXPECT_TRUE rather than ASSERT_TRUE lets the function go on and return. The copied range is
  // taken from whatever offset and length the search wrote.
  std::vector<uint8_t> file = LibraryFile();
  size_t length = 0;
  EXPECT_TRUE(
      res::FindLibrarySection(file.data(), file.size(), res::NativeMachine(), offset, &length));
  return std::vector<uint8_t>(file.begin() + *offset, file.begin() + *offset + length);
}

// Parses a copy in a buffer of exactly its size; accepted entries must lie inside it.
void ParseAndCheck(const std::vector<uint8_t>& bytes) {
  // The exact-size copy puts any read past the end outside the allocation, where the sanitizers
  // report it. A refused section must leave no entries behind.
  std::vector<uint8_t> copy(bytes);
  std::vector<ResourceEntry> entries;
  if (!res::ParseSection(copy.data(), copy.size(), &entries)) {
    EXPECT_TRUE(entries.empty());
    return;
  }
  for (const ResourceEntry& e : entries) {
    // Each accepted entry must start at or after the buffer and end at or before its last byte.
    // For example, a 100-byte copy allows data + size up to copy.data() + 100.
    ASSERT_GE(e.data, copy.data());
    ASSERT_LE(e.data + e.size, copy.data() + copy.size());
  }
}

// Makes 1 to 4 changes, each at a position from `from` to the last byte. A change writes a random
// byte, flips one bit, or sets the byte to 0x00 or 0xFF. A buffer no longer than `from` is left
// unchanged.
void Mutate(std::vector<uint8_t>* bytes, std::mt19937* rng, size_t from = 0) {
  if (bytes->size() <= from) return;
  std::uniform_int_distribution<size_t> where(from, bytes->size() - 1);
  int changes = 1 + static_cast<int>((*rng)() % 4);
  for (int i = 0; i < changes; ++i) {
    size_t at = where(*rng);
    switch ((*rng)() % 3) {
      case 0:
        (*bytes)[at] = static_cast<uint8_t>((*rng)());
        break;
      case 1:
        (*bytes)[at] ^= static_cast<uint8_t>(1u << ((*rng)() % 8));
        break;
      default:
        (*bytes)[at] = (*rng)() % 2 ? 0xFF : 0x00;
    }
  }
}

TEST(Fuzz, RandomBytesAreNoBlock) {
  std::mt19937 rng(SEED);
  for (int i = 0; i < 2000; ++i) {
    // Lengths run from 0 to 599, so empty and very short inputs are included.
    std::vector<uint8_t> bytes(rng() % 600);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
    // Every second input of at least 16 bytes starts with the same fixed eight bytes and is random
    // after them.
    if (i % 2 == 0 && bytes.size() >= 16) memcpy(bytes.data(), "TRS1\x01\0\0\0", 8);
    ParseAndCheck(bytes);
  }
}

TEST(Fuzz, EveryTruncationOfABlock) {
  size_t offset;
  std::vector<uint8_t> section = LibrarySection(&offset);
  ASSERT_FALSE(section.empty());
  // n runs up to and including the full size, so both the empty prefix and the whole section are
  // parsed.
  for (size_t n = 0; n <= section.size(); ++n)
    ParseAndCheck(std::vector<uint8_t>(section.begin(), section.begin() + n));
}

TEST(Fuzz, GarbledBlocks) {
  size_t offset;
  const std::vector<uint8_t> section = LibrarySection(&offset);
  std::mt19937 rng(SEED + 1);
  for (int i = 0; i < 3000; ++i) {
    std::vector<uint8_t> bytes = section;
    // Most changes go into the header and the entry table, where the offsets are.
    Mutate(&bytes, &rng);
    // On even rounds one more byte among the first 160 is replaced. std::min keeps that index
    // inside sections shorter than 160 bytes.
    if (i % 2 == 0)
      (bytes)[rng() % std::min<size_t>(bytes.size(), 160)] = static_cast<uint8_t>(rng());
    ParseAndCheck(bytes);
  }
}

TEST(Fuzz, TruncatedAndGarbledLibraryFiles) {
  const std::vector<uint8_t> file = LibraryFile();
  // Finding no section is allowed. A section that is found must end inside the bytes given.
  auto check = [](const std::vector<uint8_t>& bytes) {
    size_t offset = 0, length = 0;
    if (res::FindLibrarySection(bytes.data(), bytes.size(), res::NativeMachine(), &offset,
                                &length)) {
      ASSERT_LE(offset + length, bytes.size());
    }
  };
  // Every length below 128 is tried, then every seventh. For example: 0, 1, …, 127, then 128, 135,
  // 142 and so on, up to the file size.
  for (size_t n = 0; n <= file.size(); n += (n < 128 ? 1 : 7))
    check(std::vector<uint8_t>(file.begin(), file.begin() + n));
  std::mt19937 rng(SEED + 2);
  for (int i = 0; i < 3000; ++i) {
    std::vector<uint8_t> bytes = file;
    Mutate(&bytes, &rng);
    bytes[rng() % 64] = static_cast<uint8_t>(rng());  // the ELF header
    check(bytes);
  }
}

// Damaged resource data inside an intact library file: it loads or not, and every
// service then copes with what it finds.
TEST(Fuzz, GarbledLibrariesThroughTheServices) {
  std::vector<uint8_t> file = LibraryFile();
  size_t offset;
  // Only the section's offset and length are kept. The mutated copies are rebuilt from the whole
  // file each round.
  size_t length = LibrarySection(&offset).size();
  std::mt19937 rng(SEED + 3);
  std::string base = restest::ProgramFolder() + "/res_fuzz_" + std::to_string(getpid()) + "_";
  for (int i = 0; i < 150; ++i) {
    std::vector<uint8_t> bytes = file;
    std::vector<uint8_t> section(bytes.begin() + offset, bytes.begin() + offset + length);
    // Every third round may change any byte of the section. In the other rounds the first 16 bytes
    // are left as they were.
    Mutate(&section, &rng, i % 3 == 0 ? 0 : 16);
    std::copy(section.begin(), section.end(), bytes.begin() + offset);
    // The plain name given to LoadLibrary names the same file that the next line writes into the
    // program's folder.
    std::string name = "res_fuzz_" + std::to_string(getpid()) + "_" + std::to_string(i) + ".dll";
    restest::WriteFile(base + std::to_string(i) + ".dll", std::string(bytes.begin(), bytes.end()));
    HMODULE lib = LoadLibrary(std::u16string(name.begin(), name.end()).c_str());
    // The file is removed right after the load. The checks below use only the module that the load
    // returned.
    std::filesystem::remove(base + std::to_string(i) + ".dll");
    if (lib == nullptr) continue;
    WCHAR buffer[64];
    for (UINT id = 0; id < 80; ++id) {
      // Whatever the damage, the count must fit the 64-unit buffer with room left for the
      // terminating zero written after it.
      int n = LoadString(lib, id, buffer, 64);
      ASSERT_GE(n, 0);
      ASSERT_LT(n, 64);
      ASSERT_EQ(buffer[n], 0);
    }
    if (HICON icon = LoadIcon(lib, MAKEINTRESOURCE(101))) DestroyIcon(icon);
    if (HGDIOBJ icon = LoadImage(lib, MAKEINTRESOURCE(101), IMAGE_ICON, 16, 16, 0))
      DestroyIcon(static_cast<HICON>(icon));
    HRSRC wave = FindResource(lib, MAKEINTRESOURCE(103), u"WAVE");
    if (wave != nullptr) {
      const uint8_t* p = static_cast<const uint8_t*>(LoadResource(lib, wave));
      DWORD size = SizeofResource(lib, wave);
      uint32_t sum = 0;
      // Summing reads each byte within the size reported, so the sanitizers catch a size larger
      // than the data.
      for (DWORD k = 0; k < size; ++k) sum += p[k];  // every byte readable
      (void)sum;
    }
    FreeLibrary(lib);
  }
}

// Pictures and icons cut short or garbled: decoded within bounds or refused.
TEST(Fuzz, DamagedPicturesAndIcons) {
  HMODULE program = GetModuleHandle(nullptr);
  // Assumes each id and type exists in the program. The bytes are copied out so later damage never
  // touches the loaded resource.
  auto data = [&](WORD id, WORD type) {
    HRSRC r = FindResource(program, MAKEINTRESOURCE(id), MAKEINTRESOURCE(type));
    const uint8_t* p = static_cast<const uint8_t*>(LoadResource(program, r));
    return std::vector<uint8_t>(p, p + SizeofResource(program, r));
  };
  std::vector<std::vector<uint8_t>> bitmaps = {
      data(IDB_PALETTE, RT_BITMAP), data(IDB_TOPDOWN, RT_BITMAP), data(IDB_MONO, RT_BITMAP)};
  std::vector<std::vector<uint8_t>> icons = {data(1, RT_ICON), data(2, RT_ICON)};
  std::vector<uint8_t> group = data(IDI_APP, RT_GROUP_ICON);
  auto decode = [](const std::vector<uint8_t>& bytes, bool icon) {
    std::vector<uint8_t> copy(bytes);
    res::Pixels p;
    bool ok = icon ? res::DecodeIconImage(copy.data(), copy.size(), &p)
                   : res::DecodeDib(copy.data(), copy.size(), &p);
    if (ok) {
      // The size_t cast comes before the multiplication, so a huge width times height cannot
      // overflow int. For example, 16 by 16 needs 256 entries. Icons also need one mask entry per
      // pixel.
      ASSERT_EQ(p.rgb.size(), static_cast<size_t>(p.width) * p.height);
      if (icon) {
        ASSERT_EQ(p.mask.size(), p.rgb.size());
      }
    }
  };
  std::mt19937 rng(SEED + 4);
  for (bool icon : {false, true}) {
    for (const std::vector<uint8_t>& original : icon ? icons : bitmaps) {
      // Every prefix, from empty to whole, is decoded.
      for (size_t n = 0; n <= original.size(); ++n)
        decode(std::vector<uint8_t>(original.begin(), original.begin() + n), icon);
      for (int i = 0; i < 500; ++i) {
        std::vector<uint8_t> bytes = original;
        Mutate(&bytes, &rng);
        bytes[rng() % 40] = static_cast<uint8_t>(rng());  // the header
        decode(bytes, icon);
      }
    }
  }
  // Every truncation of the group entry is offered for a 32 by 32 choice. The result and id are
  // ignored; only the reads are watched.
  for (size_t n = 0; n <= group.size(); ++n) {
    std::vector<uint8_t> copy(group.begin(), group.begin() + n);
    uint16_t id;
    res::ChooseIconImage(copy.data(), copy.size(), 32, 32, &id);
  }
}

}  // namespace
