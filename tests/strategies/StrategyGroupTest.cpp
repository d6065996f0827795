// Strategy groups and the registry of reference-type names.

#include "ITemporaryDimensionReferenceStrategyGroup.h"
#include "ITemporaryDimensionReferenceTypeContainer.h"
#include "TemporaryDimensionReferenceTypeNames.h"

#include "platform/testing/Scene.h"
#include "zorv/DevService.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using quil::ITemporaryDimensionReferenceStrategyGroup;
using quil::ITemporaryDimensionReferenceTypeContainer;
using quil::TemporaryDimensionReferenceTypeNames;
using quil::TemporaryDimensionStrategyLevels;

// Checks groups that hold levels of strategy names, and the single registry that takes customized
// reference-type names. A group is created for the test that uses it and keeps its own levels,
// while the registry is reached through Get as one shared object. Its effect is observed through
// the warnings it leaves, and these are compared as exact lists, so a test depends on SetUp having
// reset the world first.
const std::wstring DuplicateBuiltInWarning = L"定制类型与内置类型命名重复：";

// Holds no objects of its own; the tests create groups or fetch the registry themselves after the
// reset.
class StrategyGroupTest : public ::testing::Test
{
protected:
    void SetUp() override { platform::testing::ResetWorld(); }
};

TEST_F(StrategyGroupTest, ReferenceTypeNamesAreTheFiveConstants)
{
    // The spellings are written out instead of reusing the constants, so a changed constant shows
    // up here. Other tests pass the same words as plain literals.
    EXPECT_EQ(TemporaryDimensionReferenceTypeNames::PositionComponent, L"PositionComponent");
    EXPECT_EQ(TemporaryDimensionReferenceTypeNames::ElementEndPoint, L"ElementEndPoint");
    EXPECT_EQ(TemporaryDimensionReferenceTypeNames::SameCategory, L"SameCategory");
    EXPECT_EQ(TemporaryDimensionReferenceTypeNames::WallSideFace, L"WallSideFace");
    EXPECT_EQ(TemporaryDimensionReferenceTypeNames::WallBaseRefSection, L"WallBaseRefSection");
}

TEST_F(StrategyGroupTest, HasStrategyOnlyWhenSomeLevelHoldsAName)
{
    struct Case
    {
        const char* label;
        TemporaryDimensionStrategyLevels levels;
        bool expected;
    };
    // The outer braces are the list of levels and the inner ones the names of a level, so {{}} is
    // one level without names, not an empty list. What counts is whether a level has an entry, not
    // what the entry says.
    const std::vector<Case> cases = {
        {"no levels", {}, false},
        {"one empty level", {{}}, false},
        {"two empty levels", {{}, {}}, false},
        {"name in the second level", {{}, {L"SameCategory"}}, true},
        {"name in the first level", {{L"PositionComponent"}, {}}, true},
        {"an empty name still counts", {{L""}}, true},
    };

    for (const Case& testCase : cases)
    {
        zorv::OwnerPtr<ITemporaryDimensionReferenceStrategyGroup> opGroup =
            ITemporaryDimensionReferenceStrategyGroup::Create();
        ASSERT_TRUE(opGroup);
        opGroup->SetStrategies(testCase.levels);
        EXPECT_EQ(opGroup->HasStrategy(), testCase.expected) << testCase.label;
        // Empty levels must come back too: the group returns the levels as they were set and does
        // not drop those without names.
        EXPECT_EQ(opGroup->GetStrategies(), testCase.levels) << testCase.label;
    }
}

TEST_F(StrategyGroupTest, NewGroupIsEmptyAndSetStrategiesReplacesTheLevels)
{
    zorv::OwnerPtr<ITemporaryDimensionReferenceStrategyGroup> opGroup =
        ITemporaryDimensionReferenceStrategyGroup::Create();
    ASSERT_TRUE(opGroup);
    EXPECT_TRUE(opGroup->GetStrategies().empty());
    EXPECT_FALSE(opGroup->HasStrategy());

    TemporaryDimensionStrategyLevels levels = {{L"SameCategory", L"PositionComponent"}, {L"WallSideFace"}};
    opGroup->SetStrategies(levels);
    // Changes the caller's list after it was handed over. The group must still return both names
    // of the first level, which shows that it holds a copy.
    levels[0].clear();
    EXPECT_EQ(opGroup->GetStrategies(),
              (TemporaryDimensionStrategyLevels{{L"SameCategory", L"PositionComponent"}, {L"WallSideFace"}}));

    // Goes from two levels to one empty level. Had the new levels been appended, the count would
    // be 3 and a name would still be found.
    opGroup->SetStrategies({{}});
    EXPECT_EQ(opGroup->GetStrategies().size(), 1u);
    EXPECT_FALSE(opGroup->HasStrategy());
}

TEST_F(StrategyGroupTest, GroupAnswersItsClassTypes)
{
    zorv::OwnerPtr<ITemporaryDimensionReferenceStrategyGroup> opGroup =
        ITemporaryDimensionReferenceStrategyGroup::Create();
    ASSERT_TRUE(opGroup);
    EXPECT_STREQ(opGroup->ObjectKind(), "TemporaryDimensionReferenceStrategyGroup");
    EXPECT_STREQ(ITemporaryDimensionReferenceStrategyGroup::ClassType(),
                 "ITemporaryDimensionReferenceStrategyGroup");
    // Compares the two pointers and not their letters, so repeated calls must return the same
    // string address.
    EXPECT_EQ(ITemporaryDimensionReferenceStrategyGroup::ClassType(),
              ITemporaryDimensionReferenceStrategyGroup::ClassType());
    EXPECT_EQ(opGroup->QueryObject(ITemporaryDimensionReferenceStrategyGroup::ClassType()), opGroup.get());
    EXPECT_EQ(opGroup->QueryObject(opGroup->ObjectKind()), opGroup.get());
    // A name that belongs to a different interface gives null, just as a null name does.
    EXPECT_EQ(opGroup->QueryObject("ITemporaryDimensionReferenceTypeContainer"), nullptr);
    EXPECT_EQ(opGroup->QueryObject(nullptr), nullptr);
}

TEST_F(StrategyGroupTest, EachCreateGivesANewGroup)
{
    zorv::OwnerPtr<ITemporaryDimensionReferenceStrategyGroup> opFirst =
        ITemporaryDimensionReferenceStrategyGroup::Create();
    zorv::OwnerPtr<ITemporaryDimensionReferenceStrategyGroup> opSecond =
        ITemporaryDimensionReferenceStrategyGroup::Create();
    ASSERT_TRUE(opFirst && opSecond);
    EXPECT_NE(opFirst.get(), opSecond.get());
    // Only the first group is filled; the second one stays empty, so groups do not share their
    // levels.
    opFirst->SetStrategies({{L"SameCategory"}});
    EXPECT_FALSE(opSecond->HasStrategy());
}

TEST_F(StrategyGroupTest, RegistryIsOneObjectWithItsClassTypes)
{
    ITemporaryDimensionReferenceTypeContainer* pContainer = ITemporaryDimensionReferenceTypeContainer::Get();
    // Asserted before use, since the checks below call through the pointer. It is a raw pointer
    // that the test does not delete.
    ASSERT_NE(pContainer, nullptr);
    EXPECT_EQ(ITemporaryDimensionReferenceTypeContainer::Get(), pContainer);
    EXPECT_STREQ(pContainer->ObjectKind(), "TemporaryDimensionReferenceTypeContainer");
    EXPECT_STREQ(ITemporaryDimensionReferenceTypeContainer::ClassType(),
                 "ITemporaryDimensionReferenceTypeContainer");
    EXPECT_EQ(pContainer->QueryObject(ITemporaryDimensionReferenceTypeContainer::ClassType()), pContainer);
    EXPECT_EQ(pContainer->QueryObject(nullptr), nullptr);
}

TEST_F(StrategyGroupTest, CustomizedTypeNamedLikeABuiltInOneIsWarnedOnceAndRepeatsAreSilent)
{
    ITemporaryDimensionReferenceTypeContainer* pContainer = ITemporaryDimensionReferenceTypeContainer::Get();
    // One of the three entries matches a built-in name and causes the single warning. PipeHanger
    // comes twice, but a repeat within the customized names is accepted without a message.
    pContainer->SetCustomizedReferenceTypes({L"SameCategory", L"PipeHanger", L"PipeHanger"});

    EXPECT_EQ(zorv::DebugMessageMgr::GetWarningMessages(),
              std::vector<std::wstring>{DuplicateBuiltInWarning + L"SameCategory"});
    const std::vector<zorv::DebugWarning>& warnings = zorv::DebugMessageMgr::GetWarnings();
    // The size is asserted before the first entry is read, because indexing an empty list would be
    // undefined.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].function,
              "quil::TemporaryDimensionReferenceTypeContainer::SetCustomizedReferenceTypes");
    // These fields need only be filled; their content is left open.
    EXPECT_FALSE(warnings[0].author.empty());
    EXPECT_FALSE(warnings[0].date.empty());
}

TEST_F(StrategyGroupTest, EveryBuiltInNameIsWarnedAndOtherNamesAreNot)
{
    // Three of the five constants are warned of, while WallSideFace and WallBaseRefSection pass
    // silently. The comparison is exact: a lower-case spelling and one with a trailing space count
    // as other names.
    ITemporaryDimensionReferenceTypeContainer::Get()->SetCustomizedReferenceTypes(
        {L"PositionComponent", L"ElementEndPoint", L"SameCategory", L"WallSideFace", L"WallBaseRefSection",
         L"samecategory", L"SameCategory "});

    EXPECT_EQ(zorv::DebugMessageMgr::GetWarningMessages(),
              (std::vector<std::wstring>{DuplicateBuiltInWarning + L"PositionComponent",
                                         DuplicateBuiltInWarning + L"ElementEndPoint",
                                         DuplicateBuiltInWarning + L"SameCategory"}));
    // An empty list adds no warning and does not clear the earlier ones either, so the count stays
    // at 3.
    ITemporaryDimensionReferenceTypeContainer::Get()->SetCustomizedReferenceTypes({});
    EXPECT_EQ(zorv::DebugMessageMgr::GetWarnings().size(), 3u);
}

} // namespace
