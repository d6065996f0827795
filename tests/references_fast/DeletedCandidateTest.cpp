// Candidates deleted elsewhere between two moves of the drawing mode: skipped, never read again.

#include "FastSearchTestSupport.h"

#include "manager/ManagerTestFixture.h"

#include "ITemporaryDimensionPointProxyDriveObject.h"

#include <functional>

namespace managertest
{
namespace
{

struct DeletionCase
{
    const char* name;
    zorv::UniIdentity proxyCategory;
    // Adds the candidate that the first move measures to.
    std::function<zorv::IElement*(Scene&)> addCandidate;
};

std::vector<DeletionCase> DeletionCases()
{
    using namespace zorv::BuiltInCategoryUniIdentities;
    return {
        {"grid", BICU_POINT_FAMILY,
         [](Scene& scene)
         { return scene.AddGrid(Vector3d(2000.0, -2000.0, 0.0), Vector3d(2000.0, 5000.0, 0.0)); }},
        {"reference plane", BICU_POINT_FAMILY,
         [](Scene& scene)
         { return scene.AddReferencePlane(Vector3d(-2000.0, 600.0, 0.0), Vector3d(6000.0, 600.0, 0.0)); }},
        {"wall", BICU_PIPING_DEVICE,
         [](Scene& scene)
         { return scene.AddWall(Vector3d(2000.0, -2000.0, 0.0), Vector3d(2000.0, 5000.0, 0.0), 200.0); }},
        {"device of the same category", BICU_PIPING_DEVICE,
         [](Scene& scene)
         { return scene.AddDevice(Vector3d(2100.0, 400.0, 0.0), Vector3d::UnitX, BICU_PIPING_DEVICE); }},
    };
}

// Each move's dimensions: drived type, value and text origin, in id order.
struct MoveOutcome
{
    std::vector<double> values;
    std::vector<zorv::Vector3d> textOrigins;
    std::vector<std::wstring> warnings;
};

class DeletedCandidateTest : public ManagerTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        ManagerTest::SetUp();
        if (GetParam())
        {
            fasttest::InstallForwardingDispatcher();
        }
    }
    void TearDown() override
    {
        ManagerTest::TearDown();
        fasttest::InstallOwnDispatcher();
    }

    void StartPoint(const zorv::UniIdentity& category)
    {
        ASSERT_TRUE(
            m_opManager->Init(m_view, quil::ITemporaryDimensionPointProxyDriveObject::Create(category)));
        m_opManager->SetDriveObjectStatus(quil::SelectingFirstPoint);
    }

    MoveOutcome MoveTo(double x, double y)
    {
        zorv::DebugMessageMgr::ClearWarnings();
        MoveOutcome outcome;
        EXPECT_TRUE(m_opManager->ProcessMouseMove(m_view, Vector3d(x, y, 0.0), nullptr, nullptr));
        for (const quil::ITemporaryDimension* dimension : Dimensions())
        {
            outcome.values.push_back(dimension->GetValue());
            outcome.textOrigins.push_back(dimension->GetTextCoordinate().GetOrigin());
        }
        outcome.warnings = zorv::DebugMessageMgr::GetWarningMessages();
        return outcome;
    }
};

// Drawing mode, a move, the candidate deleted through its document, the same move again: the element is
// no longer measured to, and the move answers as a fresh collection without it does, with the same
// warnings. Under AddressSanitizer this also shows that nothing deleted is read.
TEST_P(DeletedCandidateTest, ADeletedCandidateIsSkippedOnTheNextMove)
{
    for (const DeletionCase& deletion : DeletionCases())
    {
        SCOPED_TRACE(deletion.name);
        zorv::IElement* candidate = deletion.addCandidate(*m_scene);
        ASSERT_NE(nullptr, candidate);
        StartPoint(deletion.proxyCategory);
        const MoveOutcome withCandidate = MoveTo(2500.0, 1000.0);
        const MoveOutcome again = MoveTo(2500.0, 1000.0);
        EXPECT_EQ(withCandidate.values, again.values);

        ASSERT_TRUE(m_scene->DeleteElement(candidate->GetElementId()));
        const MoveOutcome afterDeletion = MoveTo(2500.0, 1000.0);
        const MoveOutcome movedOn = MoveTo(2450.0, 1100.0);

        // A new collection that never saw the element.
        StartPoint(deletion.proxyCategory);
        const MoveOutcome fresh = MoveTo(2500.0, 1000.0);
        const MoveOutcome freshMovedOn = MoveTo(2450.0, 1100.0);

        EXPECT_NE(withCandidate.values, afterDeletion.values) << "the candidate was not measured to";
        EXPECT_EQ(fresh.values, afterDeletion.values);
        EXPECT_EQ(fresh.textOrigins, afterDeletion.textOrigins);
        EXPECT_EQ(fresh.warnings, afterDeletion.warnings);
        EXPECT_EQ(freshMovedOn.values, movedOn.values);
        EXPECT_EQ(freshMovedOn.warnings, movedOn.warnings);
        EXPECT_EQ(withCandidate.warnings, afterDeletion.warnings);
        m_opManager->Clear();
    }
}

INSTANTIATE_TEST_SUITE_P(KeptAndFullScan, DeletedCandidateTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "FullScan" : "Kept"; });

} // namespace
} // namespace managertest
