/*
 * Chooses the reference reporter for a category of elements. The strategy manager accepts a
 * replacement factory, so another module can supply reporters of its own without changes to the
 * code that asks for them.
 */
#pragma once

#include "ITemporaryDimensionReferenceReporter.h"
#include "QuilTemporaryDimensionInteractionExport.h"

#include "zorv/Identity.h"
#include "zorv/OwnerPtr.h"

namespace quil
{

class QUIL_TDI_EXPORT ITemporaryDimensionReferenceReporterFactory
{
public:
    static const char* ClassType();
    // A new factory on every call.
    static zorv::OwnerPtr<ITemporaryDimensionReferenceReporterFactory> Get();

    ITemporaryDimensionReferenceReporterFactory() = default;
    ITemporaryDimensionReferenceReporterFactory(const ITemporaryDimensionReferenceReporterFactory&) = default;
    ITemporaryDimensionReferenceReporterFactory(ITemporaryDimensionReferenceReporterFactory&&) = default;
    ITemporaryDimensionReferenceReporterFactory&
    operator=(const ITemporaryDimensionReferenceReporterFactory&) = default;
    ITemporaryDimensionReferenceReporterFactory&
    operator=(ITemporaryDimensionReferenceReporterFactory&&) = default;

    virtual const char* ObjectKind() const = 0;
    virtual void* QueryObject(const char* classType) const = 0;
    // The caller owns the reporter. Only the category is needed here; the element itself arrives
    // later in the IReferenceReportContext given to Report, so one reporter can be asked about
    // several elements.
    virtual zorv::OwnerPtr<ITemporaryDimensionReferenceReporter>
    CreateReferenceReporter(const zorv::UniIdentity& category) = 0;

protected:
    ~ITemporaryDimensionReferenceReporterFactory() = default;
};

} // namespace quil
