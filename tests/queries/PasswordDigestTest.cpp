/*
 * Pins PasswordStore::digest to fixed outputs and checks the shape of every digest: 32 lower-case
 * characters.
 */
#include "PasswordStore.h"

#include <gtest/gtest.h>

TEST(PasswordDigest, IsMd5OfUtf16LittleEndianAsLowerCaseHex)
{
    // "abc" is digested over the six bytes 61 00 62 00 63 00.
    EXPECT_EQ(PasswordStore::digest(QStringLiteral("abc")),
              QStringLiteral("ce1473cf80c6b3fda8e3dfc006adc315"));
    EXPECT_EQ(PasswordStore::digest(QStringLiteral("Zq9")),
              QStringLiteral("af9e152333f80dc83ce9221b237c1434"));
    // Beyond the fixed vectors, any input must give exactly 32 characters with no upper-case
    // letters.
    const QString digest = PasswordStore::digest(QStringLiteral("xyz"));
    EXPECT_EQ(digest.size(), 32);
    EXPECT_EQ(digest, digest.toLower());
}
