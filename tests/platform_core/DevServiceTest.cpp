// Warnings, qualified function names, debug switches, translation, number text, notifications, the
// executable path and the performance timers.

#include "zorv/DevService.h"
#include "brask/BraskPerformanceTimer.h"
#include "platform/Os.h"
#include "platform/testing/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// Built at load, as a module's switches and timers are.
zorv::DebugMode s_loadedMode(L"PlatformCoreLoadedMode", L"built at load", 25, L"", L"author", L"2024-01-01");
// Defined after s_loadedMode on purpose: objects in one source file are constructed in order of
// definition, so the address passed here belongs to a finished object. Destruction runs in
// reverse, so the timer goes before the switch it is bound to.
quil::BraskPerformanceTimer s_loadedTimer(L"PlatformCoreLoadedTimer", &s_loadedMode);

// Tests that read process-wide records use this fixture, because they assert exact sizes and need
// an empty start. The pure text functions further down keep no records and use plain TEST.
class DevServiceTest : public ::testing::Test
{
protected:
    void SetUp() override { platform::testing::ResetWorld(); }
    // Runs even when an ASSERT leaves the test body early, so a path override cannot leak into the
    // next test.
    void TearDown() override { platform::os::ResetProcessExecutablePath(); }
};

// ---------------------------------------------------------------------------------------------------------------
// Warnings

TEST_F(DevServiceTest, WarningsAreRecordedInOrderWithTheirCallSite)
{
    zorv::DebugMessageMgr::ShowDebugWarn("a.cpp", "quil::A::F", 10, L"pModleView为空", L"me", L"2024-05-01");
    // Null file and function pointers are legal input. They are stored as empty text, which the
    // checks on index 1 confirm, and the warning still takes its place in the order.
    zorv::DebugMessageMgr::ShowDebugWarn(nullptr, nullptr, 20, L"dimension 无效", L"", L"");
    zorv::DebugMessageMgr::ShowDebugWarn("b.cpp", "quil::B::G", 30, L"pModleView为空", L"you", L"2024-05-02");

    const std::vector<zorv::DebugWarning>& warnings = zorv::DebugMessageMgr::GetWarnings();
    // ASSERT rather than EXPECT, since the indexing below would run past the end of a shorter
    // list.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0].file, "a.cpp");
    EXPECT_EQ(warnings[0].function, "quil::A::F");
    EXPECT_EQ(warnings[0].line, 10);
    EXPECT_EQ(warnings[0].author, L"me");
    EXPECT_EQ(warnings[0].date, L"2024-05-01");
    EXPECT_EQ(warnings[1].file, "");
    EXPECT_EQ(warnings[1].function, "");
    // Repeated messages are not merged: the first and third calls carry the same text and both
    // appear, which is also why the count below is 2.
    EXPECT_EQ(zorv::DebugMessageMgr::GetWarningMessages(),
              (std::vector<std::wstring>{L"pModleView为空", L"dimension 无效", L"pModleView为空"}));
    EXPECT_EQ(zorv::DebugMessageMgr::CountWarnings(L"pModleView为空"), 2);
    EXPECT_EQ(zorv::DebugMessageMgr::CountWarnings(L"dimension无效"), 0); // exact text only

    zorv::DebugMessageMgr::ClearWarnings();
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

namespace probe
{
struct Widget
{
    int Warn() const
    {
        ZORV_DEBUG_WARN(L"from a member", L"me", L"today");
        // Yields the line of the macro directly above, so the two statements must stay adjacent. A
        // line inserted between them makes the test compare against the wrong number.
        return __LINE__ - 1;
    }
};
} // namespace probe

TEST_F(DevServiceTest, WarnMacroFillsFileQualifiedFunctionAndLine)
{
    const int line = probe::Widget().Warn();
    ASSERT_EQ(zorv::DebugMessageMgr::GetWarnings().size(), 1u);
    const zorv::DebugWarning& warning = zorv::DebugMessageMgr::GetWarnings().front();
    // The return type, the parameter list and the trailing const of Warn are gone, while every
    // enclosing scope is kept, including the unnamed namespace around probe.
    EXPECT_EQ(warning.function, "(anonymous namespace)::probe::Widget::Warn");
    EXPECT_EQ(warning.line, line);
    // Only the file name is searched for, because the directory part depends on the path the build
    // hands to the compiler.
    EXPECT_NE(warning.file.find("DevServiceTest.cpp"), std::string::npos);
    EXPECT_EQ(warning.message, L"from a member");
}

TEST(QualifiedFunctionNameTest, StripsReturnTypeParametersAndQualifiers)
{
    struct Case
    {
        // A full signature in the style of __PRETTY_FUNCTION__, written out by hand so that
        // spellings of several compilers are covered whichever one builds the test.
        const char* pretty;
        const char* expected;
    };
    // No single cut works for all rows. The return type may hold spaces and commas, as in
    // std::pair<int, double>, or parentheses, as in std::function<void(int)>. Operator names may
    // hold brackets, parentheses or a space, as in "operator bool". A lambda is reported as the
    // function around it, so "quil::Foo::Run()::<lambda(int)>" gives "quil::Foo::Run". Both
    // spellings of the unnamed namespace end up as "(anonymous namespace)".
    const Case cases[] = {
        {"bool quil::Foo::Bar(int) const", "quil::Foo::Bar"},
        {"quil::Foo::Foo(const quil::Foo&)", "quil::Foo::Foo"},
        {"quil::Foo::~Foo()", "quil::Foo::~Foo"},
        {"void Free()", "Free"},
        {"int main(int, char**)", "main"},
        {"{anonymous}::Helper(int, double)", "(anonymous namespace)::Helper"},
        {"void {anonymous}::Helper()", "(anonymous namespace)::Helper"},
        {"void (anonymous namespace)::F()", "(anonymous namespace)::F"},
        {"int quil::{anonymous}::Local::Get() const", "quil::(anonymous namespace)::Local::Get"},
        {"std::vector<std::pair<int, double> > quil::Foo::List() const", "quil::Foo::List"},
        {"const std::map<std::wstring, int>& quil::Foo::Map()", "quil::Foo::Map"},
        {"zorv::OwnerPtr<zorv::ICurve3d> quil::Foo::Curve(const zorv::ICurve3d*)", "quil::Foo::Curve"},
        {"const char* quil::Foo::Name()", "quil::Foo::Name"},
        {"quil::Foo * quil::Foo::Self()", "quil::Foo::Self"},
        {"std::function<void(int)> quil::Foo::Callback()", "quil::Foo::Callback"},
        {"static void quil::Foo::Make()", "quil::Foo::Make"},
        {"virtual void quil::Foo::On(zorv::IEventArgs*)", "quil::Foo::On"},
        {"void quil::Foo::operator()(int)", "quil::Foo::operator()"},
        {"bool quil::Foo::operator<(const quil::Foo&) const", "quil::Foo::operator<"},
        {"bool quil::Foo::operator==(const quil::Foo&) const", "quil::Foo::operator=="},
        {"quil::Foo& quil::Foo::operator<<(int)", "quil::Foo::operator<<"},
        {"quil::Foo* quil::Foo::operator->()", "quil::Foo::operator->"},
        {"quil::Foo::operator bool() const", "quil::Foo::operator bool"},
        {"T quil::Box<T>::Get() const [with T = int]", "quil::Box<T>::Get"},
        {"void quil::Apply(F) [with F = std::function<void(int)>]", "quil::Apply"},
        {"quil::Foo::Run()::<lambda(int)>", "quil::Foo::Run"},
        {"auto quil::Foo::Run()::(anonymous class)::operator()(int) const", "quil::Foo::Run"},
        {"void (* quil::Foo::Pointer(int))(double)", "quil::Foo::Pointer"},
        {"decltype(auto) quil::Foo::Deduced()", "quil::Foo::Deduced"},
        {"quil::Foo::Run", "quil::Foo::Run"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        // The signature is streamed so that a failure names its row.
        EXPECT_EQ(zorv::QualifiedFunctionName(c.pretty), c.expected) << c.pretty;
    }
    EXPECT_EQ(zorv::QualifiedFunctionName(nullptr), "");
}

namespace probe
{
struct Callable
{
    // The call operator is the awkward case for live text: its name contains parentheses itself,
    // so the first "(" does not start the parameter list.
    std::string operator()(int) const { return zorv::QualifiedFunctionName(__PRETTY_FUNCTION__); }
};
// Compilers append the deduced template arguments to this signature in square brackets. The result
// must drop them, along with the std::string return type.
template <class T> std::string InTemplate(T)
{
    return zorv::QualifiedFunctionName(__PRETTY_FUNCTION__);
}
} // namespace probe

// Complements the table above with real __PRETTY_FUNCTION__ text, so a compiler that spells
// signatures in another way fails here even when all the fixed rows pass.
TEST(QualifiedFunctionNameTest, ThisCompilersSignatures)
{
    EXPECT_EQ(probe::Callable()(1), "(anonymous namespace)::probe::Callable::operator()");
    EXPECT_EQ(probe::InTemplate(std::vector<int>()), "(anonymous namespace)::probe::InTemplate");
}

// ---------------------------------------------------------------------------------------------------------------
// Debug switches

TEST_F(DevServiceTest, DebugModesRegisterByNameWhileTheyExist)
{
    const zorv::DebugMode* loaded = zorv::DebugMode::Find(L"PlatformCoreLoadedMode");
    // Comparing addresses shows that the registry hands out the registered object itself and not a
    // copy. The ASSERT also guards the dereferences that follow.
    ASSERT_EQ(loaded, &s_loadedMode);
    EXPECT_FALSE(loaded->IsOn()); // ResetWorld turns every switch off
    EXPECT_EQ(loaded->GetGroup(), 25);

    {
        // The constructor registers the switch and the end of this block removes it. The inner
        // scope exists so that the lookups after it run against a destroyed switch.
        zorv::DebugMode local(L"PlatformCoreLocalMode", L"description", 1, L"remark", L"author", L"date");
        EXPECT_FALSE(local.IsOn());
        EXPECT_EQ(zorv::DebugMode::Find(L"PlatformCoreLocalMode"), &local);
        const std::vector<const zorv::DebugMode*> all = zorv::DebugMode::GetAll();
        // Membership is tested instead of size or position, since other modules linked into the
        // program may register switches of their own.
        EXPECT_NE(std::find(all.begin(), all.end(), &local), all.end());
        EXPECT_NE(std::find(all.begin(), all.end(), &s_loadedMode), all.end());

        EXPECT_TRUE(zorv::DebugMode::SetOn(L"PlatformCoreLocalMode", true));
        EXPECT_TRUE(local.IsOn());
        // The result tells whether the name was found, not the new state: switching off also
        // returns true.
        EXPECT_TRUE(zorv::DebugMode::SetOn(L"PlatformCoreLocalMode", false));
        EXPECT_FALSE(local.IsOn());
        EXPECT_EQ(local.GetDescription(), L"description");
        EXPECT_EQ(local.GetRemark(), L"remark");
    }
    EXPECT_EQ(zorv::DebugMode::Find(L"PlatformCoreLocalMode"), nullptr);
    // With its switch destroyed, the name behaves like one that never existed, so the call reports
    // false and changes nothing.
    EXPECT_FALSE(zorv::DebugMode::SetOn(L"PlatformCoreLocalMode", true));
    EXPECT_FALSE(zorv::DebugMode::SetOn(L"NoSuchMode", true));
    // Fetched again after the block, because the question is what the registry holds now. The
    // predicate reads the name through each pointer, so every listed switch has to be alive.
    const std::vector<const zorv::DebugMode*> all = zorv::DebugMode::GetAll();
    EXPECT_TRUE(std::none_of(all.begin(), all.end(),
                             [](const zorv::DebugMode* m)
                             { return m->GetName() == L"PlatformCoreLocalMode"; }));
}

// ---------------------------------------------------------------------------------------------------------------
// Translation, numbers, notifications

TEST_F(DevServiceTest, TranslationIsIdentityAndRecorded)
{
    zorv::TranslatorManager* translator = zorv::TranslatorManager::Get();
    ASSERT_NE(translator, nullptr);
    // Repeated calls give the same instance, so requests recorded through one pointer can be read
    // through another.
    EXPECT_EQ(translator, zorv::TranslatorManager::Get());
    EXPECT_TRUE(translator->GetRequests().empty());
    // The context does not affect the returned text; it is only kept in the request record,
    // checked below.
    EXPECT_EQ(translator->Translate(L"QuilTemporaryDimensionInteraction", L"输入的半径值太小"),
              L"输入的半径值太小");
    ASSERT_EQ(translator->GetRequests().size(), 1u);
    EXPECT_EQ(translator->GetRequests()[0].context, L"QuilTemporaryDimensionInteraction");
    EXPECT_EQ(translator->GetRequests()[0].text, L"输入的半径值太小");
}

TEST(StringUtilTest, FixedPointWithExactlyTheDecimalsAsked)
{
    struct Case
    {
        double value;
        int decimals;
        const wchar_t* expected;
    };
    // Results are rounded, not cut: 2.675 with one decimal gives 2.7 and -3.14159 with three gives
    // -3.142. A value that rounds to zero loses its minus sign, so -0.4 with none gives 0. Large
    // values get no exponent or digit grouping, and a negative decimal count acts like zero, so
    // 5.4 with -1 gives 5.
    const Case cases[] = {
        {5.0, 2, L"5.00"},          {1234.0, 0, L"1234"},    {1234.4999, 0, L"1234"},  {-0.4, 0, L"0"},
        {-0.004, 2, L"0.00"},       {-0.0, 1, L"0.0"},       {-3.14159, 3, L"-3.142"}, {0.125, 1, L"0.1"},
        {2.675, 1, L"2.7"},         {1e6, 2, L"1000000.00"}, {-12.5, 1, L"-12.5"},     {5.4, -1, L"5"},
        {0.000001, 6, L"0.000001"}, {99.995, 3, L"99.995"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(zorv::StringUtil::ToWString(c.value, c.decimals), c.expected)
            << c.value << " / " << c.decimals;
    }
}

TEST_F(DevServiceTest, NotificationsAreRecorded)
{
    EXPECT_TRUE(zorv::NotificationUtils::GetNotifications().empty());
    // Posting without details is valid; the entry then holds an empty detail list.
    EXPECT_TRUE(zorv::NotificationUtils::PostNotification(2, L"text", {}));
    EXPECT_TRUE(zorv::NotificationUtils::PostNotification(1, L"more", {L"detail"}));
    const std::vector<zorv::NotificationUtils::Notification>& all =
        zorv::NotificationUtils::GetNotifications();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].type, 2);
    EXPECT_EQ(all[0].text, L"text");
    EXPECT_TRUE(all[0].details.empty());
    EXPECT_EQ(all[1].details, std::vector<std::wstring>{L"detail"});
    zorv::NotificationUtils::ClearNotifications();
    EXPECT_TRUE(zorv::NotificationUtils::GetNotifications().empty());
}

// ---------------------------------------------------------------------------------------------------------------
// Executable path

TEST_F(DevServiceTest, ExecutablePathComesFromTheSystemUnlessOverridden)
{
    const std::wstring path = platform::os::GetProcessExecutablePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), L'/');
    // Takes the part after the last slash. Without a slash, npos + 1 wraps to 0 and the whole path
    // would be compared.
    const std::wstring name = path.substr(path.find_last_of(L'/') + 1);
    // Tied to the name of the test executable, so renaming that build target means changing this
    // text too.
    EXPECT_EQ(name, L"platform_core_tests");

    platform::os::SetProcessExecutablePathForTesting(L"/tmp/some dir/测试/app");
    EXPECT_EQ(platform::os::GetProcessExecutablePath(), L"/tmp/some dir/测试/app");
    // A second override replaces the first with no reset in between.
    platform::os::SetProcessExecutablePathForTesting(L"");
    EXPECT_EQ(platform::os::GetProcessExecutablePath(), L"");
    // The reset drops the override, and the path read at the start of the test comes back.
    platform::os::ResetProcessExecutablePath();
    EXPECT_EQ(platform::os::GetProcessExecutablePath(), path);
}

// ---------------------------------------------------------------------------------------------------------------
// Performance timers

TEST_F(DevServiceTest, TimersCountCallsAndKeepSubtimersInOrder)
{
    EXPECT_EQ(quil::BraskPerformanceTimer::Find(L"PlatformCoreLoadedTimer"), &s_loadedTimer);
    EXPECT_EQ(s_loadedTimer.GetBoundMode(), &s_loadedMode);

    quil::BraskPerformanceTimer parent(L"PlatformCoreParent");
    EXPECT_EQ(parent.GetBoundMode(), nullptr);
    {
        quil::BraskPerformanceTimer first(L"PlatformCoreFirst");
        quil::BraskPerformanceTimer second(L"PlatformCoreSecond");
        // Added in the opposite order to construction, so the comparison below proves that
        // insertion order is kept. The null in between is ignored and takes no place.
        parent.AddSubtimer(&second);
        parent.AddSubtimer(nullptr);
        parent.AddSubtimer(&first);
        EXPECT_EQ(parent.GetSubtimers(), (std::vector<quil::BraskPerformanceTimer*>{&second, &first}));
        EXPECT_EQ(quil::BraskPerformanceTimer::Find(L"PlatformCoreFirst"), &first);
    }
    // Destroyed subtimers are gone from the registry and from their parent.
    EXPECT_EQ(quil::BraskPerformanceTimer::Find(L"PlatformCoreFirst"), nullptr);
    // The parent outlives both subtimers here. Since it lists them by raw pointer, an entry left
    // behind would dangle.
    EXPECT_TRUE(parent.GetSubtimers().empty());
    EXPECT_EQ(quil::BraskPerformanceTimer::Find(L"NoSuchTimer"), nullptr);

    EXPECT_FALSE(parent.IsRunning());
    parent.BeginCalculating();
    EXPECT_TRUE(parent.IsRunning());
    parent.EndCalculating();
    EXPECT_FALSE(parent.IsRunning());
    // This second begin has no matching end, so the totals differ: two begins against one end.
    parent.BeginCalculating();
    // Reset is itself counted and leaves the other totals alone, so begins is still 2 below. Only
    // ClearCounts sets them back.
    parent.Reset();
    parent.ReportResult();
    const quil::BraskPerformanceTimer::TimerCounts counts = parent.GetCounts();
    EXPECT_EQ(counts.begins, 2);
    EXPECT_EQ(counts.ends, 1);
    EXPECT_EQ(counts.resets, 1);
    EXPECT_EQ(counts.reports, 1);
    parent.ClearCounts();
    EXPECT_EQ(parent.GetCounts().begins, 0);
}

} // namespace
