// Literals are compiled into GBK bytes; the rest of the program counts on it.
#include <gtest/gtest.h>

#include <string>

TEST(ExecutionCharset, ChineseLiteralsAreGbkBytes) {
    EXPECT_EQ(std::string("宋体"), std::string("\xCB\xCE\xCC\xE5"));
    EXPECT_EQ(std::string("确定"), std::string("\xC8\xB7\xB6\xA8"));
    EXPECT_EQ(sizeof("模块") - 1, 4u);  // two bytes a character
}
