// The two language components side by side: the German one as shipped and the English
// one, each read through a link beside the test program (the loader takes plain file
// names only), and what the tests read from their texts.
#pragma once

#include <string>

#include "platform/resource.h"

constexpr WORD LANGUAGE_GERMAN = 0x0407;
constexpr WORD LANGUAGE_ENGLISH = 0x0409;

// The links' names; they point at bin/TesselLangComp.dll and bin/lang/en/TesselLangComp.dll.
constexpr char16_t GERMAN_FILE[] = u"TesselLangComp.de.dll";
constexpr char16_t ENGLISH_FILE[] = u"TesselLangComp.en.dll";

// The components, loaded on first use and kept to the end; null when a file is missing.
HMODULE GermanComponent();
HMODULE EnglishComponent();

// The path of a component's link beside the test program.
std::string ComponentPath(const char16_t* file);

// String `id` of a component; empty when it has none.
std::u16string ComponentString(HMODULE module, UINT id);

// The mnemonic of a label: the character after its single '&', lower-cased; 0 for none.
// "&&" stands for an ampersand and marks nothing.
char16_t Mnemonic(const std::u16string& label);

// Whether a text has a letter that only German writes (ä, ö, ü, ß): an untranslated text.
bool HasGermanLetter(const std::u16string& text);

// UTF-8 for test messages.
std::string Narrow(const std::u16string& text);
