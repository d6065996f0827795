#pragma once

#include "quil/TemporaryDimension.h"
#include "zorv/Graphics.h"
#include "zorv/Identity.h"
#include "zorv/Model.h"
#include "zorv/Pick.h"

namespace quil
{

// What a dragged grip point of a temporary length dimension may be dropped onto: for the first end only the
// element it measures from, for the second end any model element; edges and faces square to the dimension.
class TemporaryDimensionGripPointPickFilter final : public zorv::IPickFilter
{
public:
    TemporaryDimensionGripPointPickFilter(zorv::IDocument* pDoc, const zorv::ElementId& gripPointId);
    ~TemporaryDimensionGripPointPickFilter() override;

    bool AllowElement(const zorv::ElementId& candidate) override;
    bool AllowGraphicsNode(const zorv::IGraphicsNodeReference& nodeReference) override;
    bool SetPickTargetOption(zorv::IPickTarget* target) override;

private:
    // Needs m_pDoc.
    const ITemporaryDimensionGripPoint* FindGripPoint() const;

    zorv::IDocument* m_pDoc;
    zorv::ElementId m_gripPointId;
};

} // namespace quil
