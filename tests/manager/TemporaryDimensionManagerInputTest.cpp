// Clicks on text boxes, digit keys, typed values, client notification and the UI-view events.

#include "ManagerTestFixture.h"

#include "ITemporaryDimensionLinearProxyDriveObject.h"
#include "ITemporaryDimensionPointProxyDriveObject.h"
#include "ITemporaryDimensionProxyDriveObject.h"
#include "ITemporaryDimensionSelectedDriveObject.h"

#include "quil/Models.h"
#include "zorv/ObjectModel.h"

#include <cmath>

namespace managertest
{
namespace
{

// Text boxes: 12-pixel characters, no decimals, 10 units per pixel. A value of four characters gives a box
// 24 pixels wide and 12 high, standing one character height above the text frame's origin.
constexpr double kCharHeight = 120.0;

// Works on a point proxy whose list the tests fill by hand, so the position and order of each text
// box are known. The proxy creates no dimensions of its own here because no mouse move is sent.
class ManagerClickTest : public ManagerTest
{
protected:
    void SetUp() override
    {
        ManagerTest::SetUp();
        ASSERT_TRUE(m_opManager->Init(m_view, quil::ITemporaryDimensionPointProxyDriveObject::Create(
                                                  zorv::BuiltInCategoryUniIdentities::BICU_PIPING_DEVICE)));
        // Cleared a second time, as binding the view comes after the base class has cleared them.
        zorv::DebugMessageMgr::ClearWarnings();
    }

    // A length dimension of the given value along X at height y, listed in the manager's drive object.
    quil::ITemporaryDimension* AddDimension(double value, double y)
    {
        zorv::IModelView* modelView = Scene::GetModelView(m_view);
        // The value follows from the two references: they stand at x = 1000 + value and x = 1000,
        // so 1500 spans from 1000 to 2500.
        quil::ITemporaryLengthDimension* dimension = quil::ITemporaryLengthDimension::Create(
            modelView,
            quil::ITemporaryDimensionDirectionReference::Create(
                zorv::Coordinate3d(Vector3d(1000.0 + value, y, 0.0), Vector3d::UnitX)),
            quil::ITemporaryDimensionDirectionReference::Create(
                zorv::Coordinate3d(Vector3d(1000.0, y, 0.0), Vector3d::UnitX)),
            10.0, 2, zorv::ElementId::InvalidID, false);
        // Creating the dimension puts it in the document; this puts it in the list that ListedIds
        // reads and whose order decides between overlapping boxes.
        DriveObjectBase()->AddTemporaryDimension(dimension);
        return dimension;
    }

    // The centre of a dimension's text box, moved by (dx, dy) along the text frame's X and Y.
    static Vector3d BoxPoint(const quil::ITemporaryDimension* dimension, double dx, double dy)
    {
        // Offsets are in model units, not pixels. The box centre lies 120 above the frame's origin
        // and the box reaches 60 to either side of it, so dy = -120 lands on the origin, outside
        // the box.
        const zorv::Coordinate3d frame = dimension->GetTextCoordinate();
        return frame.GetOrigin() + frame.GetY() * kCharHeight + frame.GetX() * dx + frame.GetY() * dy;
    }

    bool Click(const Vector3d& point)
    {
        // Starts as false, so a true result was set by the manager. Tests that ask whether the
        // flag was left alone call MouseClick themselves.
        bool clicked = false;
        m_opManager->MouseClick(m_view, point, clicked);
        return clicked;
    }

    // One entry per opening, in order of time: a click opens on one id, a digit key on the ids of
    // the displayed dimensions.
    std::vector<std::vector<zorv::ElementId>> OpenedOn() const
    {
        std::vector<std::vector<zorv::ElementId>> opened;
        for (const auto& call : Editor()->GetBeginEditCalls())
        {
            opened.push_back(call.dimensionIds);
        }
        return opened;
    }
};

using ManagerKeyTest = ManagerClickTest;
using ManagerTypedInputTest = ManagerTest;
using ManagerUiViewEventTest = ManagerTest;

TEST_F(ManagerClickTest, AClickInsideATextBoxOpensTheEditorOnThatDimension)
{
    quil::ITemporaryDimension* dimension = AddDimension(1500.0, 1000.0);
    EXPECT_TRUE(Click(BoxPoint(dimension, 0.0, 0.0)));
    ASSERT_EQ(1u, Editor()->GetBeginEditCalls().size());
    EXPECT_EQ((std::vector<zorv::ElementId>{dimension->GetElementId()}),
              Editor()->GetBeginEditCalls()[0].dimensionIds);
    EXPECT_EQ(L"", Editor()->GetBeginEditCalls()[0].initialText);
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

// Width is characters x 12 / 2 pixels: four characters give 24 pixels or 240 units, five give 30
// pixels or 300 units. The height of 12 pixels is 120 units, 60 to either side of the centre. The
// points lie 5 units inside or outside an edge, so a small change in the formula turns a row over.
TEST_F(ManagerClickTest, TheBoxIsAsWideAsHalfTheCharactersOfTheValue)
{
    struct Case
    {
        double value;
        double dx;
        double dy;
        bool hit;
    };
    // "1500": 24 x 12 pixels, a half-width of 120 units; "15000": 30 pixels, a half-width of 150.
    const Case cases[] = {
        {1500.0, 115.0, 0.0, true},   {1500.0, -115.0, 0.0, true},  {1500.0, 125.0, 0.0, false},
        {1500.0, -125.0, 0.0, false}, {1500.0, 0.0, 55.0, true},    {1500.0, 0.0, -55.0, true},
        {1500.0, 0.0, 65.0, false},   {1500.0, 0.0, -65.0, false},  {1500.0, 0.0, -kCharHeight, false},
        {15000.0, 145.0, 0.0, true},  {15000.0, 155.0, 0.0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.value << " at " << c.dx << ", " << c.dy);
        // Each row adds its dimension at the same height, and a box left from an earlier row would
        // be tested first. SetUp is this class's own, so the proxy is bound again too.
        TearDown();
        SetUp();
        quil::ITemporaryDimension* dimension = AddDimension(c.value, 1000.0);
        EXPECT_EQ(c.hit, Click(BoxPoint(dimension, c.dx, c.dy)));
        EXPECT_EQ(c.hit ? 1u : 0u, Editor()->GetBeginEditCalls().size());
    }
}

TEST_F(ManagerClickTest, OfTwoOverlappingBoxesTheFirstListedWins)
{
    quil::ITemporaryDimension* first = AddDimension(1500.0, 1000.0);
    quil::ITemporaryDimension* second = AddDimension(1500.0, 1000.0);
    // Both boxes coincide, so the point aimed at the second one lies in the first as well, and the
    // search ends there.
    EXPECT_TRUE(Click(BoxPoint(second, 0.0, 0.0)));
    EXPECT_EQ((std::vector<std::vector<zorv::ElementId>>{{first->GetElementId()}}), OpenedOn());
}

TEST_F(ManagerClickTest, TheDimensionsOfAGridCannotBeClickedOpen)
{
    quil::ITemporaryDimension* gridDimension = AddDimension(1500.0, 1000.0);
    // The driven element decides: once it is a grid, a click in the middle of the box no longer
    // counts.
    gridDimension->SetDrivenElementId(m_gridA->GetElementId());
    quil::ITemporaryDimension* other = AddDimension(1500.0, 3000.0);

    EXPECT_FALSE(Click(BoxPoint(gridDimension, 0.0, 0.0)));
    EXPECT_TRUE(OpenedOn().empty());
    EXPECT_TRUE(Click(BoxPoint(other, 0.0, 0.0)));
    // The limit applies to clicks alone. The digit key opens the editor on both dimensions, the
    // grid's included, in list order.
    EXPECT_TRUE(m_opManager->ProcessKeyEvent(m_view, 0x34));
    EXPECT_EQ((std::vector<std::vector<zorv::ElementId>>{
                  {other->GetElementId()}, {gridDimension->GetElementId(), other->GetElementId()}}),
              OpenedOn());
}

TEST_F(ManagerClickTest, AClickWithNothingDisplayedDeletesTheListedDimensions)
{
    quil::ITemporaryDimension* first = AddDimension(1500.0, 1000.0);
    quil::ITemporaryDimension* second = AddDimension(2500.0, 3000.0);
    // Copied before the click, because the click deletes the dimensions and the pointers may not
    // be used after it.
    const zorv::ElementId ids[] = {first->GetElementId(), second->GetElementId()};
    // Invalid dimensions stay listed but are not displayed; with both invalid, the click has
    // nothing left to test.
    first->SetValid(false);
    second->SetValid(false);

    // Starts as true, so the false below shows that the manager wrote the flag.
    bool clicked = true;
    // The first dimension spans x = 1000 to 2500 at y = 1000, so this point is over its middle,
    // one character height up. It would be a likely hit if the dimension were displayed.
    m_opManager->MouseClick(m_view, Vector3d(1750.0, 1120.0, 0.0), clicked);
    EXPECT_FALSE(clicked);
    for (const zorv::ElementId& id : ids)
    {
        EXPECT_EQ(nullptr, m_scene->GetDocument()->GetElement(id));
    }
    EXPECT_TRUE(Dimensions().empty());
    EXPECT_TRUE(ListedIds().empty());
    // The drive object itself survives, emptied: no listed dimensions and an element type of -1.
    EXPECT_EQ(-1, DriveObjectBase()->m_elementType);
    EXPECT_TRUE(OpenedOn().empty());
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

TEST_F(ManagerClickTest, TheFlagIsLeftAloneOnTheWarnedExits)
{
    quil::ITemporaryDimension* dimension = AddDimension(1500.0, 1000.0);

    // Both starting values are needed: with one alone, a flag that was written with that same
    // value would look untouched.
    for (bool initial : {true, false})
    {
        zorv::DebugMessageMgr::ClearWarnings();
        bool clicked = initial;
        m_opManager->MouseClick(nullptr, BoxPoint(dimension, 0.0, 0.0), clicked);
        EXPECT_EQ(initial, clicked);
        EXPECT_EQ(1, Warned(L"pCurrentView为空"));

        // The click on the corner of the box, where the line to that corner has no length.
        const zorv::Coordinate3d frame = dimension->GetTextCoordinate();
        // Half the width of 240 and half the height of 120 put the point 120 to the right of the
        // centre and 60 above it, exactly on a corner.
        const Vector3d corner = (frame.GetOrigin() + frame.GetY() * kCharHeight) +
                                frame.GetX() * (240.0 / 2.0) + frame.GetY() * (kCharHeight / 2.0);
        m_opManager->MouseClick(m_view, corner, clicked);
        EXPECT_EQ(initial, clicked);
        EXPECT_EQ(1, Warned(L"opClikPtToBoxPt1Curve为空"));

        // Without a work plane the click stops before any box is hit, even though the point is a
        // box centre. It is switched back on below because the second pass needs it for the corner
        // case.
        m_scene->SetWorkPlaneAvailable(m_view, false);
        m_opManager->MouseClick(m_view, BoxPoint(dimension, 0.0, 0.0), clicked);
        EXPECT_EQ(initial, clicked);
        EXPECT_EQ(1, Warned(L"opWorkPlane为空"));
        m_scene->SetWorkPlaneAvailable(m_view, true);
    }
    EXPECT_TRUE(OpenedOn().empty());
}

TEST_F(ManagerClickTest, TheFlagTurnsFalseWithoutEditorDriveObjectOrHit)
{
    AddDimension(1500.0, 1000.0);
    bool clicked = true;
    m_opManager->MouseClick(m_view, Vector3d(-2000.0, -2000.0, 0.0), clicked);
    EXPECT_FALSE(clicked);

    // Created but never given a view or a drive object. It is not hooked to the host either, so it
    // is reached just by this direct call.
    zorv::OwnerPtr<quil::ITemporaryDimensionManager> unbound = quil::ITemporaryDimensionManager::Create();
    clicked = true;
    unbound->MouseClick(m_view, Vector3d::Zero, clicked);
    EXPECT_FALSE(clicked);
    // A miss and an unbound manager are ordinary outcomes: the flag is answered with false and
    // nothing is reported.
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

TEST_F(ManagerClickTest, WithTheBoxDebugSwitchEveryTestedBoxLeavesFourModelLines)
{
    // Listed first, so its box is tested and missed before the one that is hit; both then leave
    // lines.
    quil::ITemporaryDimension* missed = AddDimension(1500.0, 1000.0);
    quil::ITemporaryDimension* hit = AddDimension(1500.0, 3000.0);
    (void)missed;
    ASSERT_TRUE(zorv::DebugMode::SetOn(L"ModelLineForDimension", true));
    // Drops what the setup has requested, so the count below covers this click alone.
    zorv::TranslatorManager::Get()->ClearRequests();

    EXPECT_TRUE(Click(BoxPoint(hit, 0.0, 0.0)));
    // Two tested boxes with four sides each make eight lines.
    EXPECT_EQ(8u, m_scene->GetElementsOfCategory(zorv::BuiltInCategoryUniIdentities::BICU_MODEL_LINE).size());
    int transactions = 0;
    for (const zorv::TranslatorManager::Request& request : zorv::TranslatorManager::Get()->GetRequests())
    {
        if (request.context == L"QuilTemporaryDimensionInteraction" && request.text == L"测试")
        {
            ++transactions;
        }
    }
    // Eight again, one transaction per line and not one per box.
    EXPECT_EQ(8, transactions);
    // The switch is not part of the fixture. Left on, it would add model lines to the clicks of
    // later tests.
    zorv::DebugMode::SetOn(L"ModelLineForDimension", false);
}

TEST_F(ManagerKeyTest, DigitKeysOpenTheEditorOnAllDisplayedDimensions)
{
    quil::ITemporaryDimension* first = AddDimension(1500.0, 1000.0);
    quil::ITemporaryDimension* hidden = AddDimension(2000.0, 2000.0);
    quil::ITemporaryDimension* last = AddDimension(2500.0, 3000.0);
    // Still listed, but left out of the ids handed to the editor; the other two keep their list
    // order.
    hidden->SetValid(false);
    const std::vector<zorv::ElementId> displayed{first->GetElementId(), last->GetElementId()};

    struct Case
    {
        int key;
        const wchar_t* text;
    };
    // Two runs of key codes give digits, 0x30 to 0x39 and 0x60 to 0x69, and the text is the
    // distance from the start of the run: 0x65 - 0x60 = 5. The rows take both ends and the middle
    // of each run.
    const Case handled[] = {{0x30, L"0"}, {0x35, L"5"}, {0x39, L"9"},
                            {0x60, L"0"}, {0x65, L"5"}, {0x69, L"9"}};
    for (const Case& c : handled)
    {
        // The editor may still be open from the row before; every digit opens it anew with its own
        // text.
        EXPECT_TRUE(m_opManager->ProcessKeyEvent(m_view, c.key)) << c.key;
        ASSERT_FALSE(Editor()->GetBeginEditCalls().empty());
        EXPECT_EQ(displayed, Editor()->GetBeginEditCalls().back().dimensionIds);
        EXPECT_EQ(c.text, Editor()->GetBeginEditCalls().back().initialText);
    }
    const std::size_t opened = Editor()->GetBeginEditCalls().size();
    // The first four codes are the direct neighbours of the two runs, so a bound that is off by
    // one shows up here.
    for (int key : {0x2F, 0x3A, 0x5F, 0x6A, 0x0D})
    {
        EXPECT_FALSE(m_opManager->ProcessKeyEvent(m_view, key)) << key;
    }
    EXPECT_EQ(opened, Editor()->GetBeginEditCalls().size());
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

TEST_F(ManagerKeyTest, ADigitWithNothingDisplayedIsHandledWithoutOpening)
{
    // The key counts as handled because it is a digit, whether or not there is something to edit.
    EXPECT_TRUE(m_opManager->ProcessKeyEvent(m_view, 0x35));
    EXPECT_TRUE(Editor()->GetBeginEditCalls().empty());
}

TEST_F(ManagerKeyTest, WithoutEditorOrDriveObjectKeysAreRefused)
{
    zorv::OwnerPtr<quil::ITemporaryDimensionManager> unbound = quil::ITemporaryDimensionManager::Create();
    // With no editor the key is refused before the drive object is looked at, hence no warning.
    EXPECT_FALSE(unbound->ProcessKeyEvent(m_view, 0x35));
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());

    // The editor outlives a cleared drive object.
    m_opManager->Clear();
    // Here the editor exists, so the check gets as far as the missing drive object and reports it.
    EXPECT_FALSE(m_opManager->ProcessKeyEvent(m_view, 0x35));
    EXPECT_EQ((std::vector<std::wstring>{L"m_opDriveObject为空"}),
              zorv::DebugMessageMgr::GetWarningMessages());

    // The closing event releases the editor as well: refused without a warning.
    zorv::DebugMessageMgr::ClearWarnings();
    Scene::FireUiViewEvent(m_view, 7);
    EXPECT_FALSE(m_opManager->ProcessKeyEvent(m_view, 0x35));
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

TEST_F(ManagerTypedInputTest, ASelectedElementIgnoresLiveTypingAndRecordsTheFinishedValue)
{
    RecordingClientHandler firstHandler;
    RecordingClientHandler secondHandler;
    m_opManager->AddDimensionEventHandler(&firstHandler);
    m_opManager->AddDimensionEventHandler(&secondHandler);
    Scene::Select({m_device});
    const std::vector<zorv::ElementId> listed = ListedIds();
    ASSERT_EQ(2u, listed.size());
    zorv::DebugMessageMgr::ClearWarnings();

    // Live typing needs a proxy to move. A selected element has none, so each change gives one
    // warning and the clients hear nothing.
    Editor()->RaiseValueChanged(listed[1], 1200.0);
    Editor()->RaiseValueChanged(listed[1], 1300.0);
    EXPECT_EQ(2, Warned(L"pProxyDriveObject为空"));
    EXPECT_TRUE(firstHandler.calls.empty());

    // A dimension that becomes invalid is still in the document while the clients are told.
    DriveObjectBase()->GetTemporaryDimension(listed[0])->SetValid(false);
    std::vector<std::size_t> dimensionsSeen;
    std::vector<int> refreshesSeen;
    // Takes its samples in the middle of the notification, to fix the order of telling, deleting
    // and refreshing.
    firstHandler.onCall = [&]()
    {
        dimensionsSeen.push_back(Dimensions().size());
        refreshesSeen.push_back(UpdateViewCount());
    };
    // Read just before the entry, so the difference afterwards belongs to it.
    const int refreshes = UpdateViewCount();
    Editor()->RaiseEnterFinished(listed[1], 1200.0);

    ASSERT_EQ(1u, firstHandler.calls.size());
    ASSERT_EQ(1u, secondHandler.calls.size());
    EXPECT_TRUE(firstHandler.calls[0].enterFinished);
    EXPECT_EQ(m_view, firstHandler.calls[0].view);
    EXPECT_EQ(m_opManager->GetDriveObject(), firstHandler.calls[0].driveObject);
    EXPECT_EQ(m_opManager->GetDriveObject(), secondHandler.calls[0].driveObject);
    auto* selected =
        zorv::Query<quil::ITemporaryDimensionSelectedDriveObject>(firstHandler.calls[0].driveObject);
    ASSERT_NE(nullptr, selected);
    // A finished value is stored in the selected drive object as id and value for the client to
    // read; it is stored before the clients are called.
    EXPECT_EQ(listed[1], selected->GetDimensionId());
    EXPECT_EQ(1200.0, selected->GetDimensionValue());

    // While the first client is told, both dimensions exist and no refresh has happened.
    // Afterwards the invalid one is deleted and the view is refreshed once, as the last two checks
    // show.
    EXPECT_EQ((std::vector<std::size_t>{2u}), dimensionsSeen);
    EXPECT_EQ((std::vector<int>{refreshes}), refreshesSeen);
    EXPECT_EQ(1u, Dimensions().size());
    EXPECT_EQ(refreshes + 1, UpdateViewCount());
}

TEST_F(ManagerTypedInputTest, AnUnknownDimensionIsNeitherToldNorRefreshed)
{
    RecordingClientHandler handler;
    m_opManager->AddDimensionEventHandler(&handler);
    Scene::Select({m_device});
    zorv::DebugMessageMgr::ClearWarnings();
    const int refreshes = UpdateViewCount();

    // The device is a real element of the document but not a listed dimension, so the entry ends
    // before clients or view are involved.
    Editor()->RaiseEnterFinished(m_device->GetElementId(), 1200.0);
    EXPECT_TRUE(handler.calls.empty());
    EXPECT_EQ(refreshes, UpdateViewCount());
    EXPECT_EQ(2u, Dimensions().size());
}

TEST_F(ManagerTypedInputTest, AMalformedValueIsWarnedAndIgnored)
{
    RecordingClientHandler handler;
    m_opManager->AddDimensionEventHandler(&handler);
    Scene::Select({m_device});
    zorv::DebugMessageMgr::ClearWarnings();

    // Both handled event types check the kind of value first, which gives the same warning twice.
    Editor()->RaiseMalformed(quil::ValueChanged);
    Editor()->RaiseMalformed(quil::EnterFinished);
    EXPECT_EQ((std::vector<std::wstring>{L"输入值类型无效", L"输入值类型无效"}),
              zorv::DebugMessageMgr::GetWarningMessages());

    // Event types other than 0 and 1 are not looked at.
    zorv::DebugMessageMgr::ClearWarnings();
    // The text would be an invalid value for types 0 and 1. No warning here shows that the type is
    // tested before the value is read.
    Editor()->Raise(2u, L"Other", zorv::Any(std::wstring(L"anything")));
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
    EXPECT_TRUE(handler.calls.empty());
    EXPECT_EQ(2u, Dimensions().size());

    // Called directly on the manager, to pass the null that the editor's raise helpers are not
    // used for.
    Manager()->OnTemporaryDimensionInputEvent(nullptr);
    EXPECT_EQ(1, Warned(L"pArguments为空"));
}

TEST_F(ManagerTypedInputTest, LiveTypingMovesAProxyOnlyWhileInputIsEnabled)
{
    RecordingClientHandler handler;
    m_opManager->AddDimensionEventHandler(&handler);
    ASSERT_TRUE(m_opManager->Init(m_view, quil::ITemporaryDimensionLinearProxyDriveObject::Create(
                                              zorv::BuiltInCategoryUniIdentities::BICU_PIPING_CURVE)));
    m_opManager->SetDriveObjectStatus(quil::SelectingFirstPoint);
    // Each point is placed in its own state: the line runs from (500, 500) to (3500, 500) and its
    // one dimension is 3000 long.
    m_opManager->ProcessMouseMove(m_view, Vector3d(500.0, 500.0, 0.0), nullptr, nullptr);
    m_opManager->SetDriveObjectStatus(quil::SelectingSecondPoint);
    m_opManager->ProcessMouseMove(m_view, Vector3d(3500.0, 500.0, 0.0), nullptr, nullptr);
    const std::vector<zorv::ElementId> listed = ListedIds();
    ASSERT_EQ(1u, listed.size());
    auto* proxy = zorv::Query<quil::ITemporaryDimensionProxyDriveObject>(m_opManager->GetDriveObject());
    ASSERT_NE(nullptr, proxy);
    zorv::DebugMessageMgr::ClearWarnings();

    // With input disabled the typed value is dropped without a warning, the end stays at x = 3500
    // and the client is not told.
    proxy->SetInputEnabled(false);
    Editor()->RaiseValueChanged(listed[0], 2000.0);
    EXPECT_TRUE(handler.calls.empty());
    EXPECT_NEAR(3500.0, proxy->GetReferencePoint(1).X, 1e-9);

    proxy->SetInputEnabled(true);
    Editor()->RaiseValueChanged(listed[0], 2000.0);
    ASSERT_EQ(1u, handler.calls.size());
    EXPECT_FALSE(handler.calls[0].enterFinished);
    // The first point holds and the length is laid off from it: 500 + 2000 = 2500.
    EXPECT_NEAR(2500.0, proxy->GetReferencePoint(1).X, 1e-9);
    ExpectValues({2000.0}, Values(1));
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

TEST_F(ManagerTypedInputTest, AClientThatSelectsAnotherElementEndsTheNotification)
{
    RecordingClientHandler selecting;
    RecordingClientHandler later;
    // Selecting inside the callback replaces the drive object that the running notification is
    // about.
    selecting.onCall = [this]() { Scene::Select({m_pipe}); };
    m_opManager->AddDimensionEventHandler(&selecting);
    m_opManager->AddDimensionEventHandler(&later);
    Scene::Select({m_device});
    const std::vector<zorv::ElementId> listed = ListedIds();
    ASSERT_EQ(2u, listed.size());
    zorv::DebugMessageMgr::ClearWarnings();

    Editor()->RaiseEnterFinished(listed[0], 1200.0);
    EXPECT_EQ(1u, selecting.calls.size());
    // The second client is skipped, because the drive object it would be told about has been
    // replaced.
    EXPECT_TRUE(later.calls.empty());
    // The dimensions are the pipe's, whose length is 4000 - 1000 = 3000; the rest of the
    // interrupted entry has not disturbed them.
    ExpectValues({3000.0, 4000.0}, Values());
    EXPECT_NE(nullptr, m_opManager->GetDriveObject());
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

TEST_F(ManagerTypedInputTest, AClientThatClearsTheManagerEndsTheNotification)
{
    RecordingClientHandler clearing;
    RecordingClientHandler later;
    // Unlike a new selection, this leaves no drive object at all, so the notification has to stop
    // without touching it again.
    clearing.onCall = [this]() { m_opManager->Clear(); };
    m_opManager->AddDimensionEventHandler(&clearing);
    m_opManager->AddDimensionEventHandler(&later);
    Scene::Select({m_device});
    const std::vector<zorv::ElementId> listed = ListedIds();
    ASSERT_EQ(2u, listed.size());

    Editor()->RaiseEnterFinished(listed[0], 1200.0);
    EXPECT_EQ(1u, clearing.calls.size());
    EXPECT_TRUE(later.calls.empty());
    EXPECT_TRUE(Dimensions().empty());
    // Nothing that runs after the callback brings a drive object or a dimension back.
    EXPECT_EQ(nullptr, m_opManager->GetDriveObject());
}

TEST_F(ManagerUiViewEventTest, DeactivationClosesTheEditorAndStopsTypedValues)
{
    RecordingClientHandler handler;
    m_opManager->AddDimensionEventHandler(&handler);
    Scene::Select({m_device});
    const std::vector<zorv::ElementId> listed = ListedIds();
    ASSERT_TRUE(m_opManager->ProcessKeyEvent(m_view, 0x31));
    // Kept for the steps after the event: deactivation ends the edit but does not release the
    // editor, so the pointer stays usable.
    testsupport::RecordingTemporaryDimensionEditor* editor = Editor();
    ASSERT_TRUE(editor->IsEditing());

    Scene::FireUiViewEvent(m_view, 3);
    EXPECT_FALSE(editor->IsEditing());
    EXPECT_EQ(1, editor->GetEndEditCount());
    // With the manager's handler removed, a value raised from now on reaches nobody, which the
    // next step tries out.
    EXPECT_EQ(0u, editor->GetInputHandlerCount());

    editor->RaiseEnterFinished(listed[0], 1200.0);
    EXPECT_TRUE(handler.calls.empty());
    // The dimensions outlast deactivation; it is closing the view that deletes them.
    EXPECT_EQ(2u, Dimensions().size());

    // A second deactivation removes an absent handler, which the source ignores.
    Scene::FireUiViewEvent(m_view, 3);
    // The end of editing is requested again although no edit is open, so this counts calls and not
    // sessions.
    EXPECT_EQ(2, editor->GetEndEditCount());
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

TEST_F(ManagerUiViewEventTest, ClosingForgetsTheViewReleasesTheEditorAndDeletesTheDimensions)
{
    Scene::Select({m_device});
    ASSERT_TRUE(m_opManager->ProcessKeyEvent(m_view, 0x31));
    // A start of -1 tells an editor that was never destroyed from one destroyed with no ended
    // edit, which gives 0.
    int endEditsAtRelease = -1;
    m_editorLog->SetOnEditorDestroyed([&endEditsAtRelease](testsupport::RecordingTemporaryDimensionEditor* e)
                                      { endEditsAtRelease = e->GetEndEditCount(); });
    const int refreshes = UpdateViewCount();

    Scene::FireUiViewEvent(m_view, 7);
    // The callback must not outlive the local it writes to.
    m_editorLog->SetOnEditorDestroyed(nullptr);
    // On closing, the open editor is released without being told to end the edit, in contrast to
    // deactivation.
    EXPECT_EQ(0, endEditsAtRelease);
    EXPECT_EQ(nullptr, m_editorLog->GetLastEditor());
    EXPECT_TRUE(Dimensions().empty());
    EXPECT_EQ(nullptr, m_opManager->GetDriveObject());
    // The dimensions are deleted without a refresh, as the view is going away.
    EXPECT_EQ(refreshes, UpdateViewCount());

    bool clicked = true;
    m_opManager->MouseClick(m_view, Vector3d::Zero, clicked);
    EXPECT_FALSE(clicked);
    EXPECT_FALSE(m_opManager->ProcessKeyEvent(m_view, 0x31));
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());

    // Binding the view again makes a new editor.
    Scene::Select({m_device});
    EXPECT_EQ(2u, Dimensions().size());
    EXPECT_NE(nullptr, m_editorLog->GetLastEditor());
}

TEST_F(ManagerUiViewEventTest, AViewClosedWhileTheEditorIsOpenLeavesAWorkingManager)
{
    Scene::Select({m_device});
    ASSERT_TRUE(m_opManager->ProcessKeyEvent(m_view, 0x31));
    m_scene->CloseView(m_view);
    // The view is gone, so the fixture's pointer to it must not be used again.
    m_view = nullptr;
    EXPECT_TRUE(Dimensions().empty());
    EXPECT_EQ(nullptr, m_opManager->GetDriveObject());

    zorv::IUiView* reopened = m_scene->AddPlanView();
    // Made current before the selection, so that the manager binds to the new view.
    m_scene->SetCurrentView(reopened);
    Scene::Select({m_device});
    EXPECT_EQ(2u, Dimensions().size());
    // One handler on the new view: the manager has subscribed to its camera, and has done so once.
    EXPECT_EQ(1u, CameraEvent(reopened)->HandlerCount());
}

TEST_F(ManagerUiViewEventTest, OtherEventsAndNullArgumentsChangeNothing)
{
    Scene::Select({m_device});
    // Leaves out 3 and 7, the two types that other tests use for deactivation and closing.
    for (int type : {0, 1, 2, 4, 8})
    {
        Scene::FireUiViewEvent(m_view, type);
    }
    EXPECT_EQ(2u, Dimensions().size());
    // The handler is still connected, so none of these events was taken for a deactivation.
    EXPECT_EQ(1u, Editor()->GetInputHandlerCount());
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());

    // Called on the concrete class to hand in null. Each handler warns once and returns, and the
    // dimensions stay.
    Manager()->OnUiViewEvent(nullptr);
    Manager()->OnPropertyPanelEvent(nullptr);
    EXPECT_EQ((std::vector<std::wstring>{L"pArgs为空", L"pArgs为空"}),
              zorv::DebugMessageMgr::GetWarningMessages());
    EXPECT_EQ(2u, Dimensions().size());
}

} // namespace
} // namespace managertest
