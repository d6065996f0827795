/*
 * Keeps a drive object's list of temporary dimensions and the last typed value accepted for one of
 * them. Each entry watches the element behind its dimension and turns to null when that element is
 * deleted, so the loops here test an entry before using it. Lookup goes by element id, and
 * deletion goes through the document that holds the element. Removing one dimension empties its
 * entry in place, whereas clearing and resetting empty the whole list. Clearing also deletes the
 * elements and runs on destruction; resetting leaves them in the document.
 */
#include "driveobjects/QuilTemporaryDimensionDriveObjectBase.h"

#include "QuilTemporaryDimensionInteractionDebug.h"
#include "driveobjects/QuilTemporaryDimensionValueLimits.h"

#include "zorv/ObjectModel.h"

#include <string>

namespace quil
{

// Not explicit, so a raw pointer can be pushed straight into the list. The element is looked up
// once, here; one that the dimension acquires later is not watched.
ListedTemporaryDimension::ListedTemporaryDimension(ITemporaryDimension* dimension) : m_pDimension(dimension)
{
    if (zorv::IElement* pElement = dimension ? dimension->GetElement() : nullptr)
    {
        m_wpElement = zorv::WeakPtr<zorv::IElement>(pElement);
        m_bWatched = true;
    }
}

ITemporaryDimension* ListedTemporaryDimension::Get() const
{
    // Once the element is gone the stored pointer dangles, so the test must come before it is
    // handed out.
    return IsGone() ? nullptr : m_pDimension;
}

bool ListedTemporaryDimension::IsGone() const
{
    // The flag separates a place that never watched anything from one whose element was deleted;
    // both have no valid element behind them.
    return m_bWatched && !m_wpElement.IsValid();
}

const char* TemporaryDimensionDriveObjectBase::ClassType()
{
    static const char* const s_classType = zorv::UniqueString::Find("TemporaryDimensionDriveObjectBase");
    return s_classType;
}

TemporaryDimensionDriveObjectBase::TemporaryDimensionDriveObjectBase(
    TemporaryDimensionElementType elementType)
    : m_elementType(elementType)
{
}

TemporaryDimensionDriveObjectBase::~TemporaryDimensionDriveObjectBase()
{
    // Not virtual, so it is fit to be called here, where the derived part of the object is already
    // destroyed.
    ClearTemporaryDimensions();
}

const char* TemporaryDimensionDriveObjectBase::ObjectKind() const
{
    return ClassType();
}

void* TemporaryDimensionDriveObjectBase::QueryObject(const char* classType) const
{
    if (zorv::IsSameClassType(classType, TemporaryDimensionDriveObjectBase::ClassType()))
    {
        // The pointer becomes void* as exactly the class that was asked for, so the caller can
        // cast it back to that class even when the object has several bases.
        return static_cast<void*>(const_cast<TemporaryDimensionDriveObjectBase*>(this));
    }
    return nullptr;
}

// This and the next two defaults describe an object without a host: not on one, invalid id, no
// change. A hosted drive object has to override them together to stay consistent.
bool TemporaryDimensionDriveObjectBase::IsOnHost()
{
    return false;
}

zorv::ElementId TemporaryDimensionDriveObjectBase::GetHostId()
{
    return zorv::ElementId::InvalidID;
}

bool TemporaryDimensionDriveObjectBase::IsHostChanged()
{
    return false;
}

void TemporaryDimensionDriveObjectBase::OnDriveObjectStatusChanged(DriveObjectStatus /*status*/) {}

std::vector<ITemporaryDimension*> TemporaryDimensionDriveObjectBase::GetDisplayDimensions()
{
    std::vector<ITemporaryDimension*> displayed;
    for (ITemporaryDimension* pDimension : m_temporaryDimensions)
    {
        if (pDimension && pDimension->IsValid())
        {
            displayed.push_back(pDimension);
        }
    }
    return displayed;
}

bool TemporaryDimensionDriveObjectBase::Update(zorv::IModelView* /*modelView*/,
                                               const zorv::ElementId& dimensionId, double value)
{
    // Both checks come before the assignments, so a refused call leaves the earlier id and value
    // as they were.
    if (FindTemporaryDimensionById(dimensionId) == m_temporaryDimensions.end())
    {
        QUIL_WARN(L"dimensionId无效");
        return false;
    }
    if (!IsFiniteValue(value))
    {
        QUIL_WARN(L"输入值无效");
        return false;
    }
    m_dimensionId = dimensionId;
    m_dimensionValue = value;
    return true;
}

// The strategy group and the drive state are left untouched.
bool TemporaryDimensionDriveObjectBase::Reset()
{
    m_temporaryDimensions.clear();
    m_elementType = -1;
    m_dimensionId = zorv::ElementId::InvalidID;
    m_dimensionValue = 0.0;
    return true;
}

void TemporaryDimensionDriveObjectBase::SetDriveObjectStatus(DriveObjectStatus status)
{
    // Stored first, so an override of the hook already finds the new status in the member.
    m_driveObjectStatus = status;
    OnDriveObjectStatusChanged(status);
}

void TemporaryDimensionDriveObjectBase::AddTemporaryDimension(ITemporaryDimension* dimension)
{
    if (dimension)
    {
        // Duplicates are not filtered: a dimension added twice is listed twice.
        m_temporaryDimensions.push_back(dimension);
    }
}

std::vector<ListedTemporaryDimension>::iterator
TemporaryDimensionDriveObjectBase::FindTemporaryDimensionById(const zorv::ElementId& id)
{
    for (auto it = m_temporaryDimensions.begin(); it != m_temporaryDimensions.end(); ++it)
    {
        const ITemporaryDimension* pDimension = it->Get();
        // Empty and gone places read as null and can't match any id, not even the invalid one. The
        // first match wins.
        if (pDimension && pDimension->GetElementId() == id)
        {
            return it;
        }
    }
    return m_temporaryDimensions.end();
}

ITemporaryDimension* TemporaryDimensionDriveObjectBase::GetTemporaryDimension(const zorv::ElementId& id)
{
    auto it = FindTemporaryDimensionById(id);
    return it == m_temporaryDimensions.end() ? nullptr : it->Get();
}

std::vector<ITemporaryDimension*> TemporaryDimensionDriveObjectBase::GetTemporaryDimensions() const
{
    std::vector<ITemporaryDimension*> dimensions;
    dimensions.reserve(m_temporaryDimensions.size());
    for (const ListedTemporaryDimension& listed : m_temporaryDimensions)
    {
        // Get() gives null for empty and gone places alike, so IsGone() has to tell them apart.
        // The list A, empty, gone, C yields A, null, C, while GetTemporaryDimensionCount gives 2.
        if (!listed.IsGone())
        {
            dimensions.push_back(listed.Get());
        }
    }
    return dimensions;
}

int TemporaryDimensionDriveObjectBase::GetTemporaryDimensionCount() const
{
    int count = 0;
    for (const ITemporaryDimension* pDimension : m_temporaryDimensions)
    {
        if (pDimension)
        {
            ++count;
        }
    }
    return count;
}

zorv::ElementId TemporaryDimensionDriveObjectBase::GetDimensionId() const
{
    return m_dimensionId;
}

// Every listed dimension leaves its document, also when none of them is displayable; one deleted elsewhere is
// passed over. The element type and the drive state stay.
void TemporaryDimensionDriveObjectBase::ClearTemporaryDimensions()
{
    // Each entry is turned into a pointer when its turn comes, so one whose watched element went
    // away with an earlier deletion is skipped.
    for (ITemporaryDimension* pDimension : m_temporaryDimensions)
    {
        if (!pDimension)
        {
            continue;
        }
        zorv::IElement* pElement = pDimension->GetElement();
        if (!pElement)
        {
            QUIL_WARN(L"pElement为空");
            continue;
        }
        zorv::IDocument* pDoc = pElement->GetDocument();
        if (!pDoc)
        {
            QUIL_WARN(L"pDoc为空");
            continue;
        }
        std::wstring message;
        if (!pDoc->DeleteElement(pElement->GetElementId(), &message))
        {
            // A failed deletion is logged and the loop goes on; the list is emptied all the same.
            QUIL_WARN(message);
        }
    }
    m_temporaryDimensions.clear();
    m_dimensionId = zorv::ElementId::InvalidID;
    m_dimensionValue = 0.0;
}

// True also for null and for a dimension that is not listed, as nothing is left to remove. The
// argument must still be alive, because its id is read for the lookup.
bool TemporaryDimensionDriveObjectBase::RemoveTemporaryDimension(ITemporaryDimension* dimension)
{
    if (!dimension)
    {
        return true;
    }
    auto it = FindTemporaryDimensionById(dimension->GetElementId());
    if (it == m_temporaryDimensions.end())
    {
        return true;
    }
    // Taken before the entry is emptied, since Get() would return null afterwards. The entry stays
    // empty even if the deletion below fails.
    ITemporaryDimension* pDimension = it->Get();
    *it = nullptr;

    zorv::IElement* pElement = pDimension->GetElement();
    if (!pElement)
    {
        QUIL_WARN(L"pElement为空");
        return false;
    }
    zorv::IDocument* pDoc = pElement->GetDocument();
    if (!pDoc)
    {
        QUIL_WARN(L"pDoc为空");
        return false;
    }
    std::wstring message;
    if (!pDoc->DeleteElement(pDimension->GetOwnerElementId(), &message))
    {
        QUIL_WARN(message);
        return false;
    }
    return true;
}

bool TemporaryDimensionDriveObjectBase::RemoveInvalidTemporaryDimensions()
{
    // RemoveTemporaryDimension nulls entries in place; the positions do not move.
    for (std::size_t i = 0; i < m_temporaryDimensions.size(); ++i)
    {
        ITemporaryDimension* pDimension = m_temporaryDimensions[i];
        if (pDimension && !pDimension->IsValid())
        {
            // The emptied entry keeps its place in the list and reads as null from now on.
            RemoveTemporaryDimension(pDimension);
        }
    }
    return true;
}

} // namespace quil
