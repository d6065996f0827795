/*
 * Gives access, through the static Get, to one object that takes customised reference-type names
 * as a flat list of strings; callers hold it as a plain interface pointer and ask it for other
 * types by class-type string.
 */
#pragma once

#include "QuilTemporaryDimensionInteractionExport.h"

#include <string>
#include <vector>

namespace quil
{

// The process-wide registry of reference-type names: the built-in ones and those a replacement
// dispatcher brings.
class QUIL_TDI_EXPORT ITemporaryDimensionReferenceTypeContainer
{
public:
    static const char* ClassType();
    static ITemporaryDimensionReferenceTypeContainer* Get();

    ITemporaryDimensionReferenceTypeContainer() = default;
    ITemporaryDimensionReferenceTypeContainer(const ITemporaryDimensionReferenceTypeContainer&) = default;
    ITemporaryDimensionReferenceTypeContainer(ITemporaryDimensionReferenceTypeContainer&&) = default;
    ITemporaryDimensionReferenceTypeContainer&
    operator=(const ITemporaryDimensionReferenceTypeContainer&) = default;
    ITemporaryDimensionReferenceTypeContainer&
    operator=(ITemporaryDimensionReferenceTypeContainer&&) = default;

    virtual const char* ObjectKind() const = 0;
    // The result is untyped, so the caller must cast it to exactly the type whose class type it
    // asked for.
    virtual void* QueryObject(const char* classType) const = 0;
    virtual void SetCustomizedReferenceTypes(const std::vector<std::wstring>& types) = 0;

protected:
    // Protected and non-virtual: holders of the interface pointer cannot delete the object through
    // it.
    ~ITemporaryDimensionReferenceTypeContainer() = default;
};

} // namespace quil
