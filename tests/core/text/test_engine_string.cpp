/*
 * Exercises the engine's string class from construction to in-place editing, mostly through the
 * text and length that callers see. Two rules run through the cases: a null pointer counts as
 * empty text, and an operation that cannot be done leaves the old text as it was. Some calls write
 * only into room the string already has, so the order of reserving, assigning and appending
 * matters.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/text/engine_string.h"

TEST(EngineString, ConstructionAndNumbers) {
  EXPECT_STREQ(core_cString(0).Text(), "0");
  EXPECT_STREQ(core_cString(-5).Text(), "-5");
  // INT_MIN has no positive int counterpart, so a conversion that merely negated the value would
  // fail here.
  EXPECT_STREQ(core_cString(INT_MIN).Text(), "-2147483648");
  core_cString empty("");
  EXPECT_EQ(empty.Length(), 0);
  ASSERT_NE(empty.RawText(), nullptr);
  EXPECT_EQ(empty.RawText()[0], '\0');
  core_cString fromNull(static_cast<const char*>(nullptr));
  EXPECT_EQ(fromNull.Length(), 0);
  EXPECT_EQ(core_cString("42").ToInt(), 42);
  EXPECT_DOUBLE_EQ(core_cString("2.5").ToFloat(), 2.5);
  char buf[16];
  EXPECT_STREQ(core_IntToText(-17, buf), "-17");
}

TEST(EngineString, CompareAndNoCase) {
  EXPECT_TRUE(core_StrEqual(nullptr, ""));
  EXPECT_FALSE(core_StrEqual("a", "ab"));
  core_cString s("abc");
  EXPECT_TRUE(s == "abc");
  EXPECT_TRUE(s != "abd");
  EXPECT_TRUE(s == core_cString("abc"));
  // The comparison stops at the end of the shorter text, so a prefix matches in either direction
  // and an empty string matches anything. Use == where the lengths must agree too.
  EXPECT_EQ(s.EqualsNoCase("AB"), 1);
  EXPECT_EQ(s.EqualsNoCase("ABCD"), 1);
  EXPECT_EQ(s.EqualsNoCase("ABD"), 0);
  EXPECT_EQ(core_cString("").EqualsNoCase("anything"), 1);
}

TEST(EngineString, ReserveKeepsALargeEnoughBlock) {
  core_cString s("a fairly long text of some forty characters");
  const char* block = s.RawText();
  s = "short";
  // A shorter text goes into the block already held, so the raw pointer stays the same.
  EXPECT_EQ(s.RawText(), block);
  EXPECT_STREQ(s.Text(), "short");
  EXPECT_EQ(s.Length(), 5);
}

TEST(EngineString, Concatenation) {
  core_cString s("ab");
  s += "cd";
  s += core_cString("ef");
  EXPECT_STREQ(s.Text(), "abcdef");
  // Source and target are the same string here, so the append must not lose its source while the
  // text grows.
  s += s;
  EXPECT_STREQ(s.Text(), "abcdefabcdef");
  core_cString t = core_cString("x") + "yz";
  EXPECT_STREQ(t.Text(), "xyz");
  core_cString result;
  EXPECT_TRUE(t.AppendChars(&result, "123", 2));
  EXPECT_STREQ(result.Text(), "xyz12");
  core_cString n;
  // AppendInt needs room that is already in the block. Reserve provides it, and assigning the
  // short text keeps it.
  n.Reserve(20);
  n = "v";
  EXPECT_TRUE(n.AppendInt(-301));
  EXPECT_STREQ(n.Text(), "v-301");
}

TEST(EngineString, LengthLimitIsRefusedCleanly) {
  std::string big(65535, 'x');
  core_cString s(big.c_str());
  EXPECT_EQ(s.Length(), 65535);
  EXPECT_FALSE(s.AppendChars(nullptr, "y", 1));
  // 65535 characters is the longest text: += at the limit changes nothing, and assigning 65536
  // keeps the old text.
  s += "y";
  EXPECT_EQ(s.Length(), 65535);
  std::string tooBig(65536, 'z');
  core_cString t("keep");
  t = tooBig.c_str();
  EXPECT_STREQ(t.Text(), "keep");
  // No room in the block for the digits: refused, nothing written.
  EXPECT_FALSE(core_cString().AppendInt(5));
}

TEST(EngineString, FormatIsBoundedAt511) {
  std::string big(2000, 'q');
  core_cString s;
  s.Format("%s-%d", big.c_str(), 7);
  // The 2000 characters use up the whole limit, so the "-7" never gets in.
  EXPECT_EQ(s.Length(), 511);
  s.Format("%d/%s", 12, "ab");
  EXPECT_STREQ(s.Text(), "12/ab");
}

TEST(EngineString, SmallHelpers) {
  EXPECT_STREQ(core_cString("ab").Right3().Text(), "ab");
  EXPECT_STREQ(core_cString("abcdef").Right3().Text(), "def");
  core_cString o("name.bin");
  // The new tail replaces as many characters as it has and the length stays 8; a tail longer than
  // the text is refused.
  o.OverwriteTail("tga");
  EXPECT_STREQ(o.Text(), "name.tga");
  o.OverwriteTail("far too long for it");
  EXPECT_STREQ(o.Text(), "name.tga");
  core_cString lb("a\nb\\n\\");
  // The result is the length of the break: 1 for a real newline, 2 for a backslash followed by the
  // letter n, 0 for none.
  EXPECT_EQ(lb.LineBreakAt(1), 1);
  EXPECT_EQ(lb.LineBreakAt(3), 2);
  EXPECT_EQ(lb.LineBreakAt(5), 0);  // a backslash at the last position
  EXPECT_EQ(lb.LineBreakAt(99), 0);
}

TEST(EngineString, NextTokenSplitsOnBlanksAndEquals) {
  core_cString s("  a = b c");
  core_cString tok;
  std::string got;
  while (s.NextToken(&tok, nullptr)) got += std::string(tok.Text()) + "|";
  EXPECT_EQ(got, "a|b|c|");
  // The call that finds no more tokens leaves the last one in place.
  EXPECT_STREQ(tok.Text(), "c");
  EXPECT_EQ(core_cString("   ").NextToken(&tok, nullptr), 0);
}

TEST(EngineString, GetKeyValue) {
  core_cString header("_Version_=2.0 _Pad=16 _NbNode=2");
  struct Case { const char* key; const char* expected; };
  // A key must match as a whole: a shorter one, one without its underscore and one with an extra
  // letter all give the default.
  const Case cases[] = {{"_Pad", "16"}, {"_Pa", "dflt"}, {"Pad", "dflt"}, {"_Version_", "2.0"},
                        {"_NbNode", "2"}, {"_NbNodes", "dflt"}};
  for (const Case& c : cases) {
    core_cString v;
    header.GetKeyValue(&v, c.key, "dflt");
    EXPECT_STREQ(v.Text(), c.expected) << c.key;
  }
  core_cString v;
  core_cString().GetKeyValue(&v, "a", "none");
  EXPECT_STREQ(v.Text(), "none");
}

// One character into the text, as a typed line is edited in place.
TEST(EngineString, SetCharReplacesInsideAnOwnedText) {
  core_cString line("          ");
  ASSERT_TRUE(line.Owned());
  EXPECT_TRUE(line.SetChar(0, 'a'));
  EXPECT_TRUE(line.SetChar(9, 'z'));
  EXPECT_STREQ("a        z", line.Text());
  EXPECT_EQ(10, line.Length());
  EXPECT_FALSE(line.SetChar(10, 'x')) << "past the text";
  EXPECT_FALSE(line.SetChar(3, 0)) << "a NUL would cut the text";
  EXPECT_STREQ("a        z", line.Text());
  core_cString empty;
  EXPECT_FALSE(empty.SetChar(0, 'a'));
}
