// Category identities, joins, transactions, model lines and rotation of elements.

#include "MemoryElement.h"

#include "brask/Brask.h"
#include "quil/Models.h"
#include "zorv/Identity.h"
#include "zorv/Model.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------------------------------
// Identities

namespace zorv
{

// Holds identities as bytes and gives the model calls their in-memory behaviour. FromGuid builds
// the category constants during static initialisation, and ToString prints the same bytes in the
// same order. The join test, line creation and rotation each cast the interface document to
// MemoryDocument and turn down a null or foreign one, while the transaction factory looks only for
// null. A new line takes its id from the document and then passes into its ownership. Rotation
// resolves its ids before it moves anything, so an unknown id leaves the elements as they were.
UniIdentity UniIdentity::FromGuid(uint32_t data1, uint16_t data2, uint16_t data3,
                                  const std::array<uint8_t, 8>& data4)
{
    UniIdentity identity;
    // Shifts write the high byte first whatever the machine's byte order: 0x7a3c1001 becomes 7a,
    // 3c, 10, 01. Copying the integer's memory would reverse this on a little-endian machine and
    // change both comparison and text.
    identity.m_bytes[0] = static_cast<uint8_t>(data1 >> 24);
    identity.m_bytes[1] = static_cast<uint8_t>(data1 >> 16);
    identity.m_bytes[2] = static_cast<uint8_t>(data1 >> 8);
    identity.m_bytes[3] = static_cast<uint8_t>(data1);
    identity.m_bytes[4] = static_cast<uint8_t>(data2 >> 8);
    identity.m_bytes[5] = static_cast<uint8_t>(data2);
    identity.m_bytes[6] = static_cast<uint8_t>(data3 >> 8);
    identity.m_bytes[7] = static_cast<uint8_t>(data3);
    for (std::size_t i = 0; i < data4.size(); ++i)
    {
        identity.m_bytes[8 + i] = data4[i];
    }
    return identity;
}

// One nonzero byte anywhere is enough; neither the layout nor the version bits of the GUID are
// checked.
bool UniIdentity::IsValid() const
{
    for (uint8_t byte : m_bytes)
    {
        if (byte != 0)
        {
            return true;
        }
    }
    return false;
}

std::wstring UniIdentity::ToString() const
{
    static const wchar_t* const s_digits = L"0123456789abcdef";
    std::wstring text = L"{";
    for (std::size_t i = 0; i < m_bytes.size(); ++i)
    {
        // A dash goes in before bytes 4, 6, 8 and 10, which groups the digits 8-4-4-4-12 inside
        // the braces.
        if (i == 4 || i == 6 || i == 8 || i == 10)
        {
            text += L'-';
        }
        // The high half comes first: 0x3c gives digit 3, then digit 12, which is 'c'.
        text += s_digits[m_bytes[i] >> 4];
        text += s_digits[m_bytes[i] & 0x0F];
    }
    text += L'}';
    return text;
}

} // namespace zorv

namespace
{

// The built-in categories share one GUID pattern and differ in their serial number.
zorv::UniIdentity BuiltInCategory(uint8_t serial)
{
    // The serial enters twice, added to the first field and as the last byte: 21 gives 0x7a3c1015
    // and 0x15. A serial used twice would make two categories compare equal.
    return zorv::UniIdentity::FromGuid(0x7a3c1000u + serial, 0x51e2, 0x4b6d,
                                       {0x9f, 0x10, 0x2c, 0x47, 0x88, 0x31, 0x0a, serial});
}

} // namespace

namespace zorv
{
namespace BuiltInCategoryUniIdentities
{
// Host
const UniIdentity BICU_REFERENCE_PLANE = BuiltInCategory(1);
// These constants are set by function calls at start-up, so static initialisers in other source
// files must not rely on them being ready.
const UniIdentity BICU_POINT_FAMILY = BuiltInCategory(2);
const UniIdentity BICU_WALL = BuiltInCategory(3);
const UniIdentity BICU_GENERIC_MODEL = BuiltInCategory(4);
const UniIdentity BICU_MODEL_VIEW = BuiltInCategory(5);
const UniIdentity BICU_MODEL_LINE = BuiltInCategory(6);
const UniIdentity BICU_GROUP = BuiltInCategory(7);
const UniIdentity BICU_ELEMENT_CUT = BuiltInCategory(8);
const UniIdentity BICU_FAMILY = BuiltInCategory(9);
const UniIdentity BICU_INSTANCE_TYPE = BuiltInCategory(10);
// Building services
const UniIdentity BICU_ELECTRICAL_DEVICE = BuiltInCategory(21);
const UniIdentity BICU_HVAC_DEVICE = BuiltInCategory(22);
const UniIdentity BICU_PIPING_DEVICE = BuiltInCategory(23);
const UniIdentity BICU_ELECTRICAL_CURVE = BuiltInCategory(24);
const UniIdentity BICU_HVAC_CURVE = BuiltInCategory(25);
const UniIdentity BICU_PIPING_CURVE = BuiltInCategory(26);
// Sibling model modules
const UniIdentity BICU_NEW_GRID = BuiltInCategory(41);
const UniIdentity BICU_NEW_ELEVATION = BuiltInCategory(42);
const UniIdentity BICU_TEMPORARY_DIMENSION = BuiltInCategory(43);
const UniIdentity BICU_TEMPORARY_DIMENSION_GRIP_POINT = BuiltInCategory(44);
} // namespace BuiltInCategoryUniIdentities
} // namespace zorv

// ---------------------------------------------------------------------------------------------------------------
// Model services

namespace platform
{
namespace memory
{
namespace
{

// Holds nothing but the committed flag: changes to the document are not recorded here, and
// destroying an uncommitted transaction rolls nothing back.
class MemoryUserTransaction final : public zorv::IUserTransaction
{
public:
    bool Commit() override
    {
        // A transaction commits once; a second call reports false and changes nothing.
        if (m_committed)
        {
            return false;
        }
        m_committed = true;
        return true;
    }

private:
    bool m_committed = false;
};

class MemoryModelLine final : public MemoryElement, public zorv::IModelLine
{
public:
    MemoryModelLine(MemoryDocument* document, const zorv::ElementId& id)
        : MemoryElement(document, id, zorv::BuiltInCategoryUniIdentities::BICU_MODEL_LINE)
    {
        // The pick without an index skips elements that are not pickable, so model lines stay out
        // of its results.
        SetPickable(false);
    }

    const char* ObjectKind() const override
    {
        static const char* const s_kind = zorv::UniqueString::Find("platform::memory::MemoryModelLine");
        return s_kind;
    }

    void* QueryObject(const char* classType) const override
    {
        if (zorv::IsSameClassType(classType, zorv::IModelLine::ClassType()))
        {
            // The cast to IModelLine comes before the one to void because, with two bases, the
            // interface part can lie at another address than the object. The caller must cast the
            // result back to exactly this interface.
            return const_cast<void*>(static_cast<const void*>(static_cast<const zorv::IModelLine*>(this)));
        }
        return MemoryElement::QueryObject(classType);
    }

    const zorv::ICurve3d* GetCurve() const override { return GetPositionCurve(); }
};

void SetError(std::wstring* error, const std::wstring& text)
{
    if (error)
    {
        *error = text;
    }
}

} // namespace
} // namespace memory
} // namespace platform

namespace zorv
{

// A join has no direction: one stored as (5, 9) is also found for (9, 5). The search walks the
// whole list, so its cost grows with the number of joins.
bool ElementJoinUtils::HasElementJoin(IDocument* document, const ElementId& a, const ElementId& b)
{
    const auto* memoryDocument = dynamic_cast<const platform::memory::MemoryDocument*>(document);
    if (!memoryDocument)
    {
        return false;
    }
    for (const platform::memory::MemoryDocument::Join& join : memoryDocument->GetJoins())
    {
        if ((join.a == a && join.b == b) || (join.a == b && join.b == a))
        {
            return true;
        }
    }
    return false;
}

OwnerPtr<IUserTransaction> IUserTransaction::Create(IDocument* document, const std::wstring&, bool)
{
    if (!document)
    {
        return OwnerPtr<IUserTransaction>();
    }
    return OwnerPtr<IUserTransaction>(new platform::memory::MemoryUserTransaction());
}

// Both arguments are checked before an id is drawn, so a refused call uses none up. The returned
// pointer does not own the line, since the document takes it over.
IModelLine* IModelLine::Create(IDocument* document, const ICurve3d* curve, int)
{
    auto* memoryDocument = dynamic_cast<platform::memory::MemoryDocument*>(document);
    if (!memoryDocument || !curve)
    {
        return nullptr;
    }
    auto line =
        std::make_unique<platform::memory::MemoryModelLine>(memoryDocument, memoryDocument->NextElementId());
    // The curve is set before the line is added, so the document never receives a line without
    // one.
    line->SetPositionCurve(*curve);
    return memoryDocument->AddElement(std::move(line));
}

// The error text is optional and is written on failure only. An empty id list succeeds and changes
// nothing.
bool RotateUtils::RotateElements(IDocument* document, const std::vector<ElementId>& ids,
                                 const Vector3d& point, const Vector3d& axis, double radians,
                                 std::wstring* error)
{
    auto* memoryDocument = dynamic_cast<platform::memory::MemoryDocument*>(document);
    if (!memoryDocument)
    {
        platform::memory::SetError(error, L"no document to rotate in");
        return false;
    }
    if (axis.IsZero())
    {
        platform::memory::SetError(error, L"the rotation axis is the zero vector");
        return false;
    }
    std::vector<platform::memory::MemoryElement*> elements;
    for (const ElementId& id : ids)
    {
        platform::memory::MemoryElement* element = memoryDocument->GetMemoryElement(id);
        if (!element)
        {
            platform::memory::SetError(error, L"no element of id " + std::to_wstring(id.AsInt64()));
            return false;
        }
        // An id listed twice must turn its element once; otherwise {7, 7} with a quarter turn
        // would give a half turn.
        if (std::find(elements.begin(), elements.end(), element) == elements.end())
        {
            elements.push_back(element);
        }
    }
    const Matrix4d rotation = Matrix4d::Rotation(point, axis, radians);
    for (platform::memory::MemoryElement* element : elements)
    {
        element->Transform(rotation);
    }
    return true;
}

} // namespace zorv
