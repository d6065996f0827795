/*
 * Turns a picked graphics node into the two things a grip drag needs: a reference that a dimension
 * can hold, and a plain curve that can be tested for direction and position. Curve nodes give
 * their own curve, moved to where the node is placed. Face nodes give the line in which they meet
 * the work plane of the current view, so that path depends on an open model view. Both functions
 * report failure with an empty pointer.
 */
#include "driveobjects/QuilTemporaryDimensionInteractionInternalUtils.h"

#include "QuilTemporaryDimensionInteractionDebug.h"

#include "quil/TemporaryDimension.h"
#include "zorv/Geometry.h"
#include "zorv/Graphics.h"
#include "zorv/Math.h"
#include "zorv/ObjectModel.h"
#include "zorv/Ui.h"

#include <utility>

namespace quil
{

// The result is built from the picked node alone; originalRef just has to be present.
zorv::OwnerPtr<ITemporaryDimensionReference> TemporaryDimensionInteractionInternalUtils::ConvertReference(
    zorv::IDocument* pDoc, const ITemporaryDimensionReference* originalRef,
    const zorv::IGraphicsNodeReference* pickNodeReference)
{
    if (pDoc == nullptr)
    {
        QUIL_WARN(L"pDoc为空");
        return zorv::OwnerPtr<ITemporaryDimensionReference>();
    }
    if (originalRef == nullptr)
    {
        QUIL_WARN(L"originalRef为空");
        return zorv::OwnerPtr<ITemporaryDimensionReference>();
    }
    if (pickNodeReference == nullptr)
    {
        QUIL_WARN(L"pickNodeReference为空");
        return zorv::OwnerPtr<ITemporaryDimensionReference>();
    }
    const zorv::IGraphicsNode* pGraphicsNode = pickNodeReference->GetGraphicsNode();
    if (pGraphicsNode == nullptr)
    {
        QUIL_WARN(L"pGraphicsNode为空");
        return zorv::OwnerPtr<ITemporaryDimensionReference>();
    }
    const int nodeType = pGraphicsNode->GetNodeType();
    // A node of another type is refused without a warning here; UpdateTemporaryDimensionGripPoint
    // warns when it gets the empty result.
    if (nodeType != zorv::IGraphicsNode::CurveNodeType && nodeType != zorv::IGraphicsNode::BRepFaceNodeType)
    {
        return zorv::OwnerPtr<ITemporaryDimensionReference>();
    }
    // The new reference receives its own clone, so the pick reference stays with the caller and
    // need not outlive the call.
    return ITemporaryDimensionGraphicsNodeReference::Create(pickNodeReference->Clone());
}

// Finds the placed node, then takes one of two routes, curve or face, which both end in
// opGCurve3d; the geometry of that is cloned for the caller.
zorv::OwnerPtr<zorv::ICurve3d> TemporaryDimensionInteractionInternalUtils::GetCurve3dByGNodeReference(
    zorv::IDocument* pDoc, const zorv::IGraphicsNodeReference* pickNodeReference)
{
    if (pDoc == nullptr)
    {
        QUIL_WARN(L"pDoc为空");
        return zorv::OwnerPtr<zorv::ICurve3d>();
    }
    if (pickNodeReference == nullptr)
    {
        QUIL_WARN(L"pickNodeReference为空");
        return zorv::OwnerPtr<zorv::ICurve3d>();
    }

    // The node, or the one its placement record names, with the record's transform.
    const zorv::IGraphicsNode* pickNode = pickNodeReference->GetGraphicsNode();
    zorv::GraphicsNodeAndTransform nodeAndTransform = pickNodeReference->GetNodeAndTransform();
    zorv::OwnerPtr<zorv::Matrix4d> opTransform;
    // Node and transform are replaced together. If the record names no node, opTransform stays
    // empty and the curve of the referenced node is used without being moved.
    if (const zorv::IGraphicsNode* pRecordNode = nodeAndTransform.m_wpGraphicsNode.Get())
    {
        pickNode = pRecordNode;
        opTransform = std::move(nodeAndTransform.m_opTransform);
    }
    if (pickNode == nullptr)
    {
        QUIL_WARN(L"pickNode为空");
        return zorv::OwnerPtr<zorv::ICurve3d>();
    }

    zorv::OwnerPtr<zorv::IGraphicsCurve3d> opGCurve3d;
    if (zorv::Query<const zorv::IGraphicsCurve3d>(pickNode) != nullptr)
    {
        // Works on a clone, because the transform below would otherwise alter the picked node
        // itself.
        opGCurve3d = zorv::DynamicCastOwnerPtr<zorv::IGraphicsCurve3d>(pickNode->Clone());
        if (!opGCurve3d)
        {
            QUIL_WARN(L"opGCurve3d为空");
            return zorv::OwnerPtr<zorv::ICurve3d>();
        }
        if (opTransform)
        {
            opGCurve3d->Transform(*opTransform);
        }
    }
    else if (zorv::Query<const zorv::IGraphicsBRepFace>(pickNode) != nullptr)
    {
        // A face picked in a plan view stands for the line where it cuts the work plane.
        zorv::IUiDocumentViewManager* pUiDocumentViewManager = zorv::IUiDocumentViewManager::Get();
        // The view is the one current in the user interface, not one chosen by the caller, so a
        // face gives no curve when no view is open.
        zorv::IUiView* pUiView =
            pUiDocumentViewManager ? pUiDocumentViewManager->GetCurrentUiView() : nullptr;
        if (pUiView == nullptr)
        {
            QUIL_WARN(L"空指针pUiView");
            return zorv::OwnerPtr<zorv::ICurve3d>();
        }
        zorv::IModelView* pModelView = pUiView->GetModelView();
        if (pModelView == nullptr)
        {
            QUIL_WARN(L"空指针pModelView");
            return zorv::OwnerPtr<zorv::ICurve3d>();
        }
        zorv::OwnerPtr<zorv::IPlane> opWorkPlane = pModelView->GetWorkPlane();
        if (!opWorkPlane)
        {
            QUIL_WARN(L"opWorkPlane为空");
            return zorv::OwnerPtr<zorv::ICurve3d>();
        }
        zorv::OwnerPtr<zorv::IGraphicsPlane> gWorkPlane = zorv::IGraphicsPlane::CreateByDirections(
            opWorkPlane->GetOrigin(), opWorkPlane->GetDirectionU(), opWorkPlane->GetDirectionV());
        if (!gWorkPlane)
        {
            QUIL_WARN(L"gWorkPlane为空");
            return zorv::OwnerPtr<zorv::ICurve3d>();
        }

        zorv::GraphicsNodeAndTransform graphicsNodeAndTransform;
        // The placement is asked for again, this time for the model view. The face route uses this
        // transform and not opTransform, and it requires one to be present.
        QuilTemporaryDimensionCommonUtils::GetGraphicsNodeAndTransform(pModelView, pickNodeReference,
                                                                       graphicsNodeAndTransform);
        if (!graphicsNodeAndTransform.m_wpGraphicsNode.IsValid() || !graphicsNodeAndTransform.m_opTransform)
        {
            QUIL_WARN(L"m_wpGraphicsNode为空");
            return zorv::OwnerPtr<zorv::ICurve3d>();
        }
        const zorv::IGraphicsNode* pGNode = graphicsNodeAndTransform.m_wpGraphicsNode.Get();
        if (pGNode == nullptr)
        {
            QUIL_WARN(L"pGNode为空");
            return zorv::OwnerPtr<zorv::ICurve3d>();
        }

        // The face where it is placed: it must stand square to the work plane, and that is the face cut.
        const zorv::IGraphicsBRepFace* pGraphicsFace = zorv::Query<const zorv::IGraphicsBRepFace>(pGNode);
        // A copy of the face is taken, so placing it below leaves the displayed face alone.
        zorv::OwnerPtr<zorv::IFace> opFace = pGraphicsFace ? pGraphicsFace->GetFaceCopy() : nullptr;
        if (!opFace)
        {
            return zorv::OwnerPtr<zorv::ICurve3d>();
        }
        // Must come before the normal is tested and the face is projected, since both compare it
        // with a work plane that is not in the node's local frame.
        opFace->Transform(*graphicsNodeAndTransform.m_opTransform);
        // With a work plane normal of (0,0,1), an upright face with normal (1,0,0) passes, while a
        // level face with normal (0,0,1) is refused. A flat upright face is seen edge-on from the
        // plane's normal, so its projection is a line; a level one would cover an area.
        if (!zorv::Vector3dUtils::IsPerpendicular(opFace->GetNormal(), opWorkPlane->GetNormal(),
                                                  zorv::Constants::DOUBLE_EPS))
        {
            return zorv::OwnerPtr<zorv::ICurve3d>();
        }
        zorv::OwnerPtr<zorv::ICurve3d> opCutLine =
            zorv::AlgorithmProject::Project(gWorkPlane->GetGeometry(), opFace.get());
        if (!opCutLine)
        {
            return zorv::OwnerPtr<zorv::ICurve3d>();
        }
        // Wrapped as a graphics curve so that both routes share the ending below.
        opGCurve3d = zorv::IGraphicsCurve3d::Create(*opCutLine);
        if (!opGCurve3d)
        {
            QUIL_WARN(L"opGCurve3d为空");
            return zorv::OwnerPtr<zorv::ICurve3d>();
        }
    }
    else
    {
        QUIL_WARN(L"opGCurve3d为空");
        return zorv::OwnerPtr<zorv::ICurve3d>();
    }

    const zorv::ICurve3d* pCurve3d = opGCurve3d->GetGeometry();
    if (pCurve3d == nullptr)
    {
        QUIL_WARN(L"pCurve3d为空");
        return zorv::OwnerPtr<zorv::ICurve3d>();
    }
    // The geometry belongs to opGCurve3d, which is released on return, so the caller gets a clone.
    return pCurve3d->Clone();
}

} // namespace quil
