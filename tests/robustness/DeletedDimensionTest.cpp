// A temporary dimension deleted through its document by someone else (an undo, a delete command, another
// module) is gone for its drive object: listing, clearing, updates, rebuilds and the manager pass over it
// silently and never touch it again.

#include "RobustnessTestSupport.h"

namespace robustnesstest
{
namespace
{

using managertest::Warned;

class DeletedDimensionTest : public RobustnessTest
{
public:
    void SelectPipe() { Scene::Select({m_pipe}); }
    void CloseView()
    {
        m_scene->CloseView(m_view);
        m_view = nullptr;
    }

protected:
    // Deletes a dimension as another party would: through its document, not through the drive object.
    void DeleteElsewhere(const zorv::ElementId& id)
    {
        std::wstring message;
        ASSERT_TRUE(m_scene->GetDocument()->DeleteElement(id, &message))
            << std::string(message.begin(), message.end());
        ASSERT_EQ(nullptr, m_scene->GetDocument()->GetElement(id));
    }

    std::vector<zorv::ElementId> DocumentIds() const
    {
        std::vector<zorv::ElementId> ids;
        for (const quil::ITemporaryDimension* dimension : Dimensions())
        {
            ids.push_back(dimension->GetElementId());
        }
        return ids;
    }

    static std::vector<zorv::ElementId> IdsOf(const std::vector<quil::ITemporaryDimension*>& dimensions)
    {
        std::vector<zorv::ElementId> ids;
        for (const quil::ITemporaryDimension* dimension : dimensions)
        {
            ids.push_back(dimension ? dimension->GetElementId() : zorv::ElementId::InvalidID);
        }
        return ids;
    }

    // Selects the device and deletes the first of its two dimensions elsewhere; answers the one left.
    zorv::ElementId SelectDeviceAndDeleteOne()
    {
        Scene::Select({m_device});
        const std::vector<zorv::ElementId> listed = ListedIds();
        EXPECT_EQ(2u, listed.size());
        if (listed.size() != 2u)
        {
            return zorv::ElementId::InvalidID;
        }
        m_deleted = listed[0];
        DeleteElsewhere(m_deleted);
        zorv::DebugMessageMgr::ClearWarnings();
        return listed[1];
    }

    zorv::ElementId m_deleted = zorv::ElementId::InvalidID;
};

TEST_F(DeletedDimensionTest, ClearingPassesOverADimensionDeletedElsewhere)
{
    const zorv::ElementId kept = SelectDeviceAndDeleteOne();
    ASSERT_EQ((std::vector<zorv::ElementId>{kept}), DocumentIds());

    DriveObjectBase()->ClearTemporaryDimensions();

    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarningMessages().empty());
    EXPECT_TRUE(Dimensions().empty());
    EXPECT_TRUE(DriveObjectBase()->GetTemporaryDimensions().empty());
    EXPECT_EQ(zorv::ElementId::InvalidID, DriveObjectBase()->GetDimensionId());
}

TEST_F(DeletedDimensionTest, ListingShowsOnlyWhatTheDocumentStillHolds)
{
    const zorv::ElementId kept = SelectDeviceAndDeleteOne();
    quil::TemporaryDimensionDriveObjectBase* driveObject = DriveObjectBase();

    EXPECT_EQ((std::vector<zorv::ElementId>{kept}), IdsOf(driveObject->GetTemporaryDimensions()));
    EXPECT_EQ((std::vector<zorv::ElementId>{kept}), IdsOf(driveObject->GetDisplayDimensions()));
    EXPECT_EQ(1, driveObject->GetTemporaryDimensionCount());
    EXPECT_EQ(nullptr, driveObject->GetTemporaryDimension(m_deleted));
    EXPECT_EQ(driveObject->m_temporaryDimensions.end(), driveObject->FindTemporaryDimensionById(m_deleted));
    auto* selected = zorv::Query<quil::ITemporaryDimensionSelectedDriveObject>(m_opManager->GetDriveObject());
    ASSERT_NE(nullptr, selected);
    EXPECT_EQ((std::vector<zorv::ElementId>{kept}), IdsOf(selected->GetTemporaryDimensions()));

    // A digit opens the editor on the dimension left, without a word about the other.
    EXPECT_TRUE(m_opManager->ProcessKeyEvent(m_view, 0x35));
    ASSERT_FALSE(Editor()->GetBeginEditCalls().empty());
    EXPECT_EQ((std::vector<zorv::ElementId>{kept}), Editor()->GetBeginEditCalls().back().dimensionIds);
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarningMessages().empty());

    // An empty place left by RemoveTemporaryDimension still shows as null; the deleted one does not show.
    ASSERT_TRUE(driveObject->RemoveTemporaryDimension(driveObject->GetTemporaryDimension(kept)));
    EXPECT_EQ((std::vector<zorv::ElementId>{zorv::ElementId::InvalidID}),
              IdsOf(driveObject->GetTemporaryDimensions()));
    EXPECT_EQ(0, driveObject->GetTemporaryDimensionCount());
    EXPECT_TRUE(Dimensions().empty());
}

TEST_F(DeletedDimensionTest, ATypedValueReachesOnlyTheDimensionLeft)
{
    const zorv::ElementId kept = SelectDeviceAndDeleteOne();
    const int refreshes = UpdateViewCount();

    Editor()->RaiseEnterFinished(m_deleted, 1200.0);
    EXPECT_EQ((std::vector<std::wstring>{L"dimensionId无效"}), zorv::DebugMessageMgr::GetWarningMessages());
    EXPECT_EQ(0, m_client.enterFinishedCount);
    EXPECT_EQ(refreshes, UpdateViewCount());

    // The finished entry on the one left goes through to the client, and the manager then drops the
    // dimensions that became invalid, passing over the deleted one.
    zorv::DebugMessageMgr::ClearWarnings();
    DriveObjectBase()->GetTemporaryDimension(kept)->SetValid(false);
    Editor()->RaiseEnterFinished(kept, 1200.0);
    EXPECT_EQ(1, m_client.enterFinishedCount);
    EXPECT_EQ(kept, DriveObjectBase()->GetDimensionId());
    EXPECT_EQ(refreshes + 1, UpdateViewCount());
    EXPECT_TRUE(Dimensions().empty());
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarningMessages().empty());
}

TEST_F(DeletedDimensionTest, DroppingInvalidDimensionsPassesOverTheDeletedOne)
{
    const zorv::ElementId kept = SelectDeviceAndDeleteOne();
    DriveObjectBase()->GetTemporaryDimension(kept)->SetValid(false);

    EXPECT_TRUE(DriveObjectBase()->RemoveInvalidTemporaryDimensions());

    EXPECT_TRUE(Dimensions().empty());
    EXPECT_EQ((std::vector<zorv::ElementId>{zorv::ElementId::InvalidID}),
              IdsOf(DriveObjectBase()->GetTemporaryDimensions()));
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarningMessages().empty());
}

TEST_F(DeletedDimensionTest, ARebuildOrAnotherSelectionReplacesTheListCleanly)
{
    struct Case
    {
        const char* name;
        std::function<void(DeletedDimensionTest&)> act;
    };
    const Case cases[] = {
        {"property panel",
         [](DeletedDimensionTest&) { Scene::FirePropertyPanelEvent(L"ComponentTypeModified"); }},
        {"another element", [](DeletedDimensionTest& t) { t.SelectPipe(); }},
        {"no selection", [](DeletedDimensionTest&) { Scene::ClearSelection(); }},
        {"view closed", [](DeletedDimensionTest& t) { t.CloseView(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SelectDeviceAndDeleteOne();

        c.act(*this);

        EXPECT_TRUE(zorv::DebugMessageMgr::GetWarningMessages().empty());
        // The document holds exactly what the current drive object lists.
        EXPECT_EQ(ListedIds(), DocumentIds());
    }
}

TEST_F(DeletedDimensionTest, TheManagerLetsGoCleanlyAfterADeletion)
{
    SelectDeviceAndDeleteOne();
    Unhook(m_opManager.get());
    m_opManager.reset();
    EXPECT_TRUE(Dimensions().empty());
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarningMessages().empty());
}

TEST_F(DeletedDimensionTest, AClickWhenEveryListedDimensionWasDeletedForgetsTheList)
{
    Scene::Select({m_device});
    for (const zorv::ElementId& id : ListedIds())
    {
        DeleteElsewhere(id);
    }
    zorv::DebugMessageMgr::ClearWarnings();

    bool clicked = true;
    m_opManager->MouseClick(m_view, Vector3d(1500.0, 2500.0, 0.0), clicked);

    EXPECT_FALSE(clicked);
    EXPECT_TRUE(DriveObjectBase()->GetTemporaryDimensions().empty());
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarningMessages().empty());
}

// While a line is drawn its dimensions are rebuilt on every move; one deleted in between is not missed.
TEST_F(DeletedDimensionTest, ADrawingProxyRebuildsAfterADeletion)
{
    ASSERT_TRUE(m_opManager->Init(m_view, quil::ITemporaryDimensionLinearProxyDriveObject::Create(
                                              zorv::BuiltInCategoryUniIdentities::BICU_PIPING_CURVE)));
    m_opManager->SetDriveObjectStatus(quil::SelectingFirstPoint);
    Move(500.0, 500.0);
    m_opManager->SetDriveObjectStatus(quil::SelectingSecondPoint);
    Move(3500.0, 500.0);
    const std::vector<zorv::ElementId> listed = ListedIds();
    ASSERT_EQ(1u, listed.size());
    DeleteElsewhere(listed[0]);
    zorv::DebugMessageMgr::ClearWarnings();

    // Live typing on the deleted dimension: nothing to update.
    Editor()->RaiseValueChanged(listed[0], 2000.0);
    EXPECT_EQ(0, m_client.valueChangedCount);
    EXPECT_EQ(1, Warned(L"dimensionId无效"));

    zorv::DebugMessageMgr::ClearWarnings();
    Move(4000.0, 500.0);
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarningMessages().empty());
    EXPECT_EQ(ListedIds(), DocumentIds());
    managertest::ExpectValues({3500.0}, Values(1));

    // A typed length moves the end point again.
    Editor()->RaiseEnterFinished(ListedIds().at(0), 2000.0);
    EXPECT_EQ(1, m_client.enterFinishedCount);
    managertest::ExpectValues({2000.0}, Values(1));
    EXPECT_TRUE(NothingLeftTheNumbers());
}

} // namespace
} // namespace robustnesstest
