#pragma once

#include "ITemporaryDimensionReferenceReporter.h"
#include "ITemporaryDimensionReferenceReporterFactory.h"

#include "zorv/Math.h"
#include "zorv/ObjectModel.h"

#include <cstddef>

namespace quil
{

// A frame computed while reporting, for the reference at the same place; unknown where none was computed.
struct ReportedFrame
{
    bool known = false;
    zorv::Coordinate3d frame;
};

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

    // Report, also giving the frames it computed (one entry per reference appended).
    bool ReportWithFrames(const IReferenceReportContext& context,
                          std::vector<zorv::OwnerPtr<ITemporaryDimensionReference>>& references,
                          std::vector<ReportedFrame>* frames);

    // How many warnings the module's reporters have raised so far.
    static std::size_t GetWarningCount();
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
