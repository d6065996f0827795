/*
 * Builds a one-view scene for each test and produces real temporary dimensions for an element, so
 * that a test can look them up and edit through them. BuildDimensions stores a drive object, a
 * selector and a creator in three vectors, and RebuildReferenceDimensions finds the set again by
 * its shared index. The free templates above the fixture only filter the list that a drive object
 * holds. Edit then passes one of those dimensions and a new value to the interaction utilities,
 * using the model view behind m_view.
 */
#pragma once
// A plan-view scene in which elements get their temporary dimensions as on a selection: a selected drive
// object, its reference selector over the view, and the creator of its element type.

#include "ITemporaryDimensionSelectedDriveObject.h"
#include "TemporaryDimensionInteractionUtils.h"
#include "driveobjects/QuilTemporaryDimensionCreator.h"
#include "driveobjects/QuilTemporaryDimensionDriveObjectBase.h"
#include "references/QuilTemporaryDimensionReferenceSelector.h"

#include "brask/Brask.h"
#include "platform/testing/Scene.h"
#include "quil/Models.h"
#include "quil/TemporaryDimension.h"
#include "zorv/DevService.h"
#include "zorv/Geometry.h"
#include "zorv/Math.h"
#include "zorv/Model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace interactiontest
{

using zorv::Vector3d;

constexpr double kEps = 1e-6;

// The distance is absolute and the bound inclusive: with the default eps, points 5e-7 apart match
// and points 2e-6 apart do not. Returning an AssertionResult lets EXPECT_TRUE(Near(...)) print
// both points on failure.
inline ::testing::AssertionResult Near(const Vector3d& actual, const Vector3d& expected, double eps = kEps)
{
    if (zorv::Vector3dUtils::Distance(actual, expected) <= eps)
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.X << ", " << actual.Y << ", " << actual.Z << ") where (" << expected.X << ", "
           << expected.Y << ", " << expected.Z << ") expected";
}

// The dimensions of one kind that a drive object lists, in list order.
template <class T> std::vector<T*> DimensionsOfKind(quil::TemporaryDimensionDriveObjectBase* drive)
{
    std::vector<T*> result;
    for (quil::ITemporaryDimension* dimension : drive->GetTemporaryDimensions())
    {
        // A null result from the query means another kind, so that entry is skipped. The pointers
        // collected are borrowed and must be fetched again after RebuildReferenceDimensions.
        if (T* typed = zorv::Query<T>(dimension))
        {
            result.push_back(typed);
        }
    }
    return result;
}

// Null when the drive object lists none of this kind, so callers check before use.
template <class T> T* FirstOfKind(quil::TemporaryDimensionDriveObjectBase* drive)
{
    const std::vector<T*> dimensions = DimensionsOfKind<T>(drive);
    return dimensions.empty() ? nullptr : dimensions.front();
}

// The length dimension whose target reference's normal is parallel to the axis.
inline quil::ITemporaryLengthDimension* LengthAlong(quil::TemporaryDimensionDriveObjectBase* drive,
                                                    const zorv::IModelView* view, const Vector3d& axis)
{
    // The first match in list order wins, and a length without a target reference is passed over.
    // The view is needed because the reference gives its coordinate per view; Z of that coordinate
    // serves as the normal.
    for (quil::ITemporaryLengthDimension* length : DimensionsOfKind<quil::ITemporaryLengthDimension>(drive))
    {
        const quil::ITemporaryDimensionReference* target = length->GetTargetReference();
        if (target && zorv::Vector3dUtils::IsParallel(target->GetCoordinate(view).GetZ(), axis))
        {
            return length;
        }
    }
    return nullptr;
}

class InteractionSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::testing::ResetWorld();
        m_scene = std::make_unique<platform::testing::Scene>();
        m_view = m_scene->AddPlanView();
        m_scene->SetCurrentView(m_view);
    }

    void TearDown() override
    {
        // Selectors and drive objects before their document.
        m_selectors.clear();
        // Members would otherwise be destroyed only after TearDown returns, which is too late: the
        // scene and the world are already reset by then.
        m_creators.clear();
        m_drives.clear();
        m_scene.reset();
        platform::testing::ResetWorld();
    }

    zorv::IDocument* Doc() const { return m_scene->GetDocument(); }
    zorv::IModelView* ModelView() const { return platform::testing::Scene::GetModelView(m_view); }

    // The element's own dimensions and then its reference dimensions, as a selection builds them.
    quil::TemporaryDimensionDriveObjectBase* BuildDimensions(zorv::IElement* element, bool own = true,
                                                             bool reference = true)
    {
        m_drives.push_back(quil::ITemporaryDimensionSelectedDriveObject::Create(element));
        // Ownership stays in m_drives; the returned pointer is borrowed and lasts until TearDown.
        // An empty owner also casts to null and takes the failure branch.
        auto* drive = dynamic_cast<quil::TemporaryDimensionDriveObjectBase*>(m_drives.back().get());
        if (!drive)
        {
            ADD_FAILURE() << "no drive object";
            return nullptr;
        }
        drive->SetDriveObjectStatus(quil::Selected);
        m_selectors.push_back(std::make_unique<quil::TemporaryDimensionReferenceSelector>(Doc(), drive));
        // Candidates are gathered for m_view before the creator receives this selector below.
        m_selectors.back()->UpdateCandidates(m_view);
        m_creators.push_back(quil::TemporaryDimensionCreatorFactory::Create(drive->m_elementType));
        quil::ITemporaryDimensionCreator* creator = m_creators.back().get();
        // The drive object is returned without dimensions here and the test is already marked
        // failed. The null creator stays in its vector, which keeps the indexes aligned and makes
        // a later rebuild return false.
        if (!creator)
        {
            ADD_FAILURE() << "no creator for element type " << drive->m_elementType;
            return drive;
        }
        if (own)
        {
            // EXPECT rather than ASSERT, since gtest's fatal assertions cannot be used in a
            // function that returns a value. A test therefore runs on after a failure here.
            EXPECT_TRUE(creator->CreateSelfDimension(m_view, m_selectors.back().get(), drive));
        }
        if (reference)
        {
            EXPECT_TRUE(creator->CreateReferenceDimension(m_view, m_selectors.back().get(), drive));
        }
        return drive;
    }

    // Rebuilds the reference dimensions of a drive object made by BuildDimensions, with a fresh selector.
    bool RebuildReferenceDimensions(quil::TemporaryDimensionDriveObjectBase* drive)
    {
        // Own dimensions are not created again below, so after a rebuild only reference dimensions
        // are to be expected.
        drive->ClearTemporaryDimensions();
        for (std::size_t i = 0; i < m_drives.size(); ++i)
        {
            // The vector holds interface pointers, so each is cast to the base type before
            // comparing it with drive.
            if (dynamic_cast<quil::TemporaryDimensionDriveObjectBase*>(m_drives[i].get()) == drive)
            {
                // The assignment destroys the previous selector, so no pointer to it may be kept
                // across a rebuild.
                m_selectors[i] = std::make_unique<quil::TemporaryDimensionReferenceSelector>(Doc(), drive);
                m_selectors[i]->UpdateCandidates(m_view);
                return m_creators[i] &&
                       m_creators[i]->CreateReferenceDimension(m_view, m_selectors[i].get(), drive);
            }
        }
        return false;
    }

    bool Edit(const quil::ITemporaryDimension* dimension, double value)
    {
        // The error text is dropped; a test sees only whether the edit succeeded.
        std::wstring error;
        return quil::TemporaryDimensionInteractionUtils::EditElementByTemporaryDimension(
            ModelView(), dimension, value, error);
    }

    std::unique_ptr<platform::testing::Scene> m_scene;
    zorv::IUiView* m_view = nullptr;
    std::vector<zorv::OwnerPtr<quil::ITemporaryDimensionSelectedDriveObject>> m_drives;
    std::vector<std::unique_ptr<quil::TemporaryDimensionReferenceSelector>> m_selectors;
    std::vector<zorv::OwnerPtr<quil::ITemporaryDimensionCreator>> m_creators;
};

} // namespace interactiontest
