// Documents: element look-up, deletion, ids, model views as elements, runtime ids, states and events.

#include "MemoryElement.h"
#include "PlatformModelTestSupport.h"

#include "zorv/Model.h"

#include <memory>

namespace
{

using platform::testing::Scene;
using platform_model_test::WorldTest;

// Holds a fresh scene for each test. Tests that need more than the IDocument interface offers,
// such as adding their own element class or clearing refusals, go through Document().
class DocumentTest : public WorldTest
{
protected:
    platform::memory::MemoryDocument* Document() const
    {
        // The cast gives null if the scene's document is of another class. The tests rely on it
        // being a MemoryDocument and use the result directly.
        return dynamic_cast<platform::memory::MemoryDocument*>(scene.GetDocument());
    }

    Scene scene;
};

// Records whether the element could still be found in its document when it was told of its deletion.
class ProbeElement final : public platform::memory::MemoryElement
{
public:
    // The flag belongs to the caller and is only pointed to, so it has to outlive the element.
    ProbeElement(platform::memory::MemoryDocument* document, const zorv::ElementId& id,
                 bool* foundWhileDeleting)
        : MemoryElement(document, id, zorv::BuiltInCategoryUniIdentities::BICU_GENERIC_MODEL),
          m_foundWhileDeleting(foundWhileDeleting)
    {
    }
    // Compares with this and not just with null, so the flag becomes true only if the document
    // still finds this very element under its id.
    void OnDeleting() override { *m_foundWhileDeleting = GetDocument()->GetElement(GetElementId()) == this; }

private:
    bool* m_foundWhileDeleting;
};

// Keeps the last event and counts the calls, so a test can tell "not called again" from "called
// again with the same values". The type starts at -1, which none of the events fired below uses.
class RecordingDocumentHandler final : public zorv::IDocumentEventHandler
{
public:
    void OnDocumentEvent(zorv::IDocumentEventArgs* args) override
    {
        document = args->GetDocument();
        type = args->GetType();
        ++calls;
    }
    zorv::IDocument* document = nullptr;
    int type = -1;
    int calls = 0;
};

TEST_F(DocumentTest, GetElementGivesNullForInvalidAndUnknownIds)
{
    zorv::IElement* grid = scene.AddGrid(zorv::Vector3d(0, 0, 0), zorv::Vector3d(1000, 0, 0));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(scene.GetDocument()->GetElement(grid->GetElementId()), grid);
    EXPECT_EQ(scene.GetDocument()->GetElement(zorv::ElementId::InvalidID), nullptr);
    EXPECT_EQ(scene.GetDocument()->GetElement(zorv::ElementId()), nullptr);
    // An id well past the only grid in the scene, to separate a valid but unknown id from the
    // invalid ones above.
    EXPECT_EQ(scene.GetDocument()->GetElement(zorv::ElementId(grid->GetElementId().AsInt64() + 100)),
              nullptr);
}

TEST_F(DocumentTest, DeleteElementTellsTheElementFirstThenDestroysIt)
{
    // Starts as false, so a deletion that never calls OnDeleting fails the test just like one that
    // calls it too late.
    bool foundWhileDeleting = false;
    platform::memory::MemoryDocument* document = Document();
    // The document takes ownership, and probe is only a plain pointer to the element. It dangles
    // after the deletion, which is why the id and a weak reference are taken first.
    ProbeElement* probe = document->AddElement(
        std::make_unique<ProbeElement>(document, document->NextElementId(), &foundWhileDeleting));
    const zorv::ElementId id = probe->GetElementId();
    zorv::WeakPtr<zorv::IElement> weak(probe);

    std::wstring message;
    EXPECT_TRUE(document->DeleteElement(id, &message));
    EXPECT_TRUE(foundWhileDeleting);
    EXPECT_FALSE(weak.IsValid());
    EXPECT_EQ(document->GetElement(id), nullptr);
    // The second attempt finds nothing under the id and fails with a text, so deleting twice is an
    // ordinary failure and does no harm.
    EXPECT_FALSE(document->DeleteElement(id, &message));
    EXPECT_FALSE(message.empty());
}

TEST_F(DocumentTest, RefusedDeletionKeepsTheElementAndGivesTheText)
{
    zorv::IElement* first = scene.AddPointFamily(zorv::Vector3d(0, 0, 0), zorv::Vector3d::UnitX);
    zorv::IElement* second = scene.AddPointFamily(zorv::Vector3d(10, 0, 0), zorv::Vector3d::UnitX);
    // The refusal holds for this one id: the second element can still be deleted further down.
    scene.RefuseDeletion(first->GetElementId(), L"locked");

    std::wstring message;
    EXPECT_FALSE(scene.GetDocument()->DeleteElement(first->GetElementId(), &message));
    EXPECT_EQ(message, L"locked");
    EXPECT_EQ(scene.GetDocument()->GetElement(first->GetElementId()), first);
    EXPECT_TRUE(scene.DeleteElement(second->GetElementId()));

    // InvalidID refuses every id.
    zorv::IElement* third = scene.AddPointFamily(zorv::Vector3d(20, 0, 0), zorv::Vector3d::UnitX);
    scene.RefuseDeletion(zorv::ElementId::InvalidID, L"read only");
    EXPECT_FALSE(scene.GetDocument()->DeleteElement(third->GetElementId(), &message));
    EXPECT_EQ(message, L"read only");
    // Lifts the refusal for all ids as well, after which the same element that was just refused
    // can be deleted.
    Document()->ClearRefusals();
    EXPECT_TRUE(scene.DeleteElement(third->GetElementId()));
}

TEST_F(DocumentTest, IdsAreNeverReusedUnlessForced)
{
    zorv::IElement* first = scene.AddPointFamily(zorv::Vector3d(0, 0, 0), zorv::Vector3d::UnitX);
    const zorv::ElementId firstId = first->GetElementId();
    zorv::IElement* second = scene.AddPointFamily(zorv::Vector3d(10, 0, 0), zorv::Vector3d::UnitX);
    const zorv::ElementId secondId = second->GetElementId();
    // Deletes the newest element on purpose. A document that took the highest living id plus one
    // would hand out secondId again, and the check below would fail.
    ASSERT_TRUE(scene.DeleteElement(secondId));

    zorv::IElement* third = scene.AddPointFamily(zorv::Vector3d(20, 0, 0), zorv::Vector3d::UnitX);
    EXPECT_GT(third->GetElementId().AsInt64(), secondId.AsInt64());
    // Earlier elements stay where they were.
    EXPECT_EQ(scene.GetDocument()->GetElement(firstId), first);

    // Forces an id lower than that of the third element, so the look-up must also work when ids
    // are not added in ascending order.
    scene.SetNextElementId(secondId);
    zorv::IElement* reused = scene.AddWall(zorv::Vector3d(0, 0, 0), zorv::Vector3d(100, 0, 0), 10.0);
    EXPECT_EQ(reused->GetElementId(), secondId);
    EXPECT_EQ(scene.GetDocument()->GetElement(secondId), reused);
    // Back to fresh ids afterwards.
    zorv::IElement* fourth = scene.AddPointFamily(zorv::Vector3d(30, 0, 0), zorv::Vector3d::UnitX);
    // The forced id must not reset the count: carrying on from secondId could run into the id the
    // third element already has.
    EXPECT_GT(fourth->GetElementId().AsInt64(), third->GetElementId().AsInt64());
}

TEST_F(DocumentTest, ModelViewsAreElementsOfTheirDocument)
{
    zorv::IUiView* view = scene.AddPlanView();
    zorv::IModelView* modelView = Scene::GetModelView(view);
    ASSERT_NE(modelView, nullptr);
    // Taken while the view is open, because modelView must not be used once the view has been
    // closed.
    const zorv::ElementId id = modelView->GetElementId();

    zorv::IElement* element = scene.GetDocument()->GetElement(id);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetElementId(), id);
    // Query and dynamic_cast have to lead to the same object, so code may use either way from the
    // element to its model view.
    EXPECT_EQ(zorv::Query<zorv::IModelView>(element), modelView);
    EXPECT_EQ(dynamic_cast<zorv::IModelView*>(element), modelView);
    EXPECT_EQ(modelView->GetDocument(), scene.GetDocument());
    EXPECT_EQ(element->GetBasicInformation()->GetCategoryUid(),
              zorv::BuiltInCategoryUniIdentities::BICU_MODEL_VIEW);
    EXPECT_EQ(zorv::Query<zorv::IModelView>(scene.AddGrid(zorv::Vector3d(0, 0, 0), zorv::Vector3d(1, 0, 0))),
              nullptr);

    // Closing the UI view also removes its model view from the document, so the id no longer finds
    // anything.
    scene.CloseView(view);
    EXPECT_EQ(scene.GetDocument()->GetElement(id), nullptr);

    // A model view deleted from the document under its UI view leaves that view without one.
    zorv::IUiView* other = scene.AddPlanView();
    const zorv::ElementId otherId = Scene::GetModelView(other)->GetElementId();
    // The opposite direction: the element goes first and the UI view survives it. It must then
    // answer null instead of the destroyed model view, and it can still be closed normally.
    ASSERT_TRUE(scene.DeleteElement(otherId));
    EXPECT_EQ(scene.GetDocument()->GetElement(otherId), nullptr);
    EXPECT_EQ(other->GetModelView(), nullptr);
    EXPECT_EQ(Scene::GetModelView(other), nullptr);
    scene.CloseView(other);
}

TEST_F(DocumentTest, DocumentsHaveUniqueRuntimeIdsAndNormalStates)
{
    zorv::IDocumentManager* manager = zorv::IDocumentManager::Get();
    ASSERT_NE(manager, nullptr);
    const int runtimeId = scene.GetDocument()->GetRuntimeId();
    EXPECT_GE(runtimeId, 0);
    EXPECT_EQ(manager->GetDocumentByRuntimeId(runtimeId), scene.GetDocument());

    int otherRuntimeId = 0;
    {
        // The inner scope destroys this document before the checks that follow, so they show that
        // its runtime id no longer resolves.
        Scene other;
        otherRuntimeId = other.GetDocument()->GetRuntimeId();
        EXPECT_NE(otherRuntimeId, runtimeId);
        EXPECT_EQ(manager->GetDocumentByRuntimeId(otherRuntimeId), other.GetDocument());
    }
    EXPECT_EQ(manager->GetDocumentByRuntimeId(otherRuntimeId), nullptr);
    // Created after the other document is gone, the moment at which a freed id could be handed out
    // again. A stale runtime id must never lead to a newer document.
    Scene later;
    EXPECT_NE(later.GetDocument()->GetRuntimeId(), otherRuntimeId);

    zorv::IDocument* document = scene.GetDocument();
    EXPECT_FALSE(document->IsStateA());
    EXPECT_TRUE(document->IsStateB());
    EXPECT_FALSE(document->IsStateC());
    // Sets each state to the opposite of its default, so a setter that mixed up or dropped one of
    // the three would show.
    scene.SetDocumentStates(true, false, true);
    EXPECT_TRUE(document->IsStateA());
    EXPECT_FALSE(document->IsStateB());
    EXPECT_TRUE(document->IsStateC());
}

TEST_F(DocumentTest, DocumentEventsReachHandlersWhileTheyLive)
{
    zorv::IDocumentEvent* event = zorv::IDocumentManager::Get()->GetDocumentEvent();
    ASSERT_NE(event, nullptr);
    RecordingDocumentHandler handler;
    event->AddHandler(&handler);
    scene.FireDocumentEvent(4);
    EXPECT_EQ(handler.calls, 1);
    EXPECT_EQ(handler.document, scene.GetDocument());
    EXPECT_EQ(handler.type, 4);
    // The event fired next has a different type, but the count is what proves the removal: it has
    // to stay at 1.
    event->RemoveHandler(&handler);
    scene.FireDocumentEvent(2);
    EXPECT_EQ(handler.calls, 1);

    {
        // Goes out of scope without being removed, so the event must not keep a plain pointer to
        // it. Firing afterwards would otherwise call a destroyed object.
        RecordingDocumentHandler shortLived;
        event->AddHandler(&shortLived);
    }
    // The expired handler is skipped.
    scene.FireDocumentEvent(5);
    EXPECT_EQ(event->HandlerCount(), 0u);
}

} // namespace
