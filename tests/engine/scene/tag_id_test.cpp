/*
 * Checks that tag names and ids stand for each other: equal text gives equal ids, an id gives its
 * text back, and an object tagged through either form is found by name.
 */
#include "engine/scene/tag_id.h"

#include <gtest/gtest.h>

#include "engine/scene/scene.h"

namespace {

using engine::TagId;

TEST(TagId, OneNameOneIdAndTheNameBack) {
    // The second name is put together at run time, so the ids must match by text and not by
    // literal address.
    EXPECT_EQ(TagId("TagIdTest.Wheat"), TagId(std::string("TagIdTest.") + "Wheat")) << "interned by name";
    EXPECT_NE(TagId("TagIdTest.Wheat"), TagId("TagIdTest.Flour"));
    EXPECT_NE(TagId("TagIdTest.Wheat"), TagId()) << "a tag is not the untagged";
    // The empty name and the default id are one value, the one an object without a tag compares
    // equal to.
    EXPECT_EQ(TagId(""), TagId());
    EXPECT_EQ(TagId("TagIdTest.Flour").Name(), "TagIdTest.Flour");
    EXPECT_EQ(TagId().Name(), "");
}

TEST(TagId, ObjectsCompareAndAreFoundByEitherForm) {
    engine::Scene scene;
    engine::GameObject& mill = scene.CreateGameObject("mill");
    engine::GameObject& plain = scene.CreateGameObject("plain");
    mill.SetTag("TagIdTest.Mill");
    EXPECT_TRUE(mill.CompareTag(TagId("TagIdTest.Mill")));
    EXPECT_TRUE(mill.CompareTag("TagIdTest.Mill"));
    EXPECT_FALSE(mill.CompareTag(TagId("TagIdTest.Shop")));
    EXPECT_FALSE(plain.CompareTag(TagId("TagIdTest.Mill")));
    EXPECT_TRUE(plain.CompareTag(TagId())) << "untagged";
    EXPECT_EQ(mill.Tag(), "TagIdTest.Mill");
    EXPECT_EQ(scene.FindWithTag("TagIdTest.Mill"), &mill);
    EXPECT_EQ(scene.FindWithTag("TagIdTest.Nothing"), nullptr);
    mill.SetTag(TagId("TagIdTest.Shop"));
    EXPECT_EQ(scene.FindGameObjectsWithTag("TagIdTest.Shop"), std::vector<engine::GameObject*>{&mill});
}

}  // namespace
