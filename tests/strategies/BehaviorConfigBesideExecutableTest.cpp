// The behaviour file is looked up beside the running executable. This executable's binary sits in a
// directory of its own, so the fixed file name there is written by this test alone.

#include "references/BraskTemporaryDimensionBehaviorConfig.h"

#include "platform/Os.h"
#include "platform/testing/Scene.h"
#include "zorv/Model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace
{

std::filesystem::path ExecutableDirectory()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

class BehaviorConfigBesideExecutableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::testing::ResetWorld();
        platform::os::ResetProcessExecutablePath();
        m_file = ExecutableDirectory() / "brask_behavior_config.xml";
    }

    void TearDown() override
    {
        std::error_code error;
        std::filesystem::remove(m_file, error);
    }

    std::filesystem::path m_file;
};

TEST_F(BehaviorConfigBesideExecutableTest, FileBesideTheExecutableShapesTheGroup)
{
    // Nothing was read yet in this process: the module-wide mask is still its initial value.
    EXPECT_EQ(brask::s_lastStrategyValue, 255);

    const std::string directory = ExecutableDirectory().string() + "/";
    EXPECT_EQ(brask::GetExeDirectory(), std::wstring(directory.begin(), directory.end()));

    {
        std::ofstream file(m_file, std::ios::trunc);
        file << "<ConfigRoot><ConfigRecord type=\"0\" "
                "name=\"PointPositionTemporaryDimensionReferenceStrategy\" "
                "value=\"3\"/></ConfigRoot>";
    }
    zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyGroup> opGroup =
        brask::UtilGetStrategyGroupByConfig(zorv::BuiltInCategoryUniIdentities::BICU_POINT_FAMILY, nullptr);
    ASSERT_TRUE(opGroup);
    EXPECT_EQ(opGroup->GetStrategies(),
              (quil::TemporaryDimensionStrategyLevels{{L"SameCategory", L"PositionComponent"}, {}}));
    EXPECT_EQ(brask::s_lastStrategyValue, 3);
}

} // namespace
