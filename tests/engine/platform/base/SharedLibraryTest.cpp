// Libraries opened when first needed: a missing library or function is
// refused with a message that names it, and a found function is the real one.

#include "engine/platform/base/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pw {
namespace {

TEST(SharedLibrary, AMissingLibraryIsNamedAndBindsNothing) {
    SharedLibrary missing("libpinwheel-not-installed.so.7");
    EXPECT_FALSE(missing.loaded());
    EXPECT_NE(missing.error().find("cannot load libpinwheel-not-installed.so.7"), std::string::npos)
        << missing.error();
    size_t (*length)(const char*) = nullptr;
    EXPECT_FALSE(missing.bind(length, "strlen"));
    EXPECT_EQ(length, nullptr);
}

TEST(SharedLibrary, BindsTheLibrarysFunctionsAndNamesOneItLacks) {
    SharedLibrary libc("libc.so.6");
    ASSERT_TRUE(libc.loaded()) << libc.error();
    size_t (*length)(const char*) = nullptr;
    ASSERT_TRUE(libc.bind(length, "strlen"));
    EXPECT_EQ(length("pinwheel"), 8u);

    void (*absent)() = nullptr;
    EXPECT_FALSE(libc.bind(absent, "pinwheel_no_such_function"));
    EXPECT_EQ(libc.error(), "libc.so.6 has no pinwheel_no_such_function");
}

}  // namespace
}  // namespace pw
