/*
 * Stores one file under a backslash path and then reaches it through the forward-slash spelling,
 * checking that both spellings lead to a single entry while letter case still separates names.
 */
#include "FakeFileFolders.h"

#include <gtest/gtest.h>

namespace FakeContent
{
	namespace
	{
		TEST(FFakeFileFoldersTest, EitherSeparatorNamesTheSameFile)
		{
			FFakeFileFolders Store;
			Store.Put("12", "Mesh\\Body.uasset", "old", 1.0);
			ASSERT_TRUE(Store.Find("12", "Mesh/Body.uasset"));
			EXPECT_EQ(Store.Find("12", "Mesh/Body.uasset")->Bytes, "old");

			Store.Put("12", "Mesh/Body.uasset", "new", 2.0);
			ASSERT_EQ(Store.List("12").size(), 1u);
			EXPECT_EQ(Store.List("12")[0].Path, "Mesh/Body.uasset");
			EXPECT_EQ(Store.List("12")[0].Bytes, "new");

			EXPECT_FALSE(Store.Find("12", "mesh/Body.uasset")) << "names keep their case";
			EXPECT_TRUE(Store.Remove("12", "Mesh\\Body.uasset"));
			EXPECT_TRUE(Store.List("12").empty());
		}
	}
}
