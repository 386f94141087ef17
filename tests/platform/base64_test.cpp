// Base64 through the crypto library: one line whatever the length, and only the strict form read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SystemLibraries.h"

namespace {

std::vector<unsigned char> Bytes(size_t n) {
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i < n; ++i) bytes.push_back(static_cast<unsigned char>(0xF0 + i * 37));
    return bytes;
}

TEST(Base64, RoundTripInOneLine) {
    // The library breaks its lines every 64 characters: 100 bytes make three lines there.
    for (size_t n : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 48u, 100u}) {
        SCOPED_TRACE(n);
        std::optional<std::string> text = platform::ToBase64(Bytes(n));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->size(), (n + 2) / 3 * 4);
        EXPECT_EQ(text->find_first_of("\r\n"), std::string::npos);
        if (n > 0) {
            EXPECT_EQ(platform::FromBase64(*text), Bytes(n)) << *text;
        }
    }
    EXPECT_EQ(platform::ToBase64({'M', 'a'}), "TWE=");
    EXPECT_EQ(platform::FromBase64("TWE="), (std::vector<unsigned char>{'M', 'a'}));
}

TEST(Base64, OnlyTheStrictFormIsRead) {
    for (const char* bad : {"", "abc", "ab=c", "a*cd", "TQ==TQ==", " TWE", "TW\r\nE=", "TWE=="})
        EXPECT_FALSE(platform::FromBase64(bad)) << bad;
}

}  // namespace
