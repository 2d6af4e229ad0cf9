/*
 * Checks that a text control asks for word breaking where a label asks for one line, and that it
 * answers to both interface names.
 */
#include "platform/ui/UIText.h"

#include <gtest/gtest.h>

TEST(UITextTest, WrapsWordsWhereALabelKeepsOneLine) {
    CTextUI text;
    CLabelUI label;
    EXPECT_TRUE(text.GetTextStyle() & DT_WORDBREAK);
    EXPECT_FALSE(text.GetTextStyle() & DT_SINGLELINE);
    EXPECT_TRUE(label.GetTextStyle() & DT_SINGLELINE);
    EXPECT_EQ(text.GetInterface(L"Text"), &text);
    EXPECT_EQ(text.GetInterface(L"Label"), static_cast<CLabelUI*>(&text));
    EXPECT_EQ(label.GetInterface(L"Text"), nullptr);
}
