/*
 * Checks that every out-of-range move of the byte buffer (prepend, setting position or end, read,
 * skip) answers -1 and leaves position unchanged, and that a string read stops at a NUL and hands
 * back a copy the caller frees.
 */
#include "bytebuffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

TEST(ByteBuffer, BoundsAreEnforcedAndFailuresChangeNothing)
{
    ByteBuffer* buf = BufCreate(4);
    ASSERT_NE(buf, nullptr);
    EXPECT_EQ(buf->end, 4);
    // A new buffer starts at position 0 with end 4, and prepending writes below position, so there
    // is no room yet.
    EXPECT_EQ(BufPrependByte(buf, 1), -1) << "position 0";
    EXPECT_EQ(BufSetPosition(buf, 5), -1);
    EXPECT_EQ(BufSetPosition(buf, 4), 0);
    EXPECT_EQ(BufPrepend(buf, "abcde", 5), -1);
    EXPECT_EQ(buf->position, 4);
    // From position 4, "ab" moves position to 2 and 'x' moves it to 1.
    EXPECT_EQ(BufPrepend(buf, "ab", 2), 0);
    EXPECT_EQ(BufPrependByte(buf, 'x'), 0);
    EXPECT_EQ(buf->position, 1);
    EXPECT_EQ(BufSetEnd(buf, 0), -1) << "end below position";
    EXPECT_EQ(BufSetEnd(buf, 5), -1) << "end may only shrink";
    EXPECT_EQ(BufSetEnd(buf, 3), 0);
    EXPECT_EQ(BufRemaining(buf), 2);
    char out[4];
    EXPECT_EQ(BufRead(buf, out, 3), -1);
    EXPECT_EQ(BufRead(buf, out, -1), -1);
    EXPECT_EQ(BufRead(buf, out, 2), 0);
    EXPECT_EQ(out[0], 'x');
    // After reading 2 bytes from position 1, position 3 equals end; skipping back 4 would go below
    // 0, while skipping back 3 lands on 0.
    EXPECT_EQ(BufSkip(buf, 1), -1);
    EXPECT_EQ(BufSkip(buf, -4), -1);
    EXPECT_EQ(BufSkip(buf, -3), 0);
    EXPECT_EQ(buf->position, 0);
    BufFree(&buf);
    EXPECT_EQ(buf, nullptr);
    // Freeing an already nulled handle, or a null handle, must do nothing.
    BufFree(&buf);
    BufFree(nullptr);
}

TEST(ByteBuffer, ReadString)
{
    ByteBuffer* buf = BufCreate(5);
    std::memcpy(buf->data, "ab\0cd", 5);
    char* s = nullptr;
    ASSERT_EQ(BufReadString(buf, &s), 0);
    EXPECT_STREQ(s, "ab");
    free(s);
    EXPECT_EQ(buf->position, 3);
    // Position 3 leaves "cd" with no NUL, so the read fails and position stays.
    EXPECT_EQ(BufReadString(buf, &s), -1) << "no NUL in the remaining bytes";
    EXPECT_EQ(buf->position, 3);
    BufFree(&buf);
}

}  // namespace
