/*
 * Changes a variable or the working folder, asks the platform layer for the value and compares it
 * with what the process now has. A guard object holds each change to a variable for one block, so
 * the earlier value is back when the block ends. Both kinds of change reach the whole process, so
 * these tests have to run one after another within it.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/environment.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace orvela::platform;

// Sets or unsets one variable for the scope of a test and puts the old value back.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // The old value is copied because the pointer from getenv may not survive setenv. Unset stays
    // apart from empty: only a variable that existed is set again.
    if (const char* old = ::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Environment, VariableValueOrEmpty) {
  {
    ScopedVariable v("ORVELA_ENV_TEST", "值 with spaces");
    EXPECT_EQ(environment_variable("ORVELA_ENV_TEST"), "值 with spaces");
  }
  EXPECT_EQ(environment_variable("ORVELA_ENV_TEST"), "");
  ScopedVariable empty("ORVELA_ENV_TEST", "");
  EXPECT_EQ(environment_variable("ORVELA_ENV_TEST"), "");
}

TEST(Environment, HomeFromTheVariableElseFromTheAccount) {
  {
    ScopedVariable home("HOME", "/home/tester");
    EXPECT_EQ(home_directory(), "/home/tester");
  }
  const passwd* pw = ::getpwuid(::getuid());
  ASSERT_NE(pw, nullptr) << "the test user has an account record";
  for (const char* unusable : {static_cast<const char*>(nullptr), ""}) {
    ScopedVariable home("HOME", unusable);
    EXPECT_EQ(home_directory(), pw->pw_dir);
  }
}

TEST(Environment, CurrentDirectoryOrRootWhenItIsGone) {
  const fs::path before = fs::current_path();
  const orvela::test_support::TempDir tmp("orvela-cwd");
  // The system reports the working folder with links resolved, so the expected path is resolved
  // too.
  const std::string dir = fs::canonical(tmp.path()).string();
  ASSERT_EQ(::chdir(dir.c_str()), 0);
  EXPECT_EQ(current_directory(), dir);
  // A working folder removed under the process cannot be named any more.
  fs::remove(dir);
  EXPECT_EQ(current_directory(), "/");
  fs::current_path(before);
}

}  // namespace
