#pragma once

#include "IReferenceReportContext.h"
#include "QuilTemporaryDimensionInteractionExport.h"

#include "quil/TemporaryDimension.h"
#include "zorv/OwnerPtr.h"

#include <vector>

namespace quil
{

// Reports the references that an element offers to a temporary dimension under one reference type.
class QUIL_TDI_EXPORT ITemporaryDimensionReferenceReporter
{
public:
    static const char* ClassType();

    ITemporaryDimensionReferenceReporter() = default;
    ITemporaryDimensionReferenceReporter(const ITemporaryDimensionReferenceReporter&) = default;
    ITemporaryDimensionReferenceReporter& operator=(const ITemporaryDimensionReferenceReporter&) = default;

    virtual const char* ObjectKind() const = 0;
    virtual void* QueryObject(const char* classType) const = 0;
    virtual ~ITemporaryDimensionReferenceReporter() = default;
    // Appends to references (never clears them); false when the element could not be reported.
    virtual bool Report(const IReferenceReportContext& context,
                        std::vector<zorv::OwnerPtr<ITemporaryDimensionReference>>& references) = 0;
};

} // namespace quil
