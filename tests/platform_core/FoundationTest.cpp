// Interned class types, identities, owning and weak pointers, and the event source.

#include "zorv/Any.h"
#include "zorv/Event.h"
#include "zorv/Identity.h"
#include "zorv/ObjectModel.h"
#include "zorv/OwnerPtr.h"
#include "zorv/WeakPtr.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{

// ---------------------------------------------------------------------------------------------------------------
// Class types

TEST(ClassTypeTest, InterningGivesOneStablePointerPerContent)
{
    std::string name = "platform_core::Interned";
    const char* first = zorv::UniqueString::Find(name.c_str());
    name[0] = 'P'; // the caller's buffer may change afterwards
    // Further entries give the table a reason to grow. The pointer handed out earlier has to
    // survive that, because callers keep it.
    for (int i = 0; i < 100; ++i)
    {
        zorv::UniqueString::Find(("platform_core::Filler" + std::to_string(i)).c_str());
    }
    // The literal lies at another address than the buffer used for the first lookup, so equal
    // results can only come from matching the content.
    const char* again = zorv::UniqueString::Find("platform_core::Interned");
    EXPECT_EQ(first, again);
    EXPECT_STREQ(first, "platform_core::Interned");
    EXPECT_NE(zorv::UniqueString::Find("platform_core::Other"), first);
    EXPECT_EQ(zorv::UniqueString::Find(nullptr), nullptr);
}

TEST(ClassTypeTest, IsSameClassTypeComparesContentAndIsNullSafe)
{
    const char* interned = zorv::UniqueString::Find("quil::TemporaryLengthDimension");
    // Gives the same text at a different address, so the second row fails if only pointers are
    // compared.
    const std::string copy = "quil::TemporaryLengthDimension";
    struct Case
    {
        const char* a;
        const char* b;
        bool expected;
    };
    // Two nulls count as different: a missing class type matches nothing, not even another missing
    // one.
    const Case cases[] = {
        {interned, interned, true},
        {interned, copy.c_str(), true},
        {"quil::TemporaryLengthDimension", interned, true},
        {interned, "quil::TemporaryAngleDimension", false},
        {interned, nullptr, false},
        {nullptr, interned, false},
        {nullptr, nullptr, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(zorv::IsSameClassType(c.a, c.b), c.expected);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Identities

TEST(UniIdentityTest, DefaultIsInvalidAndGuidsCompareByValue)
{
    const zorv::UniIdentity none;
    EXPECT_TRUE(none.HasSameValue(zorv::UniIdentity::InvalidUid));
    EXPECT_EQ(none, zorv::UniIdentity::InvalidUid);
    EXPECT_FALSE(none.IsValid());
    EXPECT_FALSE(zorv::UniIdentity::InvalidUid.IsValid());

    const zorv::UniIdentity a = zorv::UniIdentity::FromGuid(0x12345678u, 0x9abc, 0xdef0,
                                                            {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef});
    const zorv::UniIdentity same = zorv::UniIdentity::FromGuid(
        0x12345678u, 0x9abc, 0xdef0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef});
    // Shares the first three fields with a and differs only in the eight trailing bytes, so a
    // comparison that stops early would call them equal.
    const zorv::UniIdentity other =
        zorv::UniIdentity::FromGuid(0x12345678u, 0x9abc, 0xdef0, {0, 0, 0, 0, 0, 0, 0, 1});
    EXPECT_TRUE(a.IsValid());
    EXPECT_TRUE(a.HasSameValue(same));
    EXPECT_EQ(a, same);
    EXPECT_NE(a, other);
    EXPECT_NE(a, zorv::UniIdentity::InvalidUid);
    // Only asks that two different values are ordered one way or the other; which comes first is
    // left open.
    EXPECT_TRUE(other < a || a < other);
    // Lowercase hex in braces. The eight trailing bytes are split two and six: 01 23 forms the
    // fourth group and 45 to ef the last.
    EXPECT_EQ(a.ToString(), L"{12345678-9abc-def0-0123-456789abcdef}");
    EXPECT_EQ(none.ToString(), L"{00000000-0000-0000-0000-000000000000}");
}

TEST(ElementIdTest, DefaultEqualsInvalidId)
{
    EXPECT_EQ(zorv::ElementId(), zorv::ElementId::InvalidID);
    EXPECT_EQ(zorv::ElementId::InvalidID.AsInt64(), -1);
    EXPECT_FALSE(zorv::ElementId().IsValid());
    // Zero is a valid id; the invalid one is -1, so testing an id against zero is not a validity
    // check.
    EXPECT_TRUE(zorv::ElementId(0).IsValid());
}

// ---------------------------------------------------------------------------------------------------------------
// Owning pointers

// Interfaces without virtual destructors, as the module's own are.
class IFirst
{
public:
    virtual int First() const = 0;

protected:
    // Protected and not virtual, so deleting through the interface does not compile. An owner of
    // IFirst must therefore carry the deleter of the concrete class.
    ~IFirst() = default;
};

// Being the second base of Both, this part normally lies at another address than the whole object,
// so conversions have to adjust the pointer while the deleter still gets the original one.
class ISecond
{
public:
    virtual int Second() const = 0;

protected:
    ~ISecond() = default;
};

// Deliberately not a base of Both, which makes it the target for the failing cast.
class IUnrelated
{
public:
    virtual int Unrelated() const = 0;

protected:
    ~IUnrelated() = default;
};

class Both final : public IFirst, public ISecond
{
public:
    // The counter is borrowed and must outlive the object, since the destructor writes to it.
    explicit Both(int* destroyed) : m_destroyed(destroyed) {}
    ~Both() { ++*m_destroyed; }
    int First() const override { return 1; }
    int Second() const override { return 2; }

private:
    int* m_destroyed;
};

TEST(OwnerPtrTest, ConvertingMoveKeepsTheConcreteDeleter)
{
    int destroyed = 0;
    {
        zorv::OwnerPtr<Both> concrete(new Both(&destroyed));
        zorv::OwnerPtr<ISecond> second(std::move(concrete));
        // Ownership left with the move. If the source kept its pointer, the object would be
        // destroyed twice at the end of the block.
        EXPECT_FALSE(concrete);
        ASSERT_TRUE(second);
        EXPECT_EQ(second->Second(), 2);
        zorv::OwnerPtr<ISecond> moved;
        moved = std::move(second);
        EXPECT_FALSE(second);
        EXPECT_EQ(destroyed, 0);
    }
    // Three owners went out of scope, but two had been emptied by moves, so the destructor ran
    // exactly once.
    EXPECT_EQ(destroyed, 1);

    // The counter carries on from 1, so the next destruction brings it to 2.
    zorv::OwnerPtr<IFirst> first = zorv::MakeOwner<Both>(&destroyed);
    first.reset();
    EXPECT_FALSE(first);
    EXPECT_EQ(destroyed, 2);
    first.reset(); // empty: nothing more
    EXPECT_EQ(destroyed, 2);
}

TEST(OwnerPtrTest, DynamicCastMovesOwnershipOrLeavesTheSource)
{
    int destroyed = 0;
    {
        zorv::OwnerPtr<IFirst> first = zorv::MakeOwner<Both>(&destroyed);
        // std::move only permits the transfer; the cast decides whether it happens. Both has no
        // IUnrelated part, so the result is empty and first keeps the object.
        zorv::OwnerPtr<IUnrelated> none = zorv::DynamicCastOwnerPtr<IUnrelated>(std::move(first));
        EXPECT_FALSE(none);
        ASSERT_TRUE(first); // still owns the object
        EXPECT_EQ(destroyed, 0);

        // IFirst and ISecond are related only through Both, so this cast succeeds by looking at
        // the actual object. Now the source does give up ownership.
        zorv::OwnerPtr<ISecond> second = zorv::DynamicCastOwnerPtr<ISecond>(std::move(first));
        EXPECT_FALSE(first);
        ASSERT_TRUE(second);
        EXPECT_EQ(second->Second(), 2);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);

    zorv::OwnerPtr<IFirst> empty;
    EXPECT_FALSE(zorv::DynamicCastOwnerPtr<ISecond>(std::move(empty)));
}

// ---------------------------------------------------------------------------------------------------------------
// Weak pointers

class Target : public zorv::WeakReferenceable
{
};

TEST(WeakPtrTest, ExpiresWhenTheObjectIsDestroyed)
{
    zorv::WeakPtr<Target> weak;
    EXPECT_FALSE(weak.Get());
    zorv::WeakPtr<Target> copyWeak;
    {
        Target target;
        weak = zorv::WeakPtr<Target>(&target);
        EXPECT_EQ(weak.Get(), &target);
        // Copying must not carry over the link to existing weak pointers, otherwise the end of
        // either object would expire pointers to the other.
        Target copy(target); // a copy has its own identity
        copyWeak = zorv::WeakPtr<Target>(&copy);
    }
    EXPECT_FALSE(weak.Get());
    EXPECT_FALSE(weak.IsValid());
    EXPECT_FALSE(copyWeak);

    Target survivor;
    zorv::WeakPtr<Target> alive(&survivor);
    {
        Target copy(survivor);
        (void)copy;
    }
    EXPECT_EQ(alive.Get(), &survivor); // destroying a copy does not expire the original
}

// A new object may take both the address and the table slot of a destroyed one; the old pointers stay
// expired.
TEST(WeakPtrTest, ANewObjectInTheSameStorageIsNotTheOldOne)
{
    // Raw storage lets the test choose the address of both objects. It runs no destructors, so
    // each object placed in it is destroyed by hand.
    alignas(Target) unsigned char storage[sizeof(Target)];
    Target* first = new (storage) Target();
    const zorv::WeakPtr<Target> toFirst(first);
    first->~Target();
    Target* second = new (storage) Target();
    // Confirms the premise: with equal addresses, a weak pointer that remembered only the address
    // would wrongly report the new object.
    EXPECT_EQ(static_cast<void*>(first), static_cast<void*>(second));
    EXPECT_FALSE(toFirst.Get());
    const zorv::WeakPtr<Target> toSecond(second);
    EXPECT_EQ(toSecond.Get(), second);
    // Ends the object explicitly while toSecond is still in scope, so its expiry can be observed.
    second->~Target();
    EXPECT_FALSE(toSecond.Get());
}

// Enough objects to span several blocks of the table, destroyed in an interleaved order, from several
// threads.
TEST(WeakPtrTest, ManyObjectsFromSeveralThreads)
{
    constexpr int kThreads = 4;
    constexpr int kObjects = 40000;
    std::vector<std::thread> threads;
    // One slot per thread, sized up front. Each thread writes only its own element and the vector
    // never grows, so no lock is needed.
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t)
    {
        // The index is captured by value because the loop goes on changing it. The results are
        // captured by reference, which holds because the threads are joined before the vector goes
        // away.
        threads.emplace_back(
            [t, &failures]
            {
                std::vector<std::unique_ptr<Target>> objects;
                std::vector<zorv::WeakPtr<Target>> weak;
                for (int i = 0; i < kObjects; ++i)
                {
                    objects.push_back(std::make_unique<Target>());
                    weak.emplace_back(objects.back().get());
                }
                // Destroys the even indices, 20000 of each thread's 40000, while the objects
                // between them stay alive.
                for (int i = 0; i < kObjects; i += 2)
                {
                    objects[static_cast<std::size_t>(i)].reset();
                }
                for (int i = 0; i < kObjects; ++i)
                {
                    // Odd indices were left alone and must still be reachable, even ones must have
                    // expired. Both directions count as failures.
                    const bool expected = i % 2 == 1;
                    if (static_cast<bool>(weak[static_cast<std::size_t>(i)]) != expected)
                    {
                        ++failures[static_cast<std::size_t>(t)];
                    }
                }
            });
    }
    for (std::thread& thread : threads)
    {
        // Needed before the results are read, and also because destroying a std::thread that is
        // still joinable ends the program.
        thread.join();
    }
    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
}

// ---------------------------------------------------------------------------------------------------------------
// Any

TEST(AnyTest, CastsToAWrongTypeThrowOrGiveNull)
{
    using Payload = std::pair<zorv::ElementId, double>;
    const zorv::Any value = Payload(zorv::ElementId(7), 2.5);
    const Payload* payload = zorv::any_cast<Payload>(&value);
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(payload->first, zorv::ElementId(7));
    EXPECT_EQ(zorv::any_cast<Payload>(value).second, 2.5);

    EXPECT_EQ(zorv::any_cast<double>(&value), nullptr);
    // The stored type has to match exactly. ElementId can be built from an integer, but a pair
    // with int in its place is still another type.
    EXPECT_EQ((zorv::any_cast<std::pair<int, double>>(&value)), nullptr);
    // The form taking the value has no null to return, so a mismatch throws; the pointer form
    // above reports the same mismatch as null.
    EXPECT_THROW(zorv::any_cast<double>(value), zorv::bad_any_cast);
    EXPECT_EQ(zorv::any_cast<Payload>(static_cast<const zorv::Any*>(nullptr)), nullptr);
}

// ---------------------------------------------------------------------------------------------------------------
// Events

struct Args
{
    // Borrowed from the test. Handlers append to it, which turns the order of calls into something
    // that can be compared.
    std::vector<std::string>* calls;
};

class Handler : public zorv::WeakReferenceable
{
public:
    explicit Handler(std::string name) : m_name(std::move(name)) {}
    void On(Args* args)
    {
        // Recorded before the action runs, so the call is on the list even when the action removes
        // this handler from the event.
        args->calls->push_back(m_name);
        // Most handlers here have no action, and calling an empty std::function would throw.
        if (m_action)
        {
            m_action();
        }
    }
    void SetAction(std::function<void()> action) { m_action = std::move(action); }

private:
    std::string m_name;
    std::function<void()> m_action;
};

using TestEvent = zorv::Event<Handler, Args>;

TEST(EventTest, DuplicatesAreKeptAndRemovalTakesOneRegistration)
{
    TestEvent event;
    Handler a("a");
    Handler b("b");
    event.AddHandler(&a);
    event.AddHandler(&b);
    event.AddHandler(&a);
    event.AddHandler(nullptr);
    // Four calls but three registrations: the repeated handler counts twice and the null is
    // dropped.
    EXPECT_EQ(event.HandlerCount(), 3u);
    EXPECT_EQ(event.HandlerCount(&a), 2u);

    std::vector<std::string> calls;
    Args args{&calls};
    event.Fire(&args);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));

    Handler absent("absent");
    event.RemoveHandler(&absent); // ignored
    event.RemoveHandler(nullptr);
    EXPECT_EQ(event.HandlerCount(), 3u);

    event.RemoveHandler(&a); // the earliest registration
    calls.clear();
    event.Fire(&args);
    // Started as a, b, a. Taking the earliest a leaves b, a, whereas taking the latest would have
    // left a, b.
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(event.HandlerCount(&a), 1u);
}

TEST(EventTest, DestroyedHandlersAreSkipped)
{
    TestEvent event;
    Handler a("a");
    {
        Handler gone("gone");
        event.AddHandler(&gone);
        event.AddHandler(&a);
        EXPECT_EQ(event.HandlerCount(), 2u);
    }
    // The count drops without any RemoveHandler call, so it covers only registrations whose
    // handler is still alive.
    EXPECT_EQ(event.HandlerCount(), 1u);
    std::vector<std::string> calls;
    Args args{&calls};
    event.Fire(&args);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST(EventTest, HandlersMayAddAndRemoveHandlersDuringACall)
{
    TestEvent event;
    Handler self("self");
    Handler adder("adder");
    Handler added("added");
    Handler last("last");
    // Removes the handler that is being called at that moment. The rest of the walk must not be
    // disturbed, so "last" is still expected afterwards.
    self.SetAction([&] { event.RemoveHandler(&self); });
    bool addedOnce = false;
    adder.SetAction(
        [&]
        {
            // Limits the action to one registration; otherwise each further Fire would add
            // another.
            if (!addedOnce)
            {
                event.AddHandler(&added);
                addedOnce = true;
            }
        });
    event.AddHandler(&self);
    event.AddHandler(&adder);
    event.AddHandler(&last);

    std::vector<std::string> calls;
    Args args{&calls};
    event.Fire(&args); // over the registrations held when the call began
    // self appears although it removed itself, and added is missing although it was already
    // registered by then. Both changes show up in the next call.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "adder", "last"}));

    calls.clear();
    event.Fire(&args);
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "last", "added"}));
}

TEST(EventTest, ARemovalNeverTakesTheRegistrationOfADestroyedHandlerAtTheSameAddress)
{
    TestEvent event;
    alignas(Handler) unsigned char storage[sizeof(Handler)];
    Handler* first = new (storage) Handler("first");
    event.AddHandler(first);
    first->~Handler(); // destroyed without being removed

    Handler* second = new (storage) Handler("second");
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    event.AddHandler(second);
    // Two registrations were made at this address, but only the second has a living handler.
    EXPECT_EQ(event.HandlerCount(), 1u);
    // Matching by address alone could pick the expired first registration and leave the second in
    // place, and Fire would then still call it.
    event.RemoveHandler(second);
    EXPECT_EQ(event.HandlerCount(), 0u);

    std::vector<std::string> calls;
    Args args{&calls};
    event.Fire(&args);
    EXPECT_TRUE(calls.empty());
    // Comes last because the event may look at its handlers until the final Fire is done.
    second->~Handler();
}

TEST(EventTest, ArgumentsAnswerTheirOwnClassType)
{
    class OpaqueArgs final : public zorv::IEventArgs
    {
    public:
        uint64_t GetOpaqueValue() const override { return 42; }
    };
    const OpaqueArgs args;
    // The answer is an untyped address, so it is compared with the address of the object itself.
    EXPECT_EQ(args.QueryObject(zorv::IEventArgs::ClassType()), static_cast<const void*>(&args));
    // A plain literal works as well as the interned name, so the query goes by content and not by
    // pointer.
    EXPECT_EQ(args.QueryObject("zorv::IEventArgs"), static_cast<const void*>(&args));
    EXPECT_EQ(args.QueryObject("zorv::Other"), nullptr);
    EXPECT_EQ(args.QueryObject(nullptr), nullptr);
    EXPECT_TRUE(zorv::IsSameClassType(args.ObjectKind(), "zorv::IEventArgs"));
}

} // namespace
