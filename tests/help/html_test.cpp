// The reader of help files: blocks, styles, links and ids, character references, unknown
// and unclosed tags, and the limits on size and nesting.
#include "tools/helpviewer/html.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/help/support.h"

namespace {

// what names the case in failure messages; html is the input; expected is its Describe text.
struct ReadCase {
  const char* what;
  const char* html;
  const char* expected;  // as Describe writes it
};

void ExpectReads(const ReadCase& c) {
  EXPECT_EQ(Describe(Parse(c.html)), c.expected) << c.what << ": " << c.html;
}

TEST(HelpReader, BlocksOfEveryKind) {
  // In the expected strings, " | " separates blocks, "UL"/"OL" carry the list depth and
  // "OL<depth>.<n>" the item number, and "/" marks a line break.
  const ReadCase cases[] = {
      {"headings and a paragraph", "<h1>Eins</h1><h2>Zwei</h2><h3>Drei</h3><p>Text</p>",
       "H1:Eins | H2:Zwei | H3:Drei | P:Text"},
      {"smaller headings count as the third level", "<h4>a</h4><h6>b</h6>", "H3:a | H3:b"},
      {"white space collapses and is trimmed", "<p>  a \n\t b  \r\n</p>", "P:a b"},
      {"text outside any element is a paragraph", "lose<p>fest</p>danach",
       "P:lose | P:fest | P:danach"},
      {"empty paragraphs vanish", "<p> </p><p></p><p>x</p>", "P:x"},
      {"bullet list", "<ul><li>a</li><li>b</li></ul>", "UL1:a | UL1:b"},
      {"numbered list counts its items", "<ol><li>a</li><li>b</li><li>c</li></ol>",
       "OL1.1:a | OL1.2:b | OL1.3:c"},
      {"nested lists go deeper and count afresh",
       "<ol><li>a<ol><li>b</li><li>c</li></ol></li><li>d</li></ol>",
       "OL1.1:a | OL2.1:b | OL2.2:c | OL1.2:d"},
      {"text after a nested list stays in the item's indent",
       "<ul><li>a<ul><li>b</li></ul>weiter</li></ul>", "UL1:a | UL2:b | P1:weiter"},
      {"a paragraph opening an item is the item's text", "<ul><li><p>a</p></li></ul>", "UL1:a"},
      {"an item outside a list is a bullet", "<li>frei</li>", "UL1:frei"},
      {"a line break", "<p>a<br>b<br/>c</p>", "P:a/b/c"},
      {"blanks around a line break go", "<p>a <br> b</p>", "P:a/b"},
      {"a line break at the end of a block goes", "<p>a<br></p>", "P:a"},
      {"a rule ends the block", "<p>a<hr>b</p>", "P:a | P:b"},
  };
  for (const ReadCase& c : cases) ExpectReads(c);
}

TEST(HelpReader, StylesAndLinks) {
  // Expected strings mark bold as *…*, italic as _…_ and a link as [text](id). Only "#id" hrefs
  // become links; others stay plain text.
  const ReadCase cases[] = {
      {"bold and italic", "<p>a <b>b</b> <i>c</i> <strong>d</strong> <em>e</em></p>",
       "P:a *b* _c_ *d* _e_"},
      {"bold italic", "<p><b><i>x</i></b></p>", "P:*_x_*"},
      {"a word of two styles stays one word", "<p><b>Neu</b>...</p>", "P:*Neu*..."},
      {"a link to an id", "<p>siehe <a href=\"#regeln\">Regeln</a>.</p>",
       "P:siehe [Regeln](regeln)."},
      {"the blanks around a link stay outside it", "<p>a <a href='#x'>b c</a> d</p>",
       "P:a [b c](x) d"},
      {"a bold link", "<p><a href=#x><b>fett</b></a></p>", "P:[*fett*](x)"},
      {"links to other files or nowhere are text",
       "<p><a href=\"http://example.org\">web</a> <a href=\"#\">leer</a> <a>nichts</a></p>",
       "P:web leer nichts"},
      {"tag and attribute names in any case", "<P><A HREF=\"#Gross\">x</A></P>", "P:[x](Gross)"},
      {"references in an attribute", "<p><a href=\"#m&uuml;hle\">x</a></p>", "P:[x](m\xC3\xBChle)"},
  };
  for (const ReadCase& c : cases) ExpectReads(c);
}

TEST(HelpReader, IdsLeadToTheirBlocks) {
  // "#id" after the kind names the ids a block carries; an id with no text of its own goes to the
  // next block, or to an empty block at the end.
  const ReadCase cases[] = {
      {"a heading's id", "<h2 id=\"s1\">S</h2>", "H2#s1:S"},
      {"an anchor inside a paragraph", "<p>vor <a id=\"k\"></a>nach</p>", "P#k:vor nach"},
      {"an anchor by name", "<p><a name=\"n\">x</a></p>", "P#n:x"},
      {"a container's id goes to its first block", "<div id=\"d\"><p>t</p><p>u</p></div>",
       "P#d:t | P:u"},
      {"a list's id goes to its first item", "<ul id=\"l\"><li>a</li></ul>", "UL1#l:a"},
      {"an empty paragraph's id goes to the next block", "<p>a</p><p id=\"e\"></p><p>b</p>",
       "P:a | P#e:b"},
      {"an id at the very end still leads somewhere", "<p>a</p><a name=\"ende\"></a>",
       "P:a | P#ende:"},
  };
  for (const ReadCase& c : cases) ExpectReads(c);
  // An id of exactly MAX_ID_LENGTH is kept; one longer is dropped but its paragraph stays.
  for (size_t length : {MAX_ID_LENGTH, MAX_ID_LENGTH + 1}) {
    std::string id(length, 'x');
    EXPECT_EQ(Describe(Parse("<p id=\"" + id + "\">a</p>")),
              length <= MAX_ID_LENGTH ? "P#" + id + ":a" : "P:a");
  }
}

TEST(HelpReader, UnknownAndUnclosedTagsKeepTheirText) {
  // Unknown tags vanish but keep their text; unclosed elements end at the next of their kind or at
  // the end; stray closers, comments, declarations, scripts, styles and head text leave nothing.
  const ReadCase cases[] = {
      {"unknown tags", "<p>a <blink>b</blink> <foo bar='1' baz>c</foo></p>", "P:a b c"},
      {"a paragraph ends at the next", "<p>a<p>b", "P:a | P:b"},
      {"an item ends at the next", "<ul><li>a<li>b</ul>", "UL1:a | UL1:b"},
      {"an unclosed list ends with the text", "<ol><li>a", "OL1.1:a"},
      {"bold ends with its paragraph", "<p>a<b>b<p>c", "P:a*b* | P:c"},
      {"stray closing tags", "</b></p><p>a</i></ul></p>", "P:a"},
      {"a tag cut off at the end", "<p>a<b class=\"x", "P:a"},
      {"a lone angle bracket is text", "<p>a < b <3</p>", "P:a < b <3"},
      {"comments and declarations",
       "<!DOCTYPE html><?xml x?><!-- <p>nein</p> --><p>ja</p><!-- offen", "P:ja"},
      {"scripts and styles are skipped",
       "<style>p { color: red }</style><script>if (a<b) x();</script><p>a</p>", "P:a"},
      {"an unclosed script hides the rest", "<p>a</p><script>x<p>b</p>", "P:a"},
      {"head text is not shown", "<head><meta charset=utf-8>Kopf</head><p>a</p>", "P:a"},
  };
  for (const ReadCase& c : cases) ExpectReads(c);
}

TEST(HelpReader, TitleFromTheHead) {
  // The title's blanks collapse and are trimmed, references are decoded, a missing title is empty,
  // and in every case the body still reads as "P:x".
  const struct {
    const char* html;
    const char16_t* title;
  } cases[] = {
      {"<html><head><title> The  Tessel\n Hilfe </title></head><body><p>x</p>",
       u"The Tessel Hilfe"},
      {"<title>M&uuml;hle &amp; mehr</title><p>x</p>", u"Mühle & mehr"},
      {"<p>x</p>", u""},
      {"<head><title>A</title><body><p>x</p>", u"A"},
  };
  for (const auto& c : cases) {
    HelpDocument doc = Parse(c.html);
    EXPECT_EQ(doc.title, c.title) << c.html;
    EXPECT_EQ(Describe(doc), "P:x") << c.html;
  }
}

TEST(HelpReader, CharacterReferences) {
  // Named and numeric references decode; zero, surrogate and out-of-range code points become
  // U+FFFD; unknown names, wrong case, a missing semicolon or bad digits stay as written. In
  // "&&amp;;" only the inner reference decodes.
  const struct {
    const char16_t* text;
    const char16_t* decoded;
  } cases[] = {
      {u"&amp; &lt; &gt; &quot; &apos;", u"& < > \" '"},
      {u"&auml;&ouml;&uuml;&Auml;&Ouml;&Uuml;&szlig;", u"äöüÄÖÜß"},
      {u"&#228;&#xE4;&#X00e4;", u"äää"},
      {u"a&nbsp;b", u"a\u00A0b"},
      {u"&bdquo;x&ldquo; &ndash; &rarr; &hellip;", u"„x“ – → …"},
      {u"&#x1F600;", u"\U0001F600"},
      {u"&#0;&#xD800;&#x110000;&#99999999;", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {u"&unbekannt; &AMP; &amp &#; &#x; &#12a;", u"&unbekannt; &AMP; &amp &#; &#x; &#12a;"},
      {u"&&amp;;", u"&&;"},
      {u"&averyveryverylongname;", u"&averyveryverylongname;"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeEntities(c.text), c.decoded);
}

TEST(HelpReader, TextIsUtf8AndBlanksOfReferencesStay) {
  EXPECT_EQ(Parse("<p>M\xC3\xBChle</p>").blocks.at(0).runs.at(0).text, u"Mühle");
  // The byte 0xFF is not valid UTF-8 and reads as U+FFFD; no-break spaces from references are not
  // collapsed as blanks.
  EXPECT_EQ(Parse("<p>a\xFF</p>").blocks.at(0).runs.at(0).text, u"a\uFFFD");
  EXPECT_EQ(Parse("<p>a&nbsp;&nbsp;b</p>").blocks.at(0).runs.at(0).text, u"a\u00A0\u00A0b");
}

TEST(HelpReader, SizeIsLimited) {
  const struct {
    size_t bytes;
    bool accepted;
  } cases[] = {{MAX_HELP_BYTES, true}, {MAX_HELP_BYTES + 1, false}};
  for (const auto& c : cases) {
    // "<p>" adds 3 bytes, so the text is exactly c.bytes long.
    std::string text = "<p>" + std::string(c.bytes - 3, 'x');
    HelpDocument doc;
    std::string error;
    EXPECT_EQ(ParseHelp(text, &doc, &error), c.accepted) << c.bytes;
    EXPECT_EQ(error.empty(), c.accepted) << error;
    // A refused file leaves no blocks and sets an error message.
    EXPECT_EQ(doc.blocks.size(), c.accepted ? 1u : 0u);
  }
}

TEST(HelpReader, NestingIsLimited) {
  const struct {
    const char* open;
    int depth;
    bool accepted;
  } cases[] = {
      {"<b>", MAX_HELP_DEPTH, true},
      {"<b>", MAX_HELP_DEPTH + 1, false},
      {"<div>", MAX_HELP_DEPTH, true},
      {"<div>", MAX_HELP_DEPTH + 1, false},
      {"<ul>", MAX_HELP_DEPTH + 1, false},
      // Items and paragraphs end their predecessors, so many never nest.
      {"<li>", 10 * MAX_HELP_DEPTH, true},
      {"<p>", 10 * MAX_HELP_DEPTH, true},
  };
  for (const auto& c : cases) {
    std::string text;
    // depth copies of the opening tag, none closed, then "x".
    for (int i = 0; i < c.depth; ++i) text += c.open;
    text += "x";
    HelpDocument doc;
    std::string error;
    EXPECT_EQ(ParseHelp(text, &doc, &error), c.accepted) << c.open << " x" << c.depth;
    if (!c.accepted) {
      EXPECT_TRUE(doc.blocks.empty());
    }
  }
}

}  // namespace
