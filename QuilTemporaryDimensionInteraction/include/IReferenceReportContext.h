#pragma once

#include "QuilTemporaryDimensionInteractionExport.h"

#include "zorv/Math.h"

#include <string>

namespace zorv
{
class IElement;
class IModelView;
} // namespace zorv

namespace quil
{

// What a reference reporter is asked with.
struct QUIL_TDI_EXPORT IReferenceReportContext
{
    IReferenceReportContext();
    IReferenceReportContext(const IReferenceReportContext& other);
    IReferenceReportContext(IReferenceReportContext&& other);
    IReferenceReportContext& operator=(const IReferenceReportContext& other);
    IReferenceReportContext& operator=(IReferenceReportContext&& other);
    ~IReferenceReportContext();

    // The element whose references are asked for (borrowed).
    const zorv::IElement* pElement;
    // The reference-type name of the asking strategy.
    std::wstring strategyName;
    // The model view in which the dimension is shown (borrowed).
    zorv::IModelView* pModelView;
    // The point the dimension starts from.
    zorv::Vector3d position;
    // The dimension direction.
    zorv::Vector3d direction;
};

} // namespace quil
