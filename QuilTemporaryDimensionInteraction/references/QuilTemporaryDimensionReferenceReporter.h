#pragma once

#include "ITemporaryDimensionReferenceReporter.h"
#include "ITemporaryDimensionReferenceReporterFactory.h"

#include "zorv/ObjectModel.h"

namespace quil
{

// The module's reporter: positioning references on an element, or the picked side faces of a linked
// architecture wall.
class TemporaryDimensionReferenceReporter final : public ITemporaryDimensionReferenceReporter
{
public:
    ZORV_DECLARE_CLASS_TYPE("TemporaryDimensionReferenceReporter")

    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;
    bool Report(const IReferenceReportContext& context,
                std::vector<zorv::OwnerPtr<ITemporaryDimensionReference>>& references) override;
};

// The module's factory: the same kind of reporter for every category.
class TemporaryDimensionReferenceReporterFactory final : public ITemporaryDimensionReferenceReporterFactory
{
public:
    ZORV_DECLARE_CLASS_TYPE("TemporaryDimensionReferenceReporterFactory")

    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;
    zorv::OwnerPtr<ITemporaryDimensionReferenceReporter>
    CreateReferenceReporter(const zorv::UniIdentity& category) override;
};

} // namespace quil
